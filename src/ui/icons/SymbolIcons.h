#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace mirvo {

// The symbol names the program uses (a small vocabulary shared with its file formats and
// notices) drawn as icons: the desktop's icon theme where it has a fitting symbolic icon, else a
// glyph of the Material Icons font from fonts-material-design-icons-iconfont. Both are one-colour
// shapes, so every symbol can take a tint.
class SymbolIcons
{
public:
    // A pixmap of size × size logical pixels in the colour; a null pixmap for an unknown name.
    // Without a pixel ratio (0) it is drawn for the screens' highest one, sharp on a scaled
    // screen wherever it is shown.
    static QPixmap pixmap(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio = 0);
    // The symbol at the screens' pixel ratios and twice the size, so that every scale finds a
    // sharp one.
    static QIcon icon(const QString &symbol, const QColor &color, int size = 16);
    // The highest device pixel ratio of the screens (1 without a screen).
    static qreal screenRatio();

    static bool isKnown(const QString &symbol);
    static QStringList knownSymbols();
    // Where the symbol comes from on this machine: "theme", "font" or "" (not drawable).
    static QString source(const QString &symbol);
    // The icon font's family, loaded on first use; empty when the font is not installed.
    static QString fontFamily();
};

} // namespace mirvo

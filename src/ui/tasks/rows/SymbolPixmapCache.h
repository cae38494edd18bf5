#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace mirvo {

// Symbol pixmaps for views that draw many rows: a list of thousands of tasks shows the same few
// symbols in a few colours, so each is drawn once per name, size, colour and pixel ratio and then
// handed out again. Kept small: past kMaxEntries the cache starts afresh.
class SymbolPixmapCache
{
public:
    static constexpr int kMaxEntries = 256;

    // A size × size (logical) pixmap of the symbol; a null pixmap for an unknown name.
    static QPixmap pixmap(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio);
    // How many drawings are kept now (tests).
    static int count();
};

} // namespace mirvo

#include "ui/style/EmojiFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirvo {

QString EmojiFont::colourFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &f : families) {
            if (f.contains(QStringLiteral("Color Emoji"), Qt::CaseInsensitive))
                return f;
        }
        for (const QString &f : families) {
            if (f.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive))
                return f;
        }
        return QString();
    }();
    return family;
}

QFont EmojiFont::over(const QFont &base)
{
    const QString colour = colourFamily();
    if (colour.isEmpty())
        return base;
    QFont f = base;
    QStringList families { colour };
    families += base.families().isEmpty() ? QStringList { base.family() } : base.families();
    f.setFamilies(families);
    return f;
}

} // namespace mirvo

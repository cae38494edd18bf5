/*
 * Fonts here start from the system's fixed-width font or borrow only its families, so a caller's
 * size, weight or style is kept.
 */
#include "ui/style/FixedFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirvo {

QFont FixedFont::pixels(int size, QFont::Weight weight)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

QFont FixedFont::points(qreal size)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(size);
    return f;
}

QFont FixedFont::over(QFont base)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font that reports no family list gives its single family name instead.
    base.setFamilies(fixed.families().isEmpty() ? QStringList { fixed.family() } : fixed.families());
    base.setStyleHint(QFont::Monospace);
    base.setFixedPitch(true);
    return base;
}

} // namespace mirvo

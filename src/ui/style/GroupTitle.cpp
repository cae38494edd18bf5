/*
 * A section header that paints capitals while title() still returns the text as given.
 */
#include "ui/style/GroupTitle.h"

#include "ui/style/FixedFont.h"
namespace mirvo {

GroupTitle::GroupTitle(const QString &text, const QColor &color, QWidget *parent)
    : QLabel(text.toUpper(), parent)
    , m_title(text)
{
    // Group titles carry folder and vault names.
    setTextFormat(Qt::PlainText);
    // The static font() hides QLabel's own, so the label's current font has to be asked for by its
    // qualified name.
    setFont(font(QLabel::font()));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QFont GroupTitle::font(const QFont &base)
{
    QFont f = FixedFont::over(base);
    // Replaces the base font's size.
    f.setPointSizeF(10);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

} // namespace mirvo

#include "ui/style/GroupTitle.h"

namespace mirvo {

GroupTitle::GroupTitle(const QString &text, const QColor &color, QWidget *parent)
    : QLabel(text.toUpper(), parent)
    , m_title(text)
{
    // Group titles carry folder and vault names.
    setTextFormat(Qt::PlainText);
    setFont(font(QLabel::font()));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QFont GroupTitle::font(const QFont &base)
{
    QFont f = base;
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(10);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

} // namespace mirvo

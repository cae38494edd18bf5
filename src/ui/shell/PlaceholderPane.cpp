#include "ui/shell/PlaceholderPane.h"

namespace mirvo {

PlaceholderPane::PlaceholderPane(const QString &objectName, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    QPalette p = palette();
    QColor c = p.color(QPalette::WindowText);
    c.setAlphaF(0.45f);
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

} // namespace mirvo

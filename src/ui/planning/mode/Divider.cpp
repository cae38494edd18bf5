#include "ui/planning/mode/Divider.h"

#include "ui/style/Brand.h"

#include <QFrame>

#include <algorithm>

namespace mirvo {

QFrame *makeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette p = line->palette();
    // The hairline is nearly clear; a rule across a whole view wants a little more.
    QColor rule = Brand::hairline(p);
    rule.setAlphaF(std::min(1.0f, rule.alphaF() * 2.0f));
    p.setColor(QPalette::WindowText, rule);
    line->setPalette(p);
    return line;
}

} // namespace mirvo

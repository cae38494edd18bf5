#include "ui/kit/Divider.h"

#include "ui/style/Brand.h"

#include <QFrame>

#include <algorithm>

namespace mirvo {

QFrame *makeDivider(QWidget *parent)
{
    // Filled rather than drawn as a frame line: a plain frame line takes the text colour, which is
    // black under some styles.
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    QPalette p = line->palette();
    QColor rule = Brand::hairline(p);
    rule.setAlphaF(std::min(1.0f, rule.alphaF() * 2.0f));
    p.setColor(QPalette::Window, rule);
    line->setPalette(p);
    line->setAutoFillBackground(true);
    return line;
}

} // namespace mirvo

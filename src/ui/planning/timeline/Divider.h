#pragma once

#include <QFrame>

namespace mirvo {

// The one-pixel line between the parts of the planning panel.
inline QFrame *makeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

} // namespace mirvo

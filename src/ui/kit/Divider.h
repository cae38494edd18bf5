#pragma once

class QFrame;
class QWidget;

namespace mirvo {

// The thin rule between the parts of the planning views.
QFrame *makeDivider(QWidget *parent);

} // namespace mirvo

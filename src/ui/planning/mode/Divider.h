#pragma once

class QFrame;
class QWidget;

namespace mirvo {

// The thin rule between the parts of the planning views, in the hairline colour rather than the
// text colour a plain frame line takes.
QFrame *makeDivider(QWidget *parent);

} // namespace mirvo

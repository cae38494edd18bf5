#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace mirvo {

// A toolbar button with a symbol, its label as text and the help text as tooltip.
QToolButton *toolButton(QWidget *parent, const char *label, const char *symbol, const char *help);

} // namespace mirvo

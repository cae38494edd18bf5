#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace mirvo {

// A borderless push button with its text in slate, for the quiet actions of the task popovers
// ("Clear date", "No time").
QPushButton *plainSlateButton(const QString &text, QWidget *parent);

} // namespace mirvo

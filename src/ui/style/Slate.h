#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace mirvo {

// A label with its text in slate: the quiet captions of the popovers ("Start", "Duration").
QLabel *slateLabel(const QString &text, QWidget *parent);
// A borderless push button with its text in slate, for the quiet actions of the popovers
// ("Clear date", "No time").
QPushButton *plainSlateButton(const QString &text, QWidget *parent);

} // namespace mirvo

#pragma once

#include <QTime>

class QTimeEdit;
class QWidget;

namespace mirvo {

// The "Start" row of the time popovers: the slate label and a time field in hours and minutes,
// showing `shown` to the minute. Returns the row; `edit` receives its time field.
QWidget *startTimeRow(QTime shown, QTimeEdit *&edit, QWidget *parent);

} // namespace mirvo

/*
 * Builds a label and a time field as one row; the row's layout makes both its children, so the
 * pointer handed out through `edit` is valid only while the row lives.
 */
#include "ui/kit/StartTimeRow.h"

#include "core/i18n/Localization.h"
#include "ui/style/Slate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>

namespace mirvo {

QWidget *startTimeRow(QTime shown, QTimeEdit *&edit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slateLabel(L("Start"), row));
    edit = new QTimeEdit(row);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are dropped: 14:05:37 is held as 14:05:00, so the value read back equals the one
    // displayed.
    edit->setTime(QTime(shown.hour(), shown.minute()));
    edit->setAccessibleName(L("Start"));
    layout->addWidget(edit);
    layout->addStretch(1);
    return row;
}

} // namespace mirvo

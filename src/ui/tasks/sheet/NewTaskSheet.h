#pragma once

#include "core/tasks/TaskStatus.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/CalendarSlot.h"
#include "ui/tasks/sheet/NewTaskChipRow.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mirvo {

class NewTaskPreview;

// The modal sheet in which one task is made: the title, the chips with their popovers, a preview
// of the line, and Create, which writes the line (or makes the calendar series of a repeat) and
// closes. Cancel and Escape close and change nothing. A fresh sheet serves every opening; only the
// note option outlives it.
class NewTaskSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    NewTaskSheet(const NewTaskPorts &ports, TaskStatus initialStatus,
        const std::optional<CalendarSlot> &initialSlot, QWidget *parent = nullptr);

    // Opens a sheet over the parent's window without waiting for it; `closed` runs once it is
    // gone, whether a task was made or not.
    static NewTaskSheet *present(const NewTaskPorts &ports, QWidget *parent, TaskStatus status,
        const std::optional<CalendarSlot> &slot, std::function<void()> closed = {});

    NewTaskDraft &draft() { return m_draft; }
    QLineEdit *titleField() const { return m_title; }
    NewTaskChipRow *chips() const { return m_chips; }
    NewTaskPreview *preview() const { return m_preview; }
    QWidget *calendarHint() const { return m_hint; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The popover open now, none when none is.
    Popover *popover() const { return m_popover; }

    // Opens the popover of a chip, as a click on it does.
    void openPopover(NewTaskChipRow::Kind kind);
    // Hands the task on and closes; does nothing while the title is blank.
    void create();

protected:
    bool event(QEvent *event) override;

private:
    // As tall as the rows need at the sheet's width: a window does not follow a height that
    // depends on its width by itself, so a chip row that wraps to more lines would be cut.
    void fitHeight();
    QWidget *buttonRow();
    // Shows the draft again: chips, preview, hint and Create.
    void refresh();
    QWidget *popoverContent(NewTaskChipRow::Kind kind, QMargins &padding, int &width);
    QWidget *statusList();
    QWidget *repeatList();

    NewTaskPorts m_ports;
    NewTaskDraft m_draft;
    QLineEdit *m_title = nullptr;
    NewTaskChipRow *m_chips = nullptr;
    NewTaskPreview *m_preview = nullptr;
    QWidget *m_hint = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_create = nullptr;
    QPointer<Popover> m_popover;
};

} // namespace mirvo

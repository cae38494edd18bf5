#pragma once

#include "core/tasks/VaultTask.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;

namespace mirvo {

class TaskLineEdits;

// The priority chip's pop-up: the six priorities from highest down to none, the current one ticked.
// Choosing one writes it into the task's line (or hands it to the caller) and asks to close.
class PriorityList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;

    PriorityList(TaskLineEdits &edits, const VaultTask &task, QWidget *parent = nullptr);
    // For a task that has no line yet (the new-task sheet): the choice goes to `choose`.
    PriorityList(TaskPriority current, std::function<void(TaskPriority)> choose, QWidget *parent = nullptr);

    // One row in the look of this list, added to the list's column: the symbol in its colour in a
    // narrow box (none leaves the box empty), the label, and a check mark when it is the current
    // choice. The whole row takes the click. Other pick lists of this look use it too.
    static QPushButton *pickRow(QWidget *list, const std::optional<QString> &symbol,
        const QColor &symbolColor, const QString &label, bool checked);

    // The rows, highest first.
    const QList<QAbstractButton *> &rows() const { return m_rows; }
    // The row that carries the check mark.
    int checkedRow() const { return m_checkedRow; }

signals:
    void closeRequested();

private:
    QList<QAbstractButton *> m_rows;
    int m_checkedRow = -1;
};

} // namespace mirvo

#pragma once

#include "core/tasks/VaultTask.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mirvo {

class AppState;

// The priority chip's pop-up: the six priorities from highest down to none, the current one ticked.
// Choosing one hands it on (or writes it into the task's line) and asks to close.
class PriorityList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;

    PriorityList(TaskPriority current, std::function<void(TaskPriority)> choose, QWidget *parent = nullptr);
    PriorityList(AppState &state, const VaultTask &task, QWidget *parent = nullptr);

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

#pragma once

#include "core/tasks/CleanupCandidate.h"

#include <QWidget>

class QLabel;

namespace mirvo {

class QuietButton;

// The card of the task under review: its title, why it is up (in coral), its priority and its note,
// on a subtle rounded surface. The note button asks for the note to be opened at the task.
class TaskCleanupCard : public QWidget
{
    Q_OBJECT
public:
    explicit TaskCleanupCard(const CleanupCandidate &candidate, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QWidget *reason() const { return m_reason; }
    // None when the task has no priority.
    QWidget *priority() const { return m_priority; }
    QuietButton *noteButton() const { return m_note; }

signals:
    void openNote();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QWidget *m_reason = nullptr;
    QWidget *m_priority = nullptr;
    QuietButton *m_note = nullptr;
};

} // namespace mirvo

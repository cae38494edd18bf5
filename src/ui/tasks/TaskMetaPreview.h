#pragma once

#include "core/tasks/TaskMeta.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace mirvo {

class TaskDatePill;

// The line under the task meta editor's chips that shows what Apply will write: the date pill (or
// "no date") and the exact tail text, cut in the middle when it is too long.
class TaskMetaPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TaskMetaPreview(QWidget *parent = nullptr);

    void show(const TaskMeta &resolved);

    // The pill while the tail has a date, else null.
    TaskDatePill *pill() const { return m_pill; }
    QLabel *noDate() const { return m_noDate; }
    // The whole tail text and the label that shows it (possibly cut).
    const QString &markdown() const { return m_markdown; }
    QLabel *markdownLabel() const { return m_markdownLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The tail is cut anew whenever its label gets another width.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elide();

    QHBoxLayout *m_row;
    TaskDatePill *m_pill = nullptr;
    QLabel *m_noDate;
    QLabel *m_markdownLabel;
    QString m_markdown;
};

} // namespace mirvo

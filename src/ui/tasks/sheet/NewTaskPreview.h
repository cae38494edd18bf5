#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace mirvo {

struct NewTaskDraft;

// The box below the chips that shows what "Create" will make: the due day as a pill (or "No due
// date") and the task line as it will read, or, for a repeat, the calendar series that replaces
// the line.
class NewTaskPreview : public QWidget
{
    Q_OBJECT
public:
    explicit NewTaskPreview(const NewTaskDraft &draft, QWidget *parent = nullptr);

    void rebuild();

    // The line in full, whatever the width shows of it.
    QString lineText() const { return m_line; }
    // The series text, or "No due date"; empty when neither is shown.
    QString noteText() const;
    // The pill for the due day; none without a date or for a series.
    QWidget *pill() const { return m_pill; }
    QLabel *lineLabel() const { return m_lineLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void elide();

    const NewTaskDraft &m_draft;
    QHBoxLayout *m_row = nullptr;
    QString m_line;
    QWidget *m_pill = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_lineLabel = nullptr;
};

} // namespace mirvo

#pragma once

#include "core/tasks/TaskMeta.h"
#include "ui/tasks/TaskMetaDraft.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;

namespace mirvo {

class ApplyCancelRow;
class QuietButton;
class TaskMetaArrow;
class TaskMetaChips;
class TaskMetaPreview;

// The small panel that edits a task line's tail — due day, time range, priority — below the chip
// it was opened from: a card with the task's title, three chips with their popovers, a preview of
// what Apply writes, and Remove date, Cancel and Apply. It writes nothing itself: Apply and Remove
// date hand the new tail to `onApply`, Cancel calls `onClose`, and the caller closes the panel in
// either case.
class TaskMetaEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kMargin = 6;
    static constexpr qreal kRadius = 14;

    TaskMetaEditor(const TaskMeta &meta, const QString &title, int arrowOffset,
        std::function<void(const TaskMeta &)> onApply, std::function<void()> onClose,
        QWidget *parent = nullptr);
    ~TaskMetaEditor() override;

    const TaskMetaDraft &draft() const { return m_draft; }
    // What "now" is for the day labels and the date popover; the system clock unless a test sets
    // another. Shows the draft anew.
    void setClock(std::function<QDateTime()> now);

    TaskMetaArrow *arrow() const { return m_arrow; }
    QWidget *card() const { return m_card; }
    QLabel *titleLabel() const { return m_title; }
    TaskMetaChips *chips() const { return m_chips; }
    TaskMetaPreview *preview() const { return m_preview; }
    // Shown only while the draft has a date.
    QuietButton *removeDateButton() const { return m_removeDate; }
    ApplyCancelRow *buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header(const QString &title);
    // Shows the draft in the chips, the preview and the buttons.
    void refresh();

    TaskMetaDraft m_draft;
    std::function<void(const TaskMeta &)> m_onApply;
    std::function<void()> m_onClose;
    std::function<QDateTime()> m_now;
    TaskMetaArrow *m_arrow = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_title = nullptr;
    TaskMetaChips *m_chips = nullptr;
    TaskMetaPreview *m_preview = nullptr;
    QuietButton *m_removeDate = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo

#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mirvo {

class Chip;
class Popover;
class TaskMetaDraft;
class Wrap;

// The task meta editor's row of chips — date, time, priority — each opening its popover below
// itself. The popovers edit the draft only; `changed()` tells the editor to show the draft anew.
class TaskMetaChips : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { date, time, priority };

    TaskMetaChips(TaskMetaDraft &draft, std::function<QDateTime()> now, QWidget *parent = nullptr);
    ~TaskMetaChips() override;

    // Builds the chips anew from the draft.
    void redraw();

    Chip *chip(Kind kind) const;
    // The open popover, if any.
    Popover *popover() const;

    void openDate();
    void openTime();
    void openPriority();

signals:
    void changed();

private:
    void present(Kind kind, QWidget *content, const QMargins &padding, int width);

    TaskMetaDraft &m_draft;
    std::function<QDateTime()> m_now;
    Wrap *m_wrap;
    QList<Chip *> m_chips; // in the order of Kind
    QPointer<Popover> m_popover;
};

} // namespace mirvo

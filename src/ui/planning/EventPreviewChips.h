#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/kit/Popover.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace mirvo {

class BlockEdits;
class ConfigPort;
class TaskLineEdits;
class Chip;
class Wrap;
struct EventPreviewFields;

// The event preview's row of values: day, time, calendar, location, the linked task's priority or
// the repetition, and a mark for a meeting note, wrapped onto as many lines as they need. The chips
// that can change a value open their editor in a popover below them. The preview owns the event
// and the fields.
class EventPreviewChips : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { day, time, calendar, location, priority, repeat, note };

    EventPreviewChips(ConfigPort &config, BlockEdits &edits, TaskLineEdits &taskEdits,
        platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent = nullptr);
    ~EventPreviewChips() override;

    // Builds the chips again from the event, its task and the fields as they are now.
    void redraw();

    // The chips shown, in order, with what each stands for.
    const QList<Chip *> &chips() const { return m_chips; }
    const QList<Kind> &kinds() const { return m_kinds; }
    Chip *chip(Kind kind) const;
    // The popover opened last, while it is open.
    Popover *openPopover() const { return m_popover; }

signals:
    // A popover changed the event or the shown fields.
    void fieldsChanged();

private:
    void add(Kind kind, Chip *chip);
    void openDate();
    void openTime();
    void openLocation();
    void openPriority();
    void openRepeat();
    // Shows the content below the chip of that kind and passes its changes on.
    void present(Kind kind, QWidget *content, const QMargins &padding, int width);
    QString calendarTitle() const;

    ConfigPort &m_config;
    BlockEdits &m_edits;
    TaskLineEdits &m_taskEdits;
    platform::CalendarEvent &m_event;
    EventPreviewFields &m_fields;
    Wrap *m_wrap;
    QList<Chip *> m_chips;
    QList<Kind> m_kinds;
    QPointer<Popover> m_popover;
};

} // namespace mirvo

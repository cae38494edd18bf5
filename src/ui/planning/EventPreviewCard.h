#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "ui/planning/EventPorts.h"

#include <QWidget>

namespace mirvo {

class EventPreviewView;
class UpArrow;

// The event preview on a rounded card with a small arrow on top that points at what the card
// belongs to (an event chip in a note). The arrow's centre sits arrowOffset from the card's leading
// edge, inside its outer padding, but never nearer to that edge than 13.
class EventPreviewCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPadding = 6;
    static constexpr int kArrowWidth = 18;
    static constexpr int kArrowHeight = 9;
    static constexpr qreal kRadius = 14;

    EventPreviewCard(const EventPorts &ports, const platform::CalendarEvent &event, int arrowOffset,
        QWidget *parent = nullptr);

    // How far the arrow stands in from the leading edge inside the padding.
    static int arrowIndent(int arrowOffset);

    EventPreviewView *preview() const { return m_preview; }
    UpArrow *arrow() const { return m_arrow; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EventPreviewView *m_preview;
    UpArrow *m_arrow;
};

} // namespace mirvo

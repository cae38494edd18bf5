#pragma once

#include "core/tasks/VaultTask.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "ui/kit/Popover.h"
#include "ui/planning/EventPorts.h"
#include "ui/planning/blocks/EventBlockDragLabel.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace mirvo {

// One timed event as a block in a timeline column: title, times, the linked task's status and
// the linked note, coloured by whose block it is. The host places and sizes it (`blockHeight` is
// its resting height, never below 18); the day timeline gives no `dayWidth`, the week view the
// width of a day column, across which a move can jump to another day.
//
// A week shows hundreds of these, so the block is one painted widget without children: its two
// buttons and the resize handle are regions of it. A move or resize changes only the block's own
// place and height while the pointer moves and writes to the calendar once, on release.
class EventBlockView : public QWidget
{
    Q_OBJECT
public:
    enum class Look {
        normal,
        overdue, // an own block whose linked task is still open after the event ended
        finished, // an own block whose linked task is done or cancelled
        past, // an own block without a linked task that has ended
    };

    static constexpr double kMinimumHeight = 18;
    static constexpr int kHandleHeight = 8;
    static constexpr int kMoveThreshold = 4;
    static constexpr int kResizeThreshold = 2;
    static constexpr int kMovePickerDelayMs = 150;

    EventBlockView(const EventPorts &ports, const platform::CalendarEvent &event, double hourHeight,
        const QDateTime &dayStart, double blockHeight, std::optional<double> dayWidth,
        QWidget *parent = nullptr);
    ~EventBlockView() override;

    const platform::CalendarEvent &event() const { return m_event; }
    double hourHeight() const { return m_hourHeight; }
    const QDateTime &dayStart() const { return m_dayStart; }
    double blockHeight() const { return m_blockHeight; }
    const std::optional<double> &dayWidth() const { return m_dayWidth; }

    // What the block is drawn from, derived anew on every call.
    std::optional<VaultTask> linkedTask() const;
    bool isEditable() const;
    bool isOwn() const;
    Look look() const;
    // The colour of the event's block kind, or of its calendar when the user asks for those.
    QColor baseColor() const;
    bool showsTime() const { return m_blockHeight >= 32; }
    int titleLineLimit() const { return m_blockHeight < 34 ? 1 : 2; }
    QString timeText() const;
    QString title() const;

    // The title as the block draws it: its lines, cut with "…" where the text goes on, and the box
    // they stand in. Beside the buttons when a letter and "…" fit there; else, when the block has
    // room for it, on a line of its own below them across the block's width.
    struct TitleLines
    {
        QRect box;
        QStringList lines;
    };
    TitleLines titleLines() const;

    // Where the pointer does what: the two buttons (absent when the block shows none) and the
    // resize handle (absent for an event that cannot be changed here).
    std::optional<QRect> statusButtonRect() const;
    std::optional<QRect> noteButtonRect() const;
    std::optional<QRect> handleRect() const;
    QString toolTipAt(const QPoint &pos) const;

    // The start a move by `dy` pixels and `days` day columns leads to: the vertical part snapped to
    // the quarter hour (halves away from zero), the days counted on the wall clock, so a move across
    // a daylight-saving change keeps the time of day.
    QDateTime target(double dy, int days) const;

    double dragOffset() const { return m_dragOffset; }
    double dragOffsetX() const { return m_dragOffsetX; }
    int dragDays() const { return m_dragDays; }
    double resizeDelta() const { return m_resizeDelta; }
    bool isDragging() const { return m_dragOffset != 0 || m_dragOffsetX != 0; }
    std::optional<QDateTime> dragTarget() const;
    // The drag label's text, "EE d. HH:mm" in the current locale; empty while not dragging.
    QString dragLabelText() const;
    EventBlockDragLabel *dragLabel() const { return m_dragLabel; }

    // Moves the event to the day at its time of day; `byAddingDays` counts from a date.
    void moveToDay(const QDateTime &day);
    void moveToDay(int byAddingDays, const QDateTime &from);

    // The context menu's items for the block as it is now.
    void fillContextMenu(QMenu &menu);
    void showPreview();
    // Opens the move picker once the menu that asked for it has closed.
    void showMovePickerSoon();
    void showMovePicker();
    const QDateTime &moveTarget() const { return m_moveTarget; }

    // The popovers and the series question while they are open.
    Popover *preview() const { return m_preview; }
    Popover *movePicker() const { return m_movePicker; }
    QMessageBox *openQuestion() const;

    // What "now" is; the system clock unless a test sets another.
    void setClock(std::function<QDateTime()> now);
    QDateTime now() const { return m_now(); }

protected:
    TitleLines titleLines(const QFont &font) const;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class Press { none, block, handle, statusButton, noteButton };

    void followMove(const QPointF &translation);
    void finishMove(const QPointF &translation);
    void followResize(double dy);
    void finishResize(double dy);
    void beginLift();
    void endLift();
    void placeDragLabel();
    void updateCursor(const QPoint &pos);
    void write(const std::function<QMessageBox *()> &change);
    QRect contentRect() const;

    EventPorts m_ports;
    platform::CalendarEvent m_event;
    double m_hourHeight;
    QDateTime m_dayStart;
    double m_blockHeight;
    std::optional<double> m_dayWidth;

    double m_dragOffset = 0;
    double m_dragOffsetX = 0;
    int m_dragDays = 0;
    double m_resizeDelta = 0;
    QDateTime m_moveTarget;

    Press m_press = Press::none;
    QPointF m_pressGlobal;
    bool m_gestureStarted = false;
    QPoint m_restPos;
    int m_restHeight = 0;
    QPointer<QWidget> m_above;
    bool m_handleCursor = false;
    // A sibling in the column: whichever of the two goes first, the other must not delete it again.
    QPointer<EventBlockDragLabel> m_dragLabel;
    QPointer<Popover> m_preview;
    QPointer<Popover> m_movePicker;
    QPointer<QMessageBox> m_question;
    std::function<QDateTime()> m_now;
};

} // namespace mirvo

#pragma once

#include "core/tasks/VaultTask.h"
#include "ui/tasks/rows/TaskRowFace.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace mirvo {

class LaneStyles;

// One task on the board as a card: its priority glyph and title (at most three lines, struck
// through when done or cancelled), its due day and calendar mark, and the note it comes from.
// Painted rather than built from widgets, like a task row, so that a lane of twelve thousand tasks
// costs only the cards in view. The lane's list asks a card for its height, paints it, and asks what
// lies under the pointer.
class KanbanCard
{
public:
    static constexpr int kPadding = 9;
    static constexpr int kSpacing = 5;
    static constexpr int kCorner = 10;
    static constexpr int kMaxTitleLines = 3;
    static constexpr int kPrioritySymbol = 10;
    static constexpr int kMarkSymbol = 12;
    static constexpr int kDateRowSpacing = 6;
    static constexpr int kSourceSymbol = 10;
    static constexpr int kSourceGap = 4;

    KanbanCard(LaneStyles &lanes, const VaultTask &task);

    int heightForWidth(int width) const;
    void paint(QPainter &painter, const QRect &rect, const QWidget &view, bool hovering) const;
    // "Scheduled in calendar" over the calendar mark, else nothing.
    QString toolTip(const QRect &rect, QPoint pos) const;

    const VaultTask &task() const { return m_task; }
    // The title's lines as drawn at a width, the last one elided when the title needs more.
    QStringList titleLines(int width) const;

private:
    struct Layout
    {
        int width = -1;
        int height = 0;
        QRect priority; // null without a priority
        QPoint titleOrigin;
        QStringList titleLines;
        QRect pill; // null without a date
        QRect mark; // null without an event
        QRect sourceSymbol;
        QRect source;
        QString sourceText;
    };
    const Layout &layout(int width) const;

    VaultTask m_task;
    TaskRowFace m_face;
    mutable Layout m_layout;
};

} // namespace mirvo

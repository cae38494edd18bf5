#pragma once

#include "core/tasks/VaultTask.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace mirvo {

class LaneStyles;

// What a task row shows, in words and symbols: worked out once per row (and again only when the
// day changes, for the date pill's label), so that measuring and drawing thousands of rows costs no
// regular expression, date formatting or lane lookup per paint.
struct TaskRowFace
{
    QString title; // the display title
    // The title's words (split at blanks) with their widths, so that it can be broken into lines
    // at any width by adding up numbers; its width on one line.
    struct Word
    {
        int start;
        int length;
        int width;
    };
    QList<Word> words;
    int titleAdvance = 0;
    bool muted = false; // done or cancelled: struck through, secondary, faded
    TaskStatus status;
    QString statusSymbol;
    QString laneTitle; // the status badge's text; empty for an open task

    QString prioritySymbol; // empty for no priority
    QColor priorityColor; // invalid for the secondary text colour, which follows the view's palette

    // The time: a date pill (label and times) or, without a date, the times alone.
    bool hasPill = false;
    QString pillLabel;
    QString pillTime;
    bool overdue = false;
    QString bareTime;

    // The line naming the task's note; empty when not shown.
    QString sourceName;
    QString sourceSymbol;

    bool hasCalendarMark = false;
    QDate day; // the day the pill's label was named on

    bool hasBadges() const { return !laneTitle.isEmpty() || !prioritySymbol.isEmpty(); }
    bool hasTime() const { return hasPill || !bareTime.isEmpty(); }

    static TaskRowFace of(LaneStyles &lanes, const VaultTask &task, bool showsSource, QDate today);
    // The name and symbol of the note line: a task note's folder with "doc.text"; else the note's
    // file name with "doc.text" when the title links a note and "doc" when it does not.
    static std::pair<QString, QString> source(const VaultTask &task);
};

} // namespace mirvo

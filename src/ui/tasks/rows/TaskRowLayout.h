#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include "ui/tasks/rows/TextWidthCache.h"

namespace mirvo {

struct TaskRowFace;

// Where the parts of a task row lie at one width, in the row's own coordinates (its top left is
// 0,0). Made once per width and kept by the row: a list asks every row for its height whenever its
// width changes and then draws the visible ones at that same width.
struct TaskRowLayout
{
    static constexpr int kPadX = 10;
    static constexpr int kPadY = 7;
    static constexpr int kSpacing = 8;
    static constexpr int kButtonSymbol = 14;
    static constexpr int kMarkSymbol = 12;
    static constexpr int kPrioritySymbol = 10;
    static constexpr int kSourceSymbol = 10;
    static constexpr int kAccentWidth = 3;
    static constexpr int kAccentInset = 6;
    static constexpr int kCorner = 10;

    struct TitleLine
    {
        int start;
        int length;
    };

    int width = -1;
    int height = 0;
    QRect button; // the status button's whole frame
    QRect mark; // the calendar mark's frame; null without an event
    QPoint titleOrigin; // top left of the first title line
    int titleLineSpacing = 0;
    QList<TitleLine> titleLines;
    QRect badge; // null when the task is open
    QRect priority; // null without a priority
    QRect time; // the date pill or the bare times; null without either
    QRect sourceSymbol; // the note line's symbol; null when the line is not shown
    QRect source; // the note line's text
    QString sourceText; // the note's name as it fits

    static TaskRowLayout at(const TaskRowFace &face, int width);

    // The fonts of the row, from the application's font at fixed pixel sizes as the other planning
    // views draw theirs, each with its line metrics and the widths of the short texts drawn in it.
    struct Font
    {
        QFont font;
        int height;
        int ascent;
        int lineSpacing;
        int spaceWidth;
        TextWidthCache widths;

        explicit Font(const QFont &f);
    };
    static Font &titleFont(bool struck);
    static Font &badgeFont();
    static Font &pillFont();
    static Font &timeFont();
    static Font &sourceFont();
};

} // namespace mirvo

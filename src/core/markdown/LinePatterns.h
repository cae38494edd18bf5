#pragma once

#include <QRegularExpression>

namespace mirvo {

// The line patterns the typing, key and caret rules recognise, each compiled once on first use.
// They are matched against one line, or the start of a line up to the caret.
class LinePatterns
{
public:
    LinePatterns() = delete;

    // A task line up to its title: 1 the indent; bullet, status box and the blanks after it follow.
    static const QRegularExpression &taskLinePrefix();
    // A list item: 1 the indent, 2 the marker ("-", "*", "+" or digits and "."), then blanks.
    static const QRegularExpression &listLinePrefix();
    // 1: the status mark of a task line.
    static const QRegularExpression &checkboxPrefix();
    // 1: the event identifier of an event marker, or the event key of an event-note marker.
    static const QRegularExpression &evtInline();
    static const QRegularExpression &evtnoteInline();
    // The checkbox shorthands, matched against a line's start up to the caret; 1 the indent.
    static const QRegularExpression &dashBoxShorthand();
    static const QRegularExpression &starShorthand();
    static const QRegularExpression &starSpaceShorthand();
    // "@", a word (1) and one white space character ending at the caret.
    static const QRegularExpression &dateWordRE();
    // A priority token (1) after the start or a white space character, then one white space
    // character ending at the caret.
    static const QRegularExpression &priorityWordRE();
};

} // namespace mirvo

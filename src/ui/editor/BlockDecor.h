#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockUserData>

namespace mirvo {

// What the background painter draws for one block, worked out when the block is styled so that
// painting only reads: the constructs the block belongs to and the runs that get a pill, a grid
// or a painted symbol. Positions are relative to the block.
struct DecorRun
{
    enum Kind : quint8 { chip, drawing, tableRow, symbols };
    Kind kind = chip;
    int start = 0;
    int length = 0;
    QColor color;
    // symbols: the characters painted over the reserved room, in `font`; drawing: the embed's
    // path as written, which a click on the embed opens.
    QString text;
    QFont font;
};

// A run of a block that the mouse answers to, with what the styler said it is: a task's status
// character (value: the status number), a chip, a task tail, a wikilink (value: the note's name)
// a link (value: the target as written) or a drawing embed (value: its path as written). Positions are
// relative to the block.
struct ClickRun
{
    enum Kind : quint8 { checkbox, chip, taskMeta, wikilink, link, drawing };
    Kind kind = checkbox;
    int start = 0;
    int length = 0;
    QString value;
};

class BlockDecor : public QTextBlockUserData
{
public:
    bool transcript = false;
    bool codeBlock = false;
    bool divider = false;
    bool folded = false;
    QColor callout; // invalid when the block is not in a callout
    QList<DecorRun> runs;
    // Offsets of the "|" characters of a table row, for the grid's vertical lines.
    QList<int> pipes;
    // Kept apart from the painted runs: the painter never looks at them, the mouse only at them.
    QList<ClickRun> clicks;

    bool isEmpty() const
    {
        return !transcript && !codeBlock && !divider && !folded && !callout.isValid() && runs.isEmpty()
            && clicks.isEmpty();
    }
};

} // namespace mirvo

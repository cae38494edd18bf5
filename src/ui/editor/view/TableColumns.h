#pragma once

#include <QFont>
#include <QList>
#include <QTextLayout>
#include <QTextOption>

namespace mirvo {

// Lines a table's columns up in the layout without touching its text: a table typed without
// padding keeps its bytes, and each cell gets the room it lacks after its last drawn character,
// as letter spacing on that character, so that every row's pipes sit under the widest row's and
// the grid drawn at the first row's pipes never cuts through a cell.
class TableColumns
{
public:
    TableColumns() = delete;

    struct Row
    {
        QString text;
        QList<QTextLayout::FormatRange> formats; // the block's looks; room is added here
        QList<int> pipes; // offsets of the row's "|" characters
    };

    // The rows of one table, in order.
    static void lineUp(QList<Row> &rows, const QFont &font, const QTextOption &option);
};

} // namespace mirvo

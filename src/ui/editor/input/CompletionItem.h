#pragma once

#include <QString>

namespace mirvo {

// One row of the completion list.
struct CompletionItem
{
    // What the row stands for (a command id, a date word, a note name); the list does not read it.
    QString id;
    QString title;
    // The grey text at the row's right end; may be empty.
    QString hint;
    // The name of a symbol image (SymbolIcons) shown at the left; empty for none.
    QString symbol;
    // Rows that cannot be chosen are headers and hints, drawn dimmed and passed over by the keys.
    bool selectable = true;

    bool operator==(const CompletionItem &) const = default;
};

} // namespace mirvo

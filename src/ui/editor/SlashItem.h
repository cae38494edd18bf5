#pragma once

#include <QList>
#include <QString>

namespace mirvo {

// One row the slash completion offers: the command id handed to the editor's block command, the
// title in the interface language, the symbol shown beside it and a grey sample of what it writes.
struct SlashItem
{
    QString id;
    QString title;
    QString symbol;
    QString hint;

    // The rows in their order: sixteen commands, one per palette colour and the remove-colour row.
    // Built on first use, with the titles of the interface language active then.
    static const QList<SlashItem> &all();
};

} // namespace mirvo

#pragma once

#include "core/appstate/BrowseScope.h"
#include "core/vault/NoteMeta.h"

#include <QList>

namespace mirvo {

class AppState;

// The notes a browse scope lists, in the order the folder list shows them.
class ScopeNotes
{
public:
    static QList<NoteMeta> notes(AppState &state, const BrowseScope &scope);
    // Narrowed by a search text: lower-cased and trimmed of blanks, matched against note names.
    static QList<NoteMeta> filtered(const QList<NoteMeta> &notes, const QString &search);
};

} // namespace mirvo

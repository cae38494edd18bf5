#pragma once

#include "core/appstate/BrowseScope.h"
#include "core/vault/NoteMeta.h"

#include <QList>
#include <QObject>

namespace mirvo {

class ArchiveTrash;
class StateContext;

// Which notes the note list shows for a sidebar scope, in its order. A pure query over what the
// last planning refresh published (and, for the trash, the trash folder itself); no note is read.
class NoteLists : public QObject
{
    Q_OBJECT
public:
    NoteLists(StateContext &context, ArchiveTrash &archive, QObject *parent = nullptr);

    QList<NoteMeta> notes(const BrowseScope &scope) const;

private:
    QList<NoteMeta> underPrefix(const QString &prefix) const;

    StateContext &m_context;
    ArchiveTrash &m_archive;
};

} // namespace mirvo

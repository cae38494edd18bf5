#pragma once

#include "core/appstate/TaskLineEdits.h"

#include <QList>
#include <QSet>
#include <QString>

namespace mirvo {

class StateContext;

// One bulk change of many tasks (the task clean-up): every note is read and written once, task
// notes go through the writer, and the linked events are removed or retitled as for a single
// task. A marker goes only once its event is gone; a task whose event stays keeps its marker, and
// a task to be deleted keeps its line or note.
class TaskBulk
{
public:
    using BulkItem = TaskLineEdits::BulkItem;
    using BulkResult = TaskLineEdits::BulkResult;

    TaskBulk(StateContext &context, TaskLineEdits &edits);

    BulkResult apply(const QList<BulkItem> &items);

private:
    // A line whose event is to go: where it stands in the note as written, and its text.
    struct Unlink
    {
        const BulkItem *item = nullptr;
        qsizetype at = -1;
        QString line;
    };

    // Removes the lines' events, then takes the markers off the lines whose event is gone and
    // deletes those that were to be deleted. True when the note was written.
    void applyToTaskNotes(const QList<const BulkItem *> &pairs, BulkResult &result,
        QList<std::pair<QString, TaskStatus>> &retitles, QSet<QString> &written);
    bool unlinkRemoved(const QString &file, const QList<Unlink> &unlinks, BulkResult &result);
    void showWrittenOpenNote(const QSet<QString> &written);
    bool isOpenNote(const QString &file) const;

    StateContext &m_context;
    TaskLineEdits &m_edits;
};

} // namespace mirvo

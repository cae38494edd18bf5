#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class OpenNote;
class StatusModel;
class WatcherPause;

// One change the vault watcher reported: the path and the event flags.
struct FileChange
{
    QString path;
    quint32 flags = 0;
};

// Keeps the trees, the index and the open note in step with changes other programs make in the
// first vault. The program's own writes are recognised by the watcher pause and left out.
class ExternalChanges
{
public:
    // Must scan subfolders, root changed, mounted, unmounted, item is a folder.
    static constexpr quint32 kStructuralMask = 0x200E1;
    // Item created, removed, renamed.
    static constexpr quint32 kTreeMask = 0xB00;

    struct Hooks
    {
        std::function<void()> reloadTree;
        // A planning refresh over the files, or over everything when absent.
        std::function<void(std::optional<QSet<QString>> files)> refreshPlanning;
    };

    ExternalChanges(WatcherPause &pause, OpenNote &note, StatusModel &status);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    void handle(const QList<FileChange> &changes);

private:
    void examineOpenNote(bool structural, const QSet<QString> &markdown);

    WatcherPause &m_pause;
    OpenNote &m_note;
    StatusModel &m_status;
    Hooks m_hooks;
};

} // namespace mirvo

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace mirvo {

// What this program is doing to a note that a crash would leave half done: a recording into its
// placeholder, a transcription of its recording. Each piece of work is a small file under the
// state folder, locked for as long as its owner lives; the kernel lets go of the lock when the
// owner dies, however it dies, so the next start finds exactly the work nobody is doing any more.
class WorkJournal
{
public:
    enum class Kind { recording, transcription };

    struct Record
    {
        Kind kind = Kind::transcription;
        QString note;
        QString token; // the placeholder's transcript token
        QString capture; // a recording's file while it is written; empty for a transcription
        bool operator==(const Record &) const = default;
    };

    // One piece of work in progress: its file is removed and its lock let go when it is destroyed.
    class Entry
    {
    public:
        Entry(int fd, QString path);
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

        // Lets go of the lock but leaves the file: the work ends unfinished, and the next start
        // settles it as it would after a crash.
        void abandon();

    private:
        int m_fd;
        QString m_path;
    };

    WorkJournal() = delete;

    // Where the entries lie: "running" in the program's state folder.
    static QString folder();

    // Notes the work down; none when its file cannot be written (the work goes on without: only
    // the clean-up after a crash misses it).
    static std::unique_ptr<Entry> begin(const Record &record);

    // The work whose owner is gone, oldest first, taken out of the journal. Entries of a program
    // that still runs (this one or another instance) are left alone.
    static QList<Record> takeLeftovers();
    // The capture files the entries now in the journal name: recordings still going on.
    static QStringList notedCaptures();
};

} // namespace mirvo

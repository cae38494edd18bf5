#pragma once

#include "core/tasks/SharedBlock.h"
#include "core/tasks/TaskAtIterator.h"
#include "core/tasks/TaskLineParts.h"
#include "core/tasks/VaultTask.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <iterator>
#include <optional>

namespace mirvo {

// The tasks of one note, kept the way the index holds them: all their texts in one buffer and a
// small fixed record per task. A task as a value with six strings of its own costs several hundred
// bytes and six allocations; a vault holds tens of thousands of them.
//
// The texts are kept as UTF-8, each task's line once, with the title, the indent, the date and the
// other parts as places in it: notes are mostly ASCII, and a line in UTF-16 with copies of its
// parts took three to four times the room. A task read from the store is a plain VaultTask whose
// strings share one block made for it on the read; it owes nothing to the store and stays valid
// after the store is gone.
class NoteTasks
{
public:
    NoteTasks() = default;
    // The tasks in the given order.
    explicit NoteTasks(const QList<VaultTask> &tasks);

    qsizetype size() const { return m_store ? m_store->count : 0; }
    bool isEmpty() const { return !m_store; }
    VaultTask at(qsizetype i) const;
    QList<VaultTask> toList() const;

    // Single fields of the task at `i`, read without building the task: sorting tens of thousands
    // of tasks into lists needs only these, and a whole task costs a block of all its texts.
    TaskStatus status(qsizetype i) const;
    bool isOpen(qsizetype i) const { return status(i).isOpen(); }
    VaultTask::Source source(qsizetype i) const;
    QString file(qsizetype i) const;
    QString title(qsizetype i) const;
    bool titleStartsWith(qsizetype i, QLatin1StringView prefix) const;
    bool hasDate(qsizetype i) const;
    // The task's date against `day`, both as written ("yyyy-MM-dd" compares as text): below zero
    // when the task's comes first. The task must have a date.
    int compareDate(qsizetype i, QStringView day) const;
    // The task's date or start packed to sort by (SortPack.h); `absent` when the task has none,
    // none when its text does not pack.
    std::optional<std::uint64_t> packedDate(qsizetype i, std::uint64_t absent) const;
    std::optional<std::uint64_t> packedStart(qsizetype i, std::uint64_t absent) const;
    int priority(qsizetype i) const { return record(i).priority; }
    bool hasEventID(qsizetype i) const;
    std::optional<QString> eventID(qsizetype i) const;
    void appendTo(QList<VaultTask> &out) const;

    // Walks the tasks as values built on the way.
    using const_iterator = TaskAtIterator<NoteTasks>;
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    // The same tasks: the stored forms when they are alike, else task by task (the same text may
    // be found at another place of a line).
    bool operator==(const NoteTasks &other) const;

    class Builder;

private:
    // One task: where its block begins, and what is not text. The block holds, for each text the
    // task carries, its place and size among the task's source characters (the line's own, then
    // any text not found in the line), then the source itself, its size first. Sizes and places
    // are counted in UTF-16 units and written in as few bytes as they need.
    struct Record
    {
        std::uint32_t at = 0;
        std::int32_t lineIndex = 0;
        std::uint8_t status = 0;
        std::uint8_t priority = 0;
        std::uint8_t source = 0;
        std::uint8_t present = 0; // which of the optional texts the task has, and the source's form
        bool operator==(const Record &) const = default;
    };
    enum Present : std::uint8_t {
        withDate = 1,
        withStart = 2,
        withEnd = 4,
        withEventID = 8,
        withFile = 16,
        // The source's form: ASCII when neither is set. A text with a surrogate without its
        // partner has no UTF-8 form and is kept as it is.
        inUtf8 = 32,
        inUtf16 = 64
    };
    // The texts of a task in the order their places are stored; a text the task lacks is left out.
    enum Field {
        fileText,
        lineText,
        indentText,
        titleText,
        dateText,
        startText,
        endText,
        eventText,
        fieldCount
    };
    struct Texts
    {
        QStringView of[fieldCount];
    };

    // Whether the record's texts include this one.
    static bool carries(const Record &r, int field);
    static constexpr qsizetype kRecordBytes = 12;
    Record record(qsizetype i) const;

    // Where each text of a task lies among its source characters, and the source's bytes.
    struct Places
    {
        std::uint32_t place[fieldCount] = {};
        std::uint32_t size[fieldCount] = {};
        const uchar *source = nullptr;
        std::uint32_t bytes = 0;
    };
    Places places(const Record &r) const;
    // Calls `fn` with one text of the task as a QLatin1StringView (an ASCII source, read in place)
    // or a QStringView (a source decoded first); the text must be one the record carries.
    template<typename Fn> auto withText(const Record &r, int field, Fn &&fn) const;

    // The records, then the blocks they point into (their places count from the end of the
    // records), in one allocation per note that copies share; none for a note without tasks.
    struct Sizes
    {
        std::uint32_t count = 0; // tasks
        std::uint32_t bytes = 0; // records and blocks
    };
    const char *data() const { return m_store.room<char>(); }

    QString m_file; // the note's path, shared with its entry
    SharedBlock<Sizes> m_store;
};

// Packs a note's tasks one at a time into room it keeps from note to note, and hands them over
// as a store of one exactly sized block. The index parses each line straight into it: a task as
// a value would cost a string of its own per field, made only to be copied here and let go.
class NoteTasks::Builder
{
public:
    // Starts the tasks of the note at `file`, dropping any not taken.
    void start(const QString &file);
    void add(const VaultTask &task);
    // A task line of the note, as the grammar read it.
    void add(QStringView rawLine, int lineIndex, const TaskLineParts &parts);
    // The tasks added since start(), in their order; the builder is empty again after.
    NoteTasks take();

private:
    using Record = NoteTasks::Record;
    using Texts = NoteTasks::Texts;
    void pack(Record r, const Texts &texts);

    QString m_file;
    QByteArray m_blocks;
    QByteArray m_source; // one task's source, encoded; its room is kept from task to task
    QList<Record> m_records;
};

} // namespace mirvo

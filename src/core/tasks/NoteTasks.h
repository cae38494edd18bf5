#pragma once

#include "core/tasks/TaskAtIterator.h"
#include "core/tasks/TaskLineParts.h"
#include "core/tasks/VaultTask.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <iterator>

namespace mirvo {

// The tasks of one note, kept the way the index holds them: all their texts in one buffer and a
// small fixed record per task. A task as a value with six strings of its own costs several hundred
// bytes and six allocations; a vault holds tens of thousands of them.
//
// Never changed after it is built. A task read from it is a plain VaultTask whose strings share
// the buffer (no copy of the text), and the buffer lives as long as any of them does, so a task
// taken from an older index stays valid after the note's entry was replaced.
class NoteTasks
{
public:
    NoteTasks() = default;
    // The tasks in the given order.
    explicit NoteTasks(const QList<VaultTask> &tasks);

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    VaultTask at(qsizetype i) const;
    QList<VaultTask> toList() const;
    void appendTo(QList<VaultTask> &out) const;

    // Walks the tasks as values built on the way.
    using const_iterator = TaskAtIterator<NoteTasks>;
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    // The same tasks. Equal lists are stored alike, so the stored form is compared.
    bool operator==(const NoteTasks &other) const;

    class Builder;

private:
    // One task: where its texts begin in the buffer, and what is not text. The buffer holds, from
    // there on, the sizes of the task's texts (one or two characters each) and then the texts
    // themselves, each followed by a '\0' as a QString's characters are; a text that ends the line
    // is not stored again but shares the line's end. Twelve bytes a task instead of a place and a
    // size per text: a vault holds hundreds of thousands of tasks.
    struct Record
    {
        std::uint32_t at = 0;
        std::int32_t lineIndex = 0;
        std::uint8_t status = 0;
        std::uint8_t priority = 0;
        std::uint8_t source = 0;
        std::uint8_t present = 0; // which of the optional texts the task has
        bool operator==(const Record &) const = default;
    };
    enum Present : std::uint8_t { hasDate = 1, hasStart = 2, hasEnd = 4, hasEventID = 8, hasFile = 16 };
    // The texts of a task in the order they are stored; a text the task lacks is left out.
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
    // The characters the records take at the front of the buffer.
    static constexpr qsizetype kRecordChars = 6;
    Record record(qsizetype i) const;
    QString text(std::uint32_t where, std::uint32_t size) const;

    QString m_file; // the note's path, shared with its entry
    // The records, then the texts they point into (their places count from the end of the
    // records): one block per note instead of two.
    QString m_text;
    std::uint32_t m_count = 0;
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
    QString m_text;
    QList<Record> m_records;
};

} // namespace mirvo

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

    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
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
    // A stretch of the buffer; the character after it is always a '\0', as a QString's is.
    struct Span
    {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool operator==(const Span &) const = default;
    };
    struct Record
    {
        Span file; // empty when the task's file is the note's own
        Span rawLine;
        Span indent;
        Span title;
        Span date;
        Span start;
        Span end;
        Span eventID;
        std::int32_t lineIndex = 0;
        std::uint8_t status = 0;
        std::uint8_t priority = 0;
        std::uint8_t source = 0;
        std::uint8_t present = 0; // which of date, start, end and eventID the task has
        bool operator==(const Record &) const = default;
    };
    enum Present : std::uint8_t { hasDate = 1, hasStart = 2, hasEnd = 4, hasEventID = 8 };

    QString text(Span span) const;

    QString m_file; // the note's path, shared with its entry
    QString m_text;
    QList<Record> m_records;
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
    using Span = NoteTasks::Span;
    using Record = NoteTasks::Record;
    // Puts the text into the buffer, or finds it at the end of the record's line.
    Span put(QStringView s, const Record &r);
    Span putOptional(QStringView s, bool present, Record &r, std::uint8_t bit);

    QString m_file;
    QString m_text;
    QList<Record> m_records;
};

} // namespace mirvo

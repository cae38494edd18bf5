#include "core/tasks/NoteTasks.h"

#include <limits>
#include <stdexcept>

namespace mirvo {

NoteTasks::NoteTasks(const QList<VaultTask> &tasks)
{
    if (tasks.isEmpty())
        return;
    Builder builder;
    builder.start(tasks.first().file);
    for (const VaultTask &t : tasks)
        builder.add(t);
    *this = builder.take();
}

void NoteTasks::Builder::start(const QString &file)
{
    m_file = file;
    // Emptied, not freed: the next note fills the same room.
    m_text.resize(0);
    m_records.resize(0);
}

NoteTasks::Span NoteTasks::Builder::put(QStringView s, const Record &r)
{
    Span span;
    if (s.isEmpty())
        return span;
    // A title without tokens after it ends the line: it shares the line's characters and the
    // '\0' after them.
    if (r.rawLine.size >= s.size() && QStringView(m_text).sliced(r.rawLine.at, r.rawLine.size).endsWith(s)) {
        span.at = r.rawLine.at + r.rawLine.size - std::uint32_t(s.size());
        span.size = std::uint32_t(s.size());
        return span;
    }
    if (m_text.size() + s.size() + 1 > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        throw std::length_error("a note's task texts exceed what its store can address");
    span.at = std::uint32_t(m_text.size());
    span.size = std::uint32_t(s.size());
    m_text.append(s);
    m_text.append(QChar(u'\0'));
    return span;
}

NoteTasks::Span NoteTasks::Builder::putOptional(QStringView s, bool present, Record &r, std::uint8_t bit)
{
    if (!present)
        return Span {};
    r.present |= bit;
    return put(s, r);
}

void NoteTasks::Builder::add(const VaultTask &t)
{
    Record r;
    if (t.file != m_file)
        r.file = put(t.file, r);
    r.rawLine = put(t.rawLine, r);
    r.indent = put(t.indent, r);
    r.title = put(t.title, r);
    r.date = putOptional(t.date.value_or(QString()), t.date.has_value(), r, hasDate);
    r.start = putOptional(t.start.value_or(QString()), t.start.has_value(), r, hasStart);
    r.end = putOptional(t.end.value_or(QString()), t.end.has_value(), r, hasEnd);
    r.eventID = putOptional(t.eventID.value_or(QString()), t.eventID.has_value(), r, hasEventID);
    r.lineIndex = t.lineIndex;
    r.status = std::uint8_t(TaskStatus::Value(t.status));
    r.priority = std::uint8_t(TaskPriority::Value(t.priority));
    r.source = std::uint8_t(t.source);
    m_records.append(r);
}

void NoteTasks::Builder::add(QStringView rawLine, int lineIndex, const TaskLineParts &parts)
{
    Record r;
    r.rawLine = put(rawLine, r);
    r.indent = put(parts.indent, r);
    r.title = put(parts.title, r);
    r.date = putOptional(parts.date, !parts.date.isEmpty(), r, hasDate);
    r.start = putOptional(parts.start, !parts.start.isEmpty(), r, hasStart);
    r.end = putOptional(parts.end, !parts.end.isEmpty(), r, hasEnd);
    r.eventID = putOptional(parts.eventID, !parts.eventID.isEmpty(), r, hasEventID);
    r.lineIndex = lineIndex;
    r.status = std::uint8_t(TaskStatus::Value(parts.status));
    r.priority = std::uint8_t(TaskPriority::Value(parts.priority));
    r.source = std::uint8_t(VaultTask::Source::line);
    m_records.append(r);
}

NoteTasks NoteTasks::Builder::take()
{
    NoteTasks out;
    if (!m_records.isEmpty()) {
        out.m_file = m_file;
        // Copied at their exact size; the builder's room stays for the next note.
        out.m_text = QString(m_text.constData(), m_text.size());
        out.m_records = QList<Record>(m_records.cbegin(), m_records.cend());
    }
    start(QString());
    return out;
}

QString NoteTasks::text(Span span) const
{
    if (span.size == 0)
        return QString();
    // A copy of the buffer's data pointer holds one more reference to the buffer; narrowed to the
    // span it is a string of its own that keeps the buffer alive. A change to it copies it first,
    // as any shared string does.
    QString::DataPointer slice = m_text.data_ptr();
    slice.setBegin(slice.data() + span.at);
    slice.size = span.size;
    return QString(std::move(slice));
}

VaultTask NoteTasks::at(qsizetype i) const
{
    const Record &r = m_records.at(i);
    VaultTask t;
    t.file = r.file.size ? text(r.file) : m_file;
    t.lineIndex = r.lineIndex;
    t.rawLine = text(r.rawLine);
    t.indent = text(r.indent);
    t.status = TaskStatus(TaskStatus::Value(r.status));
    t.priority = TaskPriority(TaskPriority::Value(r.priority));
    t.title = text(r.title);
    if (r.present & hasDate)
        t.date = text(r.date);
    if (r.present & hasStart)
        t.start = text(r.start);
    if (r.present & hasEnd)
        t.end = text(r.end);
    if (r.present & hasEventID)
        t.eventID = text(r.eventID);
    t.source = VaultTask::Source(r.source);
    return t;
}

QList<VaultTask> NoteTasks::toList() const
{
    QList<VaultTask> out;
    appendTo(out);
    return out;
}

void NoteTasks::appendTo(QList<VaultTask> &out) const
{
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
}

bool NoteTasks::operator==(const NoteTasks &other) const
{
    return m_records == other.m_records && m_text == other.m_text
        && (m_records.isEmpty() || m_file == other.m_file);
}

} // namespace mirvo

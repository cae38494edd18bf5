#include "core/tasks/NoteTasks.h"

#include <limits>
#include <stdexcept>

namespace mirvo {

namespace {

// The room a text takes in the buffer: its characters and the '\0' after them.
qsizetype room(const QString &s)
{
    return s.isEmpty() ? 0 : s.size() + 1;
}

qsizetype room(const std::optional<QString> &s)
{
    return s ? room(*s) : 0;
}

} // namespace

NoteTasks::NoteTasks(const QList<VaultTask> &tasks)
{
    if (tasks.isEmpty())
        return;
    m_file = tasks.first().file;

    // Sized before anything is put in, so that the note's texts take exactly one block.
    qsizetype total = 0;
    for (const VaultTask &t : tasks) {
        total += (t.file == m_file ? 0 : room(t.file)) + room(t.rawLine) + room(t.indent) + room(t.title)
            + room(t.date) + room(t.start) + room(t.end) + room(t.eventID);
    }
    if (total > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        throw std::length_error("a note's task texts exceed what its store can address");
    m_text.reserve(total);
    m_records.reserve(tasks.size());

    for (const VaultTask &t : tasks) {
        Record r;
        auto put = [&](const QString &s) {
            Span span;
            if (s.isEmpty())
                return span;
            // A title without tokens after it ends the line: it shares the line's characters and
            // the '\0' after them.
            if (r.rawLine.size >= s.size()
                && QStringView(m_text).sliced(r.rawLine.at, r.rawLine.size).endsWith(s)) {
                span.at = r.rawLine.at + r.rawLine.size - std::uint32_t(s.size());
                span.size = std::uint32_t(s.size());
                return span;
            }
            span.at = std::uint32_t(m_text.size());
            span.size = std::uint32_t(s.size());
            m_text.append(s);
            m_text.append(QChar(u'\0'));
            return span;
        };
        auto putOptional = [&](const std::optional<QString> &s, Present bit) {
            if (!s)
                return Span {};
            r.present |= bit;
            return put(*s);
        };
        if (t.file != m_file)
            r.file = put(t.file);
        r.rawLine = put(t.rawLine);
        r.indent = put(t.indent);
        r.title = put(t.title);
        r.date = putOptional(t.date, hasDate);
        r.start = putOptional(t.start, hasStart);
        r.end = putOptional(t.end, hasEnd);
        r.eventID = putOptional(t.eventID, hasEventID);
        r.lineIndex = t.lineIndex;
        r.status = std::uint8_t(TaskStatus::Value(t.status));
        r.priority = std::uint8_t(TaskPriority::Value(t.priority));
        r.source = std::uint8_t(t.source);
        m_records.append(r);
    }
    // Reserved to the exact size, but the last '\0' is QString's own and not counted.
    Q_ASSERT(m_text.size() <= total);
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

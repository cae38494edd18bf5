#include "core/tasks/NoteTasks.h"

#include <cstring>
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

namespace {

// A text's size, doubled, with the lowest bit telling whether it shares the line's end; one
// character below 0x8000, else two with the first one's top bit set.
constexpr std::uint32_t kWide = 0x8000;
constexpr std::uint32_t kMaxSize = (std::uint32_t(1) << 30) - 1;

void putSize(QString &buffer, std::uint32_t size, bool shared)
{
    const std::uint32_t v = size << 1 | std::uint32_t(shared);
    if (v < kWide) {
        buffer.append(QChar(char16_t(v)));
    } else {
        buffer.append(QChar(char16_t(kWide | v >> 16)));
        buffer.append(QChar(char16_t(v & 0xffff)));
    }
}

std::uint32_t takeSize(const QChar *&p, bool &shared)
{
    std::uint32_t v = p++->unicode();
    if (v & kWide)
        v = (v & ~kWide) << 16 | p++->unicode();
    shared = v & 1;
    return v >> 1;
}

} // namespace

void NoteTasks::Builder::pack(Record r, const Texts &texts)
{
    static_assert(sizeof(Record) == 12, "a task's record is kept small: there are many of them");
    static_assert(sizeof(Record) == kRecordChars * sizeof(QChar));
    const QStringView line = texts.of[lineText];
    bool stored[fieldCount] = {};
    bool shared[fieldCount] = {};
    qsizetype room = 0;
    for (int f = 0; f < fieldCount; ++f) {
        const QStringView s = texts.of[f];
        if (qsizetype(kMaxSize) < s.size())
            throw std::length_error("a task's text exceeds what its note's store can address");
        room += 2;
        // A text that ends the line (a title without tokens after it, mostly) shares the line's
        // characters and the '\0' after them.
        shared[f] = f > lineText && !s.isEmpty() && line.endsWith(s);
        stored[f] = !s.isEmpty() && !shared[f];
        if (stored[f])
            room += s.size() + 1;
    }
    if (m_text.size() + room > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        throw std::length_error("a note's task texts exceed what its store can address");
    r.at = std::uint32_t(m_text.size());
    for (int f = 0; f < fieldCount; ++f) {
        if (carries(r, f))
            putSize(m_text, std::uint32_t(texts.of[f].size()), shared[f]);
    }
    for (int f = 0; f < fieldCount; ++f) {
        if (stored[f]) {
            m_text.append(texts.of[f]);
            m_text.append(QChar(u'\0'));
        }
    }
    m_records.append(r);
}

void NoteTasks::Builder::add(const VaultTask &t)
{
    Record r;
    Texts texts;
    if (t.file != m_file) {
        r.present |= hasFile;
        texts.of[fileText] = t.file;
    }
    texts.of[lineText] = t.rawLine;
    texts.of[indentText] = t.indent;
    texts.of[titleText] = t.title;
    const std::pair<const std::optional<QString> *, std::uint8_t> optional[]
        = { { &t.date, hasDate }, { &t.start, hasStart }, { &t.end, hasEnd }, { &t.eventID, hasEventID } };
    int f = dateText;
    for (const auto &[value, bit] : optional) {
        if (value->has_value()) {
            r.present |= bit;
            texts.of[f] = **value;
        }
        ++f;
    }
    r.lineIndex = t.lineIndex;
    r.status = std::uint8_t(TaskStatus::Value(t.status));
    r.priority = std::uint8_t(TaskPriority::Value(t.priority));
    r.source = std::uint8_t(t.source);
    pack(r, texts);
}

void NoteTasks::Builder::add(QStringView line, int lineIndex, const TaskLineParts &parts)
{
    Record r;
    Texts texts;
    texts.of[lineText] = line;
    texts.of[indentText] = parts.indent;
    texts.of[titleText] = parts.title;
    const std::pair<QStringView, std::uint8_t> optional[] = { { parts.date, hasDate },
        { parts.start, hasStart }, { parts.end, hasEnd }, { parts.eventID, hasEventID } };
    int f = dateText;
    for (const auto &[value, bit] : optional) {
        if (!value.isEmpty()) {
            r.present |= bit;
            texts.of[f] = value;
        }
        ++f;
    }
    r.lineIndex = lineIndex;
    r.status = std::uint8_t(TaskStatus::Value(parts.status));
    r.priority = std::uint8_t(TaskPriority::Value(parts.priority));
    r.source = std::uint8_t(VaultTask::Source::line);
    pack(r, texts);
}

NoteTasks NoteTasks::Builder::take()
{
    NoteTasks out;
    if (!m_records.isEmpty()) {
        out.m_file = m_file;
        // Copied at their exact size; the builder's room stays for the next note.
        const qsizetype records = m_records.size() * kRecordChars;
        out.m_text = QString(records + m_text.size(), Qt::Uninitialized);
        char16_t *const into = reinterpret_cast<char16_t *>(out.m_text.data());
        std::memcpy(into, m_records.constData(), size_t(m_records.size()) * sizeof(Record));
        std::memcpy(into + records, m_text.constData(), size_t(m_text.size()) * sizeof(QChar));
        out.m_count = std::uint32_t(m_records.size());
    }
    start(QString());
    return out;
}

bool NoteTasks::carries(const Record &r, int field)
{
    // The bit a text needs to be there; the line, its indent and the title always are.
    static constexpr std::uint8_t needs[fieldCount]
        = { hasFile, 0, 0, 0, hasDate, hasStart, hasEnd, hasEventID };
    return !needs[field] || (r.present & needs[field]);
}

QString NoteTasks::text(std::uint32_t where, std::uint32_t size) const
{
    if (size == 0)
        return QString();
    // A copy of the buffer's data pointer holds one more reference to the buffer; narrowed to the
    // text it is a string of its own that keeps the buffer alive. A change to it copies it first,
    // as any shared string does.
    QString::DataPointer slice = m_text.data_ptr();
    slice.setBegin(slice.data() + m_count * kRecordChars + where);
    slice.size = size;
    return QString(std::move(slice));
}

NoteTasks::Record NoteTasks::record(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size());
    Record r;
    std::memcpy(static_cast<void *>(&r),
        reinterpret_cast<const char16_t *>(m_text.constData()) + i * kRecordChars, sizeof r);
    return r;
}

VaultTask NoteTasks::at(qsizetype i) const
{
    const Record r = record(i);
    std::uint32_t size[fieldCount] = {};
    bool shared[fieldCount] = {};
    const QChar *const begin = m_text.constData() + m_count * kRecordChars;
    const QChar *p = begin + r.at;
    for (int f = 0; f < fieldCount; ++f) {
        if (carries(r, f))
            size[f] = takeSize(p, shared[f]);
    }
    std::uint32_t next = std::uint32_t(p - begin);
    std::uint32_t where[fieldCount] = {};
    for (int f = 0; f < fieldCount; ++f) {
        if (shared[f]) {
            where[f] = where[lineText] + size[lineText] - size[f];
        } else if (size[f]) {
            where[f] = next;
            next += size[f] + 1;
        }
    }
    auto textOf = [&](int f) { return text(where[f], size[f]); };

    VaultTask t;
    t.file = (r.present & hasFile) ? textOf(fileText) : m_file;
    t.lineIndex = r.lineIndex;
    t.rawLine = textOf(lineText);
    t.indent = textOf(indentText);
    t.status = TaskStatus(TaskStatus::Value(r.status));
    t.priority = TaskPriority(TaskPriority::Value(r.priority));
    t.title = textOf(titleText);
    if (r.present & hasDate)
        t.date = textOf(dateText);
    if (r.present & hasStart)
        t.start = textOf(startText);
    if (r.present & hasEnd)
        t.end = textOf(endText);
    if (r.present & hasEventID)
        t.eventID = textOf(eventText);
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
    return m_count == other.m_count && m_text == other.m_text && (m_count == 0 || m_file == other.m_file);
}

} // namespace mirvo

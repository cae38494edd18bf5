/*
 * Packs the tasks of one note into a single shared block and reads them back, by field or as whole
 * values. Packing runs start(), then add() once per task, then take(): both forms of add() gather
 * views of the task's texts for pack(), which appends a record to one buffer and a block of
 * numbers and source characters to another, and take() joins the two. Reading goes the other way:
 * record() copies out the record, places() reads its numbers, and decoded() widens a source that
 * is not ASCII. pack() and places() must keep the same order of numbers, and carries() tells both
 * which are there.
 */
#include "core/tasks/NoteTasks.h"

#include "core/tasks/SortPack.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace mirvo {

// The first task's file becomes the note's path; a task from another file keeps its own path among
// its texts. An empty list leaves no store at all, which is what isEmpty() tests.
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
    m_blocks.resize(0);
    // Emptied together with the blocks, because each record's `at` is an offset into them.
    m_records.resize(0);
}

namespace {

// Places, sizes and offsets are stored in 32 bits, so lengths are checked against this before a
// narrowed value is stored.
constexpr qsizetype kMaxSize = std::numeric_limits<std::uint32_t>::max();

// Seven bits a byte, the lowest first; the top bit tells that another byte follows. A line's places
// and sizes mostly fit in one byte each. Returns the end of what was written.
char *putNumber(char *out, std::uint32_t v)
{
    // 300 is 0x12C: the low seven bits, 0x2C, go out first as 0xAC with the top bit set, then 300
    // >> 7 = 2 as 0x02. A full 32-bit value takes five bytes.
    while (v >= 0x80) {
        *out++ = char((v & 0x7f) | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

// Leaves `p` just past the number, so that calls in a row read numbers in a row. `p` must stand at
// the start of a number written by putNumber(), since only a byte with its top bit clear ends the
// loop. 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
std::uint32_t takeNumber(const uchar *&p)
{
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uchar b = *p++;
        v |= std::uint32_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}

bool inside(QStringView part, QStringView whole)
{
    // The two views may belong to unrelated strings; std::less_equal orders such pointers
    // consistently, which the plain operator does not promise.
    const std::less_equal<const QChar *> atMost;
    return atMost(whole.data(), part.data())
        && atMost(part.data() + part.size(), whole.data() + whole.size());
}

// Ordered from the narrowest to the widest, since pack() takes the largest form among the pieces
// with std::max.
enum class Form { ascii, utf8, utf16 };

Form formOf(QStringView s)
{
    Form form = Form::ascii;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80)
            continue;
        form = Form::utf8;
        // The low half of a pair is skipped with its high half; looked at alone it would count as
        // unpaired and force UTF-16. An unpaired one settles the answer at once, as no form is
        // wider.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return Form::utf16;
    }
    return form;
}

} // namespace

// The bits for the optional texts must be set in `r` beforehand, since they decide which texts are
// stored; the bits for the source's form are set here. The record and its block are appended last,
// after the checks that throw.
void NoteTasks::Builder::pack(Record r, const Texts &texts)
{
    // take() and record() copy records as raw bytes, kRecordBytes apart, so the size has to match
    // exactly.
    static_assert(sizeof(Record) == kRecordBytes, "a task's record is kept small: there are many of them");
    // A task's numbers at their longest: a place and a size per text, and the source's size, five
    // bytes each.
    constexpr int kMaxNumberBytes = 5 * (2 * fieldCount + 1);
    const QStringView line = texts.of[lineText];
    // Every text the line holds is a place in it; the others follow the line in the source. A text
    // of the line that the grammar handed over as a view of it is not searched for.
    std::uint32_t place[fieldCount] = {};
    QVarLengthArray<QStringView, fieldCount> source { line };
    // Length of the source so far, and so the place of the next text appended to it. With the line
    // "- [ ] Buy milk" (14 units) the title lies at 6, while a path "a.md" not found in the line
    // gets place 14 and `units` becomes 18.
    qsizetype units = line.size();
    for (int f = 0; f < fieldCount; ++f) {
        const QStringView s = texts.of[f];
        if (kMaxSize < s.size())
            throw std::length_error("a task's text exceeds what its note's store can address");
        if (f == lineText || s.isEmpty() || !carries(r, f))
            continue;
        // A search gives the first occurrence, which may differ from where a view points but reads
        // back as the same text.
        qsizetype at = inside(s, line) ? s.data() - line.data() : line.indexOf(s);
        if (at < 0) {
            at = units;
            units += s.size();
            source.append(s);
        }
        // A place too large for 32 bits may be cut here, but then `units` is too large as well and
        // the check after the loop throws before it is stored.
        place[f] = std::uint32_t(at);
    }
    if (kMaxSize < units)
        throw std::length_error("a task's texts exceed what its note's store can address");

    // One form serves the whole source: a single accented letter in any piece makes all of it
    // UTF-8.
    Form form = Form::ascii;
    for (const QStringView s : source)
        form = std::max(form, formOf(s));
    m_source.resize(0);
    switch (form) {
    case Form::ascii:
        r.present &= ~(inUtf8 | inUtf16);
        // One byte per character, so a place in UTF-16 units is also a byte offset and the text
        // can be read without decoding.
        for (const QStringView s : source) {
            const qsizetype from = m_source.size();
            m_source.resize(from + s.size());
            char *const into = m_source.data() + from;
            for (qsizetype i = 0; i < s.size(); ++i)
                into[i] = char(s[i].unicode());
        }
        break;
    case Form::utf8: {
        r.present = (r.present & ~inUtf16) | inUtf8;
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        for (const QStringView s : source) {
            const qsizetype from = m_source.size();
            // requiredSpace() is an upper bound; the buffer is cut back to what the encoder really
            // wrote.
            m_source.resize(from + encoder.requiredSpace(s.size()));
            char *const end = encoder.appendToBuffer(m_source.data() + from, s);
            m_source.resize(end - m_source.constData());
        }
        break;
    }
    case Form::utf16:
        r.present = (r.present & ~inUtf8) | inUtf16;
        for (const QStringView s : source)
            m_source.append(reinterpret_cast<const char *>(s.utf16()), s.size() * qsizetype(sizeof(QChar)));
        break;
    }
    // Checked with the numbers at their longest, 5 * (2 * 8 + 1) = 85 bytes, because their real
    // length is not known yet.
    if (m_blocks.size() + m_source.size() + kMaxNumberBytes > qsizetype(kMaxSize))
        throw std::length_error("a note's task texts exceed what its store can address");

    // Counted from the start of the blocks, not of the store: how many records will precede them
    // is known only in take().
    r.at = std::uint32_t(m_blocks.size());
    char numbers[kMaxNumberBytes];
    char *end = numbers;
    // For "- [ ] Buy milk" with no indent and no optional texts the numbers are 14 (line size), 0
    // 0 (indent), 6 8 (title) and 14 (source bytes): six bytes, then the 14 of the source. The
    // line's place is left out, being 0 for every task.
    for (int f = 0; f < fieldCount; ++f) {
        if (!carries(r, f))
            continue;
        if (f != lineText)
            end = putNumber(end, place[f]);
        end = putNumber(end, std::uint32_t(texts.of[f].size()));
    }
    end = putNumber(end, std::uint32_t(m_source.size()));
    m_blocks.append(numbers, end - numbers);
    m_blocks.append(m_source);
    m_records.append(r);
}

void NoteTasks::Builder::add(const VaultTask &t)
{
    Record r;
    Texts texts;
    if (t.file != m_file) {
        r.present |= withFile;
        texts.of[fileText] = t.file;
    }
    texts.of[lineText] = t.rawLine;
    texts.of[indentText] = t.indent;
    texts.of[titleText] = t.title;
    const std::pair<const std::optional<QString> *, std::uint8_t> optional[] = { { &t.date, withDate },
        { &t.start, withStart }, { &t.end, withEnd }, { &t.eventID, withEventID } };
    // Walks the fields in step with the array above, whose order must therefore follow Field from
    // dateText on.
    int f = dateText;
    for (const auto &[value, bit] : optional) {
        // A value that is present but empty still sets its bit, so it reads back as an empty
        // string and not as absent.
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

// The task belongs to the file given to start(), so no path is stored with it. The views need to
// last only for this call, as pack() copies their characters.
void NoteTasks::Builder::add(QStringView line, int lineIndex, const TaskLineParts &parts)
{
    Record r;
    Texts texts;
    texts.of[lineText] = line;
    texts.of[indentText] = parts.indent;
    texts.of[titleText] = parts.title;
    const std::pair<QStringView, std::uint8_t> optional[] = { { parts.date, withDate },
        { parts.start, withStart }, { parts.end, withEnd }, { parts.eventID, withEventID } };
    int f = dateText;
    for (const auto &[value, bit] : optional) {
        // Unlike in the other add(), an empty text here means that the task lacks the part.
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
        const qsizetype records = m_records.size() * kRecordBytes;
        const qsizetype bytes = records + m_blocks.size();
        if (bytes > kMaxSize)
            throw std::length_error("a note's tasks exceed what its store can address");
        // The header's count also locates the blocks, which begin count * 12 bytes into the room.
        // One task with a 20-byte block makes a store of 32 bytes.
        out.m_store = SharedBlock<Sizes>::make(
            size_t(bytes), Sizes { std::uint32_t(m_records.size()), std::uint32_t(bytes) });
        char *const into = out.m_store.room<char>();
        std::memcpy(into, m_records.constData(), size_t(records));
        std::memcpy(into + records, m_blocks.constData(), size_t(m_blocks.size()));
    }
    // Also lets go of the note's path, so an idle builder does not hold on to it.
    start(QString());
    return out;
}

bool NoteTasks::carries(const Record &r, int field)
{
    // The bit a text needs to be there; the line, its indent and the title always are.
    static constexpr std::uint8_t needs[fieldCount]
        = { withFile, 0, 0, 0, withDate, withStart, withEnd, withEventID };
    return !needs[field] || (r.present & needs[field]);
}

// `i` must be in range; the assertion checks it only in builds that keep assertions.
NoteTasks::Record NoteTasks::record(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size());
    Record r;
    std::memcpy(static_cast<void *>(&r), data() + i * kRecordBytes, sizeof r);
    return r;
}

// Reads the numbers in the order pack() wrote them. Texts the record does not carry keep place and
// size 0, and after the last number `p` stands at the first byte of the source.
NoteTasks::Places NoteTasks::places(const Record &r) const
{
    Places out;
    const uchar *p = reinterpret_cast<const uchar *>(data()) + size() * kRecordBytes + r.at;
    for (int f = 0; f < fieldCount; ++f) {
        if (!carries(r, f))
            continue;
        if (f != lineText)
            out.place[f] = takeNumber(p);
        out.size[f] = takeNumber(p);
    }
    out.bytes = takeNumber(p);
    out.source = p;
    return out;
}

namespace {

using Wide = QVarLengthArray<char16_t, 256>;

// The source as characters, for the forms that are not ASCII; empty for ASCII, which is read in
// place.
const char16_t *decoded(bool utf8, bool utf16, const uchar *p, std::uint32_t bytes, Wide &room)
{
    if (utf8) {
        // Enough room, because UTF-8 never yields more UTF-16 units than it has bytes: one to
        // three bytes give one unit, four give two.
        room.resize(bytes);
        // By default the decoder drops a leading U+FEFF; that would shift every place in the
        // source by one, so it is kept as a character.
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar *const end = decoder.appendToBuffer(
            reinterpret_cast<QChar *>(room.data()), QByteArrayView(reinterpret_cast<const char *>(p), bytes));
        room.resize(end - reinterpret_cast<QChar *>(room.data()));
        return room.constData();
    }
    if (utf16) {
        room.resize(bytes / 2);
        std::memcpy(room.data(), p, bytes);
        return room.constData();
    }
    return nullptr;
}

} // namespace

// The view given to `fn` may lie in `room`, which ends with this call, so `fn` must return a value
// and not the view. It is compiled for both kinds of view and has to return the same type for
// each.
template<typename Fn> auto NoteTasks::withText(const Record &r, int field, Fn &&fn) const
{
    const Places at = places(r);
    Wide room;
    if (const char16_t *wide = decoded(r.present & inUtf8, r.present & inUtf16, at.source, at.bytes, room))
        return fn(QStringView(wide + at.place[field], at.size[field]));
    return fn(QLatin1StringView(reinterpret_cast<const char *>(at.source) + at.place[field], at.size[field]));
}

namespace {
// A text as a string of its own.
const auto toString = [](auto text) {
    QString s;
    s.append(text);
    return s;
};
} // namespace

TaskStatus NoteTasks::status(qsizetype i) const
{
    return TaskStatus(TaskStatus::Value(record(i).status));
}

VaultTask::Source NoteTasks::source(qsizetype i) const
{
    return VaultTask::Source(record(i).source);
}

QString NoteTasks::file(qsizetype i) const
{
    const Record r = record(i);
    // The usual case hands out the shared path without reading the block.
    return (r.present & withFile) ? withText(r, fileText, toString) : m_file;
}

QString NoteTasks::title(qsizetype i) const
{
    return withText(record(i), titleText, toString);
}

bool NoteTasks::titleStartsWith(qsizetype i, QLatin1StringView prefix) const
{
    return withText(record(i), titleText, [prefix](auto title) { return title.startsWith(prefix); });
}

bool NoteTasks::hasDate(qsizetype i) const
{
    return record(i).present & withDate;
}

int NoteTasks::compareDate(qsizetype i, QStringView day) const
{
    const Record r = record(i);
    Q_ASSERT(r.present & withDate);
    return withText(r, dateText, [day](auto date) { return date.compare(day); });
}

std::optional<std::uint64_t> NoteTasks::packedDate(qsizetype i, std::uint64_t absent) const
{
    const Record r = record(i);
    if (!(r.present & withDate))
        return absent;
    return withText(r, dateText, [](auto date) { return SortPack::pack(date); });
}

// "09:30" packs to the codes 2, 11, 12, 5, 2 and five zeros, 0x2BC5200000. A caller can tell a
// missing start, which gives `absent`, from one that cannot be packed, which gives no value.
std::optional<std::uint64_t> NoteTasks::packedStart(qsizetype i, std::uint64_t absent) const
{
    const Record r = record(i);
    if (!(r.present & withStart))
        return absent;
    return withText(r, startText, [](auto start) { return SortPack::pack(start); });
}

bool NoteTasks::hasEventID(qsizetype i) const
{
    return record(i).present & withEventID;
}

std::optional<QString> NoteTasks::eventID(qsizetype i) const
{
    const Record r = record(i);
    if (!(r.present & withEventID))
        return std::nullopt;
    return withText(r, eventText, toString);
}

// Reads the numbers and decodes the source once for all texts, where the single-field readers do
// so on each call.
VaultTask NoteTasks::at(qsizetype i) const
{
    const Record r = record(i);
    const Places at = places(r);
    const std::uint32_t *const place = at.place;
    const std::uint32_t *const size = at.size;
    const uchar *const p = at.source;
    Wide room;
    const char16_t *const wide = decoded(r.present & inUtf8, r.present & inUtf16, p, at.bytes, room);

    // Every text of the task in one block of its own, each followed by a '\0' as a QString's
    // characters are; the task's strings are slices of it.
    qsizetype total = 0;
    // An empty text takes no room, not even a terminator. "- [ ] Buy milk" with its title needs 15
    // + 9 = 24 units. The loop that fills the block must skip the same texts, or it would not end
    // exactly at `total`.
    for (int f = 0; f < fieldCount; ++f)
        total += size[f] ? size[f] + 1 : 0;
    QString block(total, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(block.data());
    std::uint32_t where[fieldCount] = {};
    for (int f = 0; f < fieldCount; ++f) {
        if (!size[f])
            continue;
        where[f] = std::uint32_t(out - reinterpret_cast<const char16_t *>(block.constData()));
        if (wide) {
            std::memcpy(out, wide + place[f], size[f] * sizeof(char16_t));
        } else {
            // ASCII bytes are widened one by one; each is its own UTF-16 unit.
            for (std::uint32_t k = 0; k < size[f]; ++k)
                out[k] = p[place[f] + k];
        }
        out += size[f];
        *out++ = 0;
    }
    auto textOf = [&](int f) {
        if (!size[f])
            return QString();
        // A copy of the block's data pointer holds one more reference to it; narrowed to the text
        // it is a string of its own that keeps the block alive. A change to it copies it first,
        // as any shared string does.
        QString::DataPointer slice = block.data_ptr();
        slice.setBegin(slice.data() + where[f]);
        slice.size = size[f];
        return QString(std::move(slice));
    };

    VaultTask t;
    t.file = (r.present & withFile) ? textOf(fileText) : m_file;
    t.lineIndex = r.lineIndex;
    t.rawLine = textOf(lineText);
    t.indent = textOf(indentText);
    t.status = TaskStatus(TaskStatus::Value(r.status));
    t.priority = TaskPriority(TaskPriority::Value(r.priority));
    t.title = textOf(titleText);
    // The bit decides, not the size, so a date stored as empty comes back as an empty value rather
    // than none.
    if (r.present & withDate)
        t.date = textOf(dateText);
    if (r.present & withStart)
        t.start = textOf(startText);
    if (r.present & withEnd)
        t.end = textOf(endText);
    if (r.present & withEventID)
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

// Adds after whatever `out` already holds, in the stored order.
void NoteTasks::appendTo(QList<VaultTask> &out) const
{
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
}

bool NoteTasks::operator==(const NoteTasks &other) const
{
    if (size() != other.size())
        return false;
    // Without tasks there is no store, and the comparison below would read through a null pointer.
    if (isEmpty())
        return true;
    // The byte counts are compared first so that memcmp stays within both stores. The record has
    // no padding, so equal records have equal bytes.
    if (m_file == other.m_file && m_store->bytes == other.m_store->bytes
        && std::memcmp(data(), other.data(), m_store->bytes) == 0)
        return true;
    // Different bytes do not prove different tasks: where a date stands twice in a line, one store
    // may point at the second and the other, having searched, at the first. The tasks are then
    // built and compared as values.
    for (qsizetype i = 0; i < size(); ++i) {
        if (!(at(i) == other.at(i)))
            return false;
    }
    return true;
}

} // namespace mirvo

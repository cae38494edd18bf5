#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPVault.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace mirvo;

namespace {

struct TaskRow
{
    const char *name;
    friend void PrintTo(const TaskRow &row, std::ostream *os) { *os << row.name; }
    VaultTask task;
    QString note;
};

VaultTask task(const QString &title)
{
    VaultTask t;
    t.file = QStringLiteral("/v/Projekte/Plan.md");
    t.lineIndex = 6;
    t.title = title;
    return t;
}

VaultTask with(VaultTask t, void (*change)(VaultTask &))
{
    change(t);
    return t;
}

} // namespace

class WrittenTask : public testing::TestWithParam<TaskRow>
{
};

// A list of several task objects, so that separators and indentation between them count too.
TEST_P(WrittenTask, IsByteForByteTheDescribedValue)
{
    const MCPVault vault { QStringLiteral("Privat \"P\""), QStringLiteral("/v") };
    const TaskRow &row = GetParam();
    for (const int indent : { 2, -1 }) {
        JSONValue::Array described;
        QByteArray streamed;
        JSONStreamWriter out(indent, streamed);
        out.beginObject();
        out.key(QLatin1StringView("empty"));
        out.beginArray();
        out.endArray();
        out.key(QLatin1StringView("tasks"));
        out.beginArray();
        for (int i = 0; i < 2; ++i) {
            described.append(describe(row.task, vault, row.note));
            writeTask(out, row.task, TaskObjectTexts(vault), JSONStreamWriter::jsonString(row.note));
        }
        out.endArray();
        out.endObject();
        out.finish();

        const JSONValue expected(JSONValue::Object {
            { QStringLiteral("empty"), JSONValue::Array {} }, { QStringLiteral("tasks"), described } });
        const QByteArray written = indent < 0 ? *expected.compact() : expected.prettyPrinted().toUtf8();
        EXPECT_EQ(streamed, written) << "indent " << indent;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WrittenTask,
    testing::Values(TaskRow { "plainLine", task(QStringLiteral("Milch kaufen")), QStringLiteral("Plan.md") },
        TaskRow { "everyTime",
            with(task(QStringLiteral("Termin")),
                [](VaultTask &v) {
                    v.date = QStringLiteral("2026-03-01");
                    v.start = QStringLiteral("9:00");
                    v.end = QStringLiteral("10:30");
                    v.eventID = QStringLiteral("E1");
                    v.status = TaskStatus::done;
                    v.priority = TaskPriority::highest;
                }),
            QStringLiteral("Projekte/Plan.md") },
        TaskRow { "taskNote",
            with(task(QStringLiteral("Notiz")),
                [](VaultTask &v) {
                    v.source = VaultTask::Source::frontmatter;
                    v.lineIndex = -1;
                    v.date = QStringLiteral("2026-01-02");
                }),
            QStringLiteral("Aufgaben/Notiz.md") },
        TaskRow { "textsToEscape",
            task(QStringLiteral("„Zitat\" \\ Tab\t Glocke\a Emoji \U0001F600 Schräg/Strich")),
            QStringLiteral("Ordner \"A\"/Ä\nB.md") },
        TaskRow { "loneSurrogate",
            task(QStringLiteral("vorher ") + QChar(0xD800) + QStringLiteral(" nachher")),
            QStringLiteral("x.md") }));

TEST(JSONStreamWriter, NumbersAtTheEndsOfTheRange)
{
    for (const qint64 n : { qint64(0), qint64(-1), qint64(42), std::numeric_limits<qint64>::min(),
             std::numeric_limits<qint64>::max() }) {
        QByteArray streamed;
        JSONStreamWriter(-1, streamed).integer(n); // the writer's end cuts the spare room
        EXPECT_EQ(streamed, *JSONValue(n).compact());
    }
}

namespace {

// Tasks whose objects differ in every way a task object can: times, kinds, and titles with
// quotes, backslashes, control characters, non-ASCII characters and a lone surrogate.
std::vector<VaultTask> variedTasks(qsizetype count)
{
    const QString titles[] = { QStringLiteral("Milch kaufen"), QStringLiteral("„Zitat\" mit \\ Strich"),
        QStringLiteral("Tab\t Glocke\a Ende\x1f"), QStringLiteral("Grüße \U0001F600 ß"),
        QStringLiteral("vorher ") + QChar(0xDC00) + QStringLiteral(" nachher") };
    std::vector<VaultTask> tasks;
    for (qsizetype i = 0; i < count; ++i) {
        VaultTask t = task(titles[i % std::size(titles)] + QString::number(i));
        t.lineIndex = int(i);
        if (i % 3 != 0)
            t.date = QStringLiteral("2026-07-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        if (i % 4 == 1) {
            t.start = QStringLiteral("9:15");
            t.end = QStringLiteral("10:00");
        }
        if (i % 7 == 2)
            t.source = VaultTask::Source::frontmatter;
        tasks.push_back(t);
    }
    return tasks;
}

// One element after the other into the array under "tasks", after `before` elements already in it.
QByteArray writtenInPieces(const std::vector<VaultTask> &tasks, int indent, int before, qsizetype pieces)
{
    const MCPVault vault { QStringLiteral("Privat"), QStringLiteral("/v") };
    const TaskObjectTexts texts(vault);
    const QByteArray note = JSONStreamWriter::jsonString(QStringLiteral("Projekte/Plan.md"));
    QByteArray text;
    JSONStreamWriter out(indent, text);
    out.beginObject();
    out.key(QLatin1StringView("tasks"));
    out.beginArray();
    for (int i = 0; i < before; ++i)
        out.integer(i);
    out.elements(
        qsizetype(tasks.size()), pieces, [&](JSONStreamWriter &piece, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                writeTask(piece, tasks[size_t(i)], texts, note);
        });
    out.endArray();
    out.key(QLatin1StringView("z"));
    out.null();
    out.endObject();
    out.finish();
    return text;
}

} // namespace

// Written in pieces by several threads, a run of elements is byte for byte what one writer gives,
// for runs shorter than the pieces, runs not divisible by them, after elements already written
// and in both forms.
TEST(JSONStreamWriter, ElementsWrittenInPiecesAreTheSameText)
{
    for (const qsizetype count : { 0, 1, 2, 7, 8, 9, 63, 1001 }) {
        const std::vector<VaultTask> tasks = variedTasks(count);
        for (const int indent : { 2, -1 }) {
            for (const int before : { 0, 2 }) {
                const QByteArray inOne = writtenInPieces(tasks, indent, before, 1);
                for (const qsizetype pieces : { 2, 3, 8, 9 })
                    EXPECT_EQ(writtenInPieces(tasks, indent, before, pieces), inOne)
                        << count << " elements in " << pieces << " pieces, indent " << indent << ", "
                        << before << " before";
            }
        }
    }
}

namespace {

// The same text as writtenInPieces(), the elements written later in blocks as a stream hands them
// on.
QByteArray writtenAsStream(
    const std::vector<VaultTask> &tasks, int indent, int before, qsizetype perBlock, qsizetype threads)
{
    const MCPVault vault { QStringLiteral("Privat"), QStringLiteral("/v") };
    const TaskObjectTexts texts(vault);
    const QByteArray note = JSONStreamWriter::jsonString(QStringLiteral("Projekte/Plan.md"));
    const auto count = qsizetype(tasks.size());
    QByteArray head;
    JSONStreamWriter out(indent, head);
    out.beginObject();
    out.key(QLatin1StringView("tasks"));
    out.beginArray();
    for (int i = 0; i < before; ++i)
        out.integer(i);
    out.finish();
    const JSONStreamWriter::Place place = out.placeOf(count);
    // What follows the elements is written before them, as a reply does before its first byte goes
    // out.
    const qsizetype headSize = head.size();
    out.endArray();
    out.key(QLatin1StringView("z"));
    out.null();
    out.endObject();
    out.finish();
    const QByteArray tail = head.sliced(headSize);
    head.truncate(headSize);

    QByteArray text = head;
    EXPECT_TRUE(JSONStreamWriter::streamElements(
        place, count, perBlock, threads, 64,
        [&](JSONStreamWriter &piece, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                writeTask(piece, tasks[size_t(i)], texts, note);
        },
        [&](QByteArrayView block) {
            text += block;
            return true;
        }));
    return text + tail;
}

} // namespace

// Streamed in blocks, a run of elements is byte for byte what one writer gives: blocks of one
// element, blocks that do not divide the run, a single block, by one thread or several.
TEST(JSONStreamWriter, ElementsStreamedInBlocksAreTheSameText)
{
    for (const qsizetype count : { 0, 1, 2, 9, 100 }) {
        const std::vector<VaultTask> tasks = variedTasks(count);
        for (const int indent : { 2, -1 }) {
            for (const int before : { 0, 2 }) {
                const QByteArray inOne = writtenInPieces(tasks, indent, before, 1);
                for (const qsizetype perBlock : { 1, 7, 1000 }) {
                    for (const qsizetype threads : { 1, 4 })
                        EXPECT_EQ(writtenAsStream(tasks, indent, before, perBlock, threads), inOne)
                            << count << " elements in blocks of " << perBlock << " by " << threads
                            << " threads, indent " << indent << ", " << before << " before";
                }
            }
        }
    }
}

// The single-piece writer is checked against the described values, so the pieces are too.
TEST(JSONStreamWriter, ElementsInOnePieceAreTheDescribedValues)
{
    const std::vector<VaultTask> tasks = variedTasks(12);
    const MCPVault vault { QStringLiteral("Privat"), QStringLiteral("/v") };
    JSONValue::Array described { 0, 1 };
    for (const VaultTask &t : tasks)
        described.append(describe(t, vault, QStringLiteral("Projekte/Plan.md")));
    const JSONValue expected(
        JSONValue::Object { { QStringLiteral("tasks"), described }, { QStringLiteral("z"), JSONValue() } });
    EXPECT_EQ(writtenInPieces(tasks, 2, 2, 1), expected.prettyPrinted().toUtf8());
    EXPECT_EQ(writtenInPieces(tasks, -1, 2, 1), *expected.compact());
}

namespace {

// The escaping rules applied one byte at a time.
QByteArray escapedByteByByte(QByteArrayView utf8)
{
    QByteArray out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + '"';
}

} // namespace

// Large texts are escaped in pieces by several threads; wherever the cuts fall (inside a
// character of several bytes, between a backslash and what follows) the text is the same as
// escaping byte by byte, behind what the buffer already held.
TEST(JSONStreamWriter, LargeTextsEscapeAsByteByByte)
{
    const QByteArray mixed = QStringLiteral("ab \"q\" \\ \n\t\r\b\f\x01\x1f\x7f ä € \U0001F600 /x").toUtf8();
    for (const qsizetype size :
        { qsizetype(256 * 1024 + 1), qsizetype(1024 * 1024 + 7), qsizetype(3'000'001) }) {
        QByteArray text;
        text.reserve(size);
        // Each copy starts a little further in, so that the pieces' cuts meet every kind of byte.
        for (qsizetype i = 0; text.size() < size; ++i)
            text += mixed.sliced(i % mixed.size());
        text.truncate(size);
        for (const QByteArray &source : { text, QByteArray(size, '\x02'), QByteArray(size, 'x') }) {
            QByteArray out = "{\"text\":";
            JSONStreamWriter::appendEscaped(source, out);
            EXPECT_EQ(out, "{\"text\":" + escapedByteByByte(source)) << size;
        }
    }
}

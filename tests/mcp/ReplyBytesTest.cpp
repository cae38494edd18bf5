// The bytes of replies pinned: how texts are escaped, and the whole reply line of tasks_list for a
// small vault, as assistants have been reading them.
#include "VaultFixture.h"
#include "core/i18n/Localization.h"
#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPSession.h"
#include "mcp/MCPStdio.h"
#include "mcp/tools/TasksListTool.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

QString fromUnits(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(std::data(units)), qsizetype(units.size()));
}

} // namespace

struct EscapeRow
{
    const char *name;
    friend void PrintTo(const EscapeRow &row, std::ostream *os) { *os << row.name; }
    QString text;
    QByteArray written; // as a JSON string
};

class EscapedText : public testing::TestWithParam<EscapeRow>
{
};

// A value, a key and a text kept for writing many times all give the same string; the UTF-8 of
// a text without lone surrogates escapes to it as well, alone and inside a larger text.
TEST_P(EscapedText, IsTheJSONStringAsWritten)
{
    const EscapeRow &row = GetParam();
    QByteArray value;
    {
        JSONStreamWriter out(2, value);
        out.beginArray();
        out.string(row.text);
        out.endArray();
    }
    EXPECT_EQ(value, "[\n  " + row.written + "\n]");

    QByteArray member;
    {
        JSONStreamWriter out(-1, member);
        out.beginObject();
        out.key(row.text);
        out.null();
        out.endObject();
    }
    EXPECT_EQ(member, '{' + row.written + ":null}");
    EXPECT_EQ(JSONStreamWriter::jsonString(row.text), row.written);

    if (std::none_of(row.text.cbegin(), row.text.cend(), [](QChar c) { return c.isSurrogate(); })) {
        QByteArray escaped = "x";
        JSONStreamWriter::appendEscaped(row.text.toUtf8(), escaped);
        EXPECT_EQ(escaped, 'x' + row.written);
    }
}

namespace {

// A value that uses every kind of piece the writer has, in `form`: keys of each kind, strings,
// numbers, kept strings, elements written in pieces, and nesting deep enough for long indentation.
QByteArray everyPiece(const QString &text, int indent, JSONStreamWriter::Form form)
{
    QByteArray written;
    JSONStreamWriter out(indent, written, form);
    out.beginObject();
    out.key(QLatin1StringView("deep"));
    for (int depth = 0; depth < 140; ++depth)
        out.beginArray();
    out.string(text);
    for (int depth = 0; depth < 140; ++depth)
        out.endArray();
    out.key(QLatin1StringView("empty"));
    out.beginObject();
    out.endObject();
    out.key(QLatin1StringView("pieces"));
    out.beginArray();
    out.elements(9, 4, [&](JSONStreamWriter &piece, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            piece.beginObject();
            piece.key(QLatin1StringView("n"));
            piece.integer(-i);
            piece.key(QLatin1StringView("text"));
            piece.raw(JSONStreamWriter::jsonString(text, form));
            piece.endObject();
        }
    });
    out.endArray();
    out.key(text);
    out.boolean(true);
    out.utf8Key(text.toUtf8() + "~");
    out.null();
    out.endObject();
    out.finish();
    return written;
}

} // namespace

// A text written as the content of a string is, byte for byte, the text written and then escaped.
TEST_P(EscapedText, WrittenAsStringContentIsTheTextEscaped)
{
    for (const int indent : { 2, -1 }) {
        const QByteArray text = everyPiece(GetParam().text, indent, JSONStreamWriter::Form::text);
        QByteArray escaped;
        JSONStreamWriter::appendEscaped(text, escaped);
        EXPECT_EQ(
            '"' + everyPiece(GetParam().text, indent, JSONStreamWriter::Form::stringContent) + '"', escaped)
            << indent;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EscapedText,
    testing::Values(EscapeRow { "empty", QString(), R"("")" },
        EscapeRow { "plain", QStringLiteral("Einkaufen gehen"), R"("Einkaufen gehen")" },
        EscapeRow { "slashStaysAsItIs", QStringLiteral("a/b</script>"), R"("a/b</script>")" },
        EscapeRow { "quotes", QStringLiteral("sag \"hallo\""), R"("sag \"hallo\"")" },
        EscapeRow { "backslashes", QStringLiteral("C:\\Temp\\\\x\\"), R"("C:\\Temp\\\\x\\")" },
        EscapeRow { "shortEscapes", QStringLiteral("\b\f\n\r\t"), R"("\b\f\n\r\t")" },
        EscapeRow {
            "otherControls", fromUnits({ 0, 1, 0x0b, 0x1f, u'a' }), R"("\u0000\u0001\u000b\u001fa")" },
        EscapeRow { "deleteIsNoControl", QStringLiteral("a\x7f"), "\"a\x7f\"" },
        EscapeRow { "latinAndEuro", QStringLiteral("Grüße „€“"),
            "\"Gr\xc3\xbc\xc3\x9f"
            "e \xe2\x80\x9e\xe2\x82\xac\xe2\x80\x9c\"" },
        EscapeRow { "beyondTheBasicPlane", QStringLiteral("\U0001F600!"), "\"\xf0\x9f\x98\x80!\"" },
        EscapeRow { "nonAsciiWithEscapes", QStringLiteral("ä\"\n\U0001F600\\"),
            "\"\xc3\xa4\\\"\\n\xf0\x9f\x98\x80\\\\\"" },
        EscapeRow { "loneHighSurrogate", fromUnits({ u'a', 0xD83D, u'b' }),
            "\"a\xef\xbf\xbd"
            "b\"" },
        EscapeRow { "loneLowSurrogate", fromUnits({ 0xDE00, u'"' }), "\"\xef\xbf\xbd\\\"\"" },
        EscapeRow { "swappedPair", fromUnits({ 0xDE00, 0xD83D }), "\"\xef\xbf\xbd\xef\xbf\xbd\"" },
        EscapeRow { "highSurrogateAtTheEnd", fromUnits({ u'\t', 0xD83D }), "\"\\t\xef\xbf\xbd\"" }),
    [](const auto &row) { return std::string(row.param.name); });

namespace {

// A file of tests/data: below the source folder ctest names, else beside the build folder the test
// binary runs from (build*/tests/<binary>).
QByteArray testData(const QString &relative)
{
    QString base = qEnvironmentVariable("MIRVO_TEST_SOURCE_DIR");
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    QFile file(base + QStringLiteral("/tests/data/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

} // namespace

// Two vaults on the fixed day 2026-07-13, with titles, note names and a vault name that need
// escaping in the text and again in the reply line.
TEST(TasksListReplyLine, IsByteForByteAsPinned)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    VaultFixture f;
    f.write(QStringLiteral("A/Heute.md"),
        "# Heute\n"
        "- [ ] Später >2026-07-20\n"
        "- [ ] Mit Zeit >2026-07-13 15:30-16:00 !hoch\n"
        "- [ ] Sag \"hallo\" \\ zu C:\\Temp >2026-07-13\n"
        "- [x] Erledigt >2026-07-10\n"
        "- [/] Alt \xf0\x9f\x98\x80 >2026-07-01\n"
        "- [-] Abgesagt\n"
        "- [ ] Tab\there\x01 ohne Datum\n");
    f.write(QStringLiteral("A/Stumm.md"), "---\naufgaben: nein\n---\n- [ ] Still >2026-07-13\n");
    f.write(QStringLiteral("A/Ordner \"x\"/Grüße.md"), "- [ ] Im Ordner !niedrig\n");
    f.write(QStringLiteral("B/b.md"), "- [ ] Früh >2026-01-01\n");
    f.write(QStringLiteral("B/Steuer.md"), "---\ntyp: aufgabe\nstatus: offen\n---\n");
    MCPToolRegistry tools;
    tools.add(std::make_shared<TasksListTool>(
        VaultFixture::config({ { QStringLiteral("A"), f.path(QStringLiteral("A")) },
            { QStringLiteral("Büro \"B\""), f.path(QStringLiteral("B")) } }),
        [] { return QDate(2026, 7, 13); }));
    MCPSession session(std::move(tools), [](const QString &) {});

    for (const char *filter : { "all", "open" }) {
        const QByteArray line
            = R"({"jsonrpc":"2.0","id":"x\"1","method":"tools/call","params":{"name":"tasks_list",)"
              R"("arguments":{"filter":")"
            + QByteArray(filter) + "\"}}}";
        const QByteArray expected = testData(QStringLiteral("mcp/tasks-list-%1.reply").arg(filter));
        // The first answer and the same answer again.
        for (const char *time : { "first", "again" })
            EXPECT_EQ(MCPStdio::replyLine(session, line).value_or(QByteArray()), expected)
                << filter << ' ' << time;
    }
}

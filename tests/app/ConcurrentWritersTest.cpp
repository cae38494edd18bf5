#include "app/ConsoleFixture.h"
#include "support/OutsideWriter.h"

#include <QRegularExpression>

using mirvo::test::ConsoleFixture;
using mirvo::test::OutsideWriter;
using Result = mirvo::test::MirvoProcess::Result;

namespace {

class ConsoleBesideAnotherWriter : public ::testing::Test, public ConsoleFixture
{
protected:
    static constexpr int kTasks = 100;

    void SetUp() override
    {
        addCalendar(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("Arbeit"));
        QString text = QStringLiteral("# Plan\n");
        for (int i = 0; i < kTasks; ++i)
            text += QStringLiteral("- [ ] Aufgabe %1 >T+1 %2:%3-%2:%4\n")
                        .arg(i)
                        .arg(i / 6, 2, 10, QLatin1Char('0'))
                        .arg(i % 6 * 10, 2, 10, QLatin1Char('0'))
                        .arg(i % 6 * 10 + 5, 2, 10, QLatin1Char('0'));
        writeNote(text.toUtf8().constData());
        writeConfig();
    }

    int markedLines() const
    {
        static const QRegularExpression marked(
            QStringLiteral("^- \\[ \\] Aufgabe \\d+ .* <!-- evt:[^ ]+ -->$"));
        int n = 0;
        for (const QString &line : noteText().split(u'\n'))
            n += marked.match(line).hasMatch() ? 1 : 0;
        return n;
    }
};

} // namespace

// `block --all` and `sync` rewrite a hundred lines of a note while another program appends to it
// line by line: every line of that program stays, and every task line gets (or loses) its marker.
TEST_F(ConsoleBesideAnotherWriter, BlockAndSyncLoseNoLine)
{
    {
        OutsideWriter writer(note(), 150);
        const Result block = mirvo.run({ QStringLiteral("block"), QStringLiteral("--all") });
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(writer.lost(noteText()), QStringList());
        ASSERT_EQ(block.status, 0) << block.err.toStdString();
        EXPECT_EQ(markedLines(), kTasks);
    }

    // Another program removes every block; sync takes the markers off while the writer goes on.
    const QString folder = calendarFolder(QStringLiteral("Büro"), QStringLiteral("arbeit"));
    for (const QString &item : icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit")))
        ASSERT_TRUE(QFile::remove(folder + u'/' + item));
    writeNote(noteText().remove(QRegularExpression(QStringLiteral("outside \\d+\n"))).toUtf8().constData());
    OutsideWriter writer(note(), 150);
    const Result sync = mirvo.run({ QStringLiteral("sync") });
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(writer.lost(noteText()), QStringList());
    ASSERT_EQ(sync.status, 0) << sync.err.toStdString();
    EXPECT_EQ(markedLines(), 0);
}

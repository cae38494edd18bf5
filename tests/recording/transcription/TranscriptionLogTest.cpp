/*
 * Checks the one shared log object and the file it writes below the current home. A failure or
 * success report replaces the whole file, and a note is added at its end, so the order of calls
 * decides what can be read afterwards. The last failure is also kept in memory and is read here
 * after the event loop has run. Since the object outlives each test while the home changes, every
 * test sets up its home before it logs.
 */
#include "recording/transcription/TranscriptionLog.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace mirvo {
namespace {

using test::TempHome;

QString logText()
{
    return QString::fromUtf8(test::readFile(TranscriptionLog::filePath()));
}

// The dates differ from run to run; everything else is fixed byte for byte.
QString withoutDates(QString text)
{
    // Matches a UTC time in whole seconds; another date format would stay in the text and make the
    // comparisons fail.
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
    return text.replace(date, QStringLiteral("<date>"));
}

TEST(TranscriptionLog, LivesInTheLogFolder)
{
    TempHome home;
    EXPECT_EQ(TranscriptionLog::filePath(), home.filePath(".local/state/mirvo/logs/transkription.log"));
    // Nothing has been logged in this test, yet the folder must be there once the path has been
    // asked for.
    EXPECT_TRUE(QFileInfo(home.filePath(".local/state/mirvo/logs")).isDir());
}

TEST(TranscriptionLog, AReportReplacesEarlierNotesAndTheReport)
{
    TempHome home;
    auto &log = TranscriptionLog::shared();
    log.recordRun("timings", "ctx");
    log.note("Diarization", "matched", "2 speakers");
    // Wipes both the success report and the note written before it; the comparison below covers
    // the whole file.
    log.record("whisper-cli", "error: bad model", "detail line 1\ndetail line 2");
    EXPECT_EQ(withoutDates(logText()),
        QStringLiteral(
            "Mirvo — transcription failed\n<date>\nStep:   whisper-cli\nReason: error: bad model\n\n"
            "detail line 1\ndetail line 2\n"));
}

TEST(TranscriptionLog, NotesFollowTheSuccessReportInCallOrder)
{
    TempHome home;
    auto &log = TranscriptionLog::shared();
    // The empty second argument still leaves its line in the report: three line ends follow the
    // first text, and the note's separator then begins with one more.
    log.recordRun("system_info: n_threads = 8", "");
    log.note("Diarization", "matched", "2 speakers");
    log.note("Minutes", "skipped", "off");
    EXPECT_EQ(withoutDates(logText()),
        QStringLiteral("Mirvo — transcription succeeded\n<date>\nsystem_info: n_threads = 8\n\n\n"
                       "\n----\nDiarization: matched\n<date>\n\n2 speakers\n"
                       "\n----\nMinutes: skipped\n<date>\n\noff\n"));
}

TEST(TranscriptionLog, ANoteWithoutAFileStartsOne)
{
    TempHome home;
    TranscriptionLog::shared().note("Minutes", "empty", "nothing to summarise");
    // The file begins with the separator itself: a note adds no report heading of its own.
    EXPECT_TRUE(logText().startsWith(QStringLiteral("\n----\nMinutes: empty\n")));
}

TEST(TranscriptionLog, TheLastFailureIsPublishedOnTheMainThreadAndClearedBySuccess)
{
    TempHome home;
    auto &log = TranscriptionLog::shared();
    log.record("whisper-cli", "Status 3", "");
    // The failure reaches `lastFailure` through the event loop, so pending events must be handled
    // before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lastFailure(), QStringLiteral("whisper-cli: Status 3"));
    // Two outcomes follow each other before events are handled again; the later one, a success,
    // must be the one that stays.
    log.record("Recording", "no frames", "");
    log.recordRun("ok", "");
    QCoreApplication::processEvents();
    EXPECT_EQ(log.lastFailure(), std::nullopt);
    EXPECT_TRUE(logText().startsWith(QStringLiteral("Mirvo — transcription succeeded\n")));
}

TEST(TranscriptionLog, WritersOnSeveralThreadsNeverInterleave)
{
    TempHome home;
    auto &log = TranscriptionLog::shared();
    log.recordRun("run", "");
    // Long enough for mixed writes to show up as a broken run of x.
    const QString detail = QString(2000, QLatin1Char('x'));
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // `w` is copied because the loop changes it while the threads run; the log is shared by
        // reference on purpose.
        writers.emplace_back([&log, w, detail] {
            for (int i = 0; i < 25; ++i)
                log.note(QStringLiteral("Writer%1").arg(w), QString::number(i), detail);
        });
    }
    for (auto &writer : writers)
        writer.join();
    const QStringList notes = logText().split(QStringLiteral("\n----\n"));
    // 4 writers with 25 notes each make 100 pieces, and the success report before the first
    // separator is the 101st.
    ASSERT_EQ(notes.size(), 101);
    // A piece must be one complete note: heading, date, blank line, exactly 2000 x and a line end.
    // Piece 0 is the report, so the loop starts at 1.
    static const QRegularExpression whole(QStringLiteral("^Writer\\d: \\d+\\n\\S+\\n\\nx{2000}\\n$"));
    for (qsizetype i = 1; i < notes.size(); ++i)
        EXPECT_TRUE(whole.match(notes[i]).hasMatch()) << notes[i].left(80).toStdString();
    // Handles events that are still waiting, so that they do not run into the next test.
    QCoreApplication::processEvents();
}

} // namespace
} // namespace mirvo

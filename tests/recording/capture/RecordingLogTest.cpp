#include "recording/capture/RecordingLog.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace mirvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// A clock the test moves by hand.
struct HandClock
{
    std::shared_ptr<std::atomic<Clock::time_point>> now = std::make_shared<std::atomic<Clock::time_point>>(
        Clock::time_point(1772615700s)); // 2026-03-04T09:15:00Z
    RecordingLog::Clock clock() const
    {
        return [now = now] { return now->load(); };
    }
    template<typename D> void advance(D by)
    {
        now->store(now->load() + std::chrono::duration_cast<Clock::duration>(by));
    }
};

QByteArray logBytes(RecordingLog &log)
{
    log.waitForPending();
    return test::readFile(RecordingLog::filePath());
}

TEST(RecordingLog, WritesTheHeaderAndTimedLinesInTheFixedFormat)
{
    test::TempHome home;
    // A locale with a decimal comma must not reach the file.
    test::ScopedLocale german("de_DE.UTF-8");
    HandClock clock;
    RecordingLog log(clock.clock());
    log.begin(QStringLiteral("Microphone permission per system: granted"));
    clock.advance(500ms);
    log.note(QStringLiteral("Start requested"));
    clock.advance(std::chrono::duration<double>(12345.6789 - 0.5));
    log.finish(QStringLiteral("Stopped — äöü"));
    EXPECT_EQ(logBytes(log),
        QByteArray("Mirvo — Aufnahme\n2026-03-04T09:15:00Z\nMicrophone permission per system: granted\n\n"
                   "   0.500  Start requested\n"
                   "12345.679  Stopped — äöü\n"));
    EXPECT_EQ(RecordingLog::filePath(), home.path() + "/.local/state/mirvo/logs/aufnahme.log");
}

TEST(RecordingLog, LinesOutsideAReportAppendAndANewReportReplacesTheFile)
{
    test::TempHome home;
    HandClock clock;
    test::writeFile(RecordingLog::filePath(), "an earlier report\n");
    RecordingLog log(clock.clock());
    // Before any report: timed from the log's creation, appended to what the file holds.
    clock.advance(2s);
    log.note(QStringLiteral("early"));
    EXPECT_EQ(logBytes(log), QByteArray("an earlier report\n   2.000  early\n"));

    log.begin(QStringLiteral("first"));
    log.note(QStringLiteral("running"));
    log.begin(QStringLiteral("second"));
    clock.advance(1s);
    log.finish(QStringLiteral("done"));
    // After the report ended the file is opened again for a late line.
    log.note(QStringLiteral("late"));
    EXPECT_EQ(logBytes(log),
        QByteArray("Mirvo — Aufnahme\n2026-03-04T09:15:02Z\nsecond\n\n   1.000  done\n   1.000  late\n"));
}

TEST(RecordingLog, LinesFromManyThreadsStayWhole)
{
    test::TempHome home;
    RecordingLog log;
    log.begin(QStringLiteral("threads"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i)
                log.note(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    }
    for (auto &thread : threads)
        thread.join();
    const QList<QByteArray> lines = logBytes(log).split('\n');
    // Header (4 lines), 800 lines, and the empty rest after the last line break.
    ASSERT_EQ(lines.size(), 4 + 800 + 1);
    std::vector<int> next(4, 0);
    for (int i = 4; i < 804; ++i) {
        const QRegularExpression form(QStringLiteral("^ {0,4}\\d+\\.\\d{3}  thread (\\d) line (\\d+)$"));
        const auto match = form.match(QString::fromUtf8(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        // Each thread's lines appear in the order it wrote them.
        const int t = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), next[std::size_t(t)]++);
    }
}

TEST(RecordingLog, AnUnwritableFolderIsIgnored)
{
    test::TempHome home;
    // The logs folder cannot be made: a file stands where its parent should be.
    test::writeFile(home.path() + "/.local/state/mirvo", "not a folder");
    RecordingLog log;
    log.begin(QStringLiteral("title"));
    log.note(QStringLiteral("line"));
    log.finish(QStringLiteral("end"));
    log.waitForPending();
    EXPECT_FALSE(QFile::exists(RecordingLog::filePath()));
}

} // namespace
} // namespace mirvo

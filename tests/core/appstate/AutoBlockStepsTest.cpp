#include "core/appstate/BlockingConsent.h"
#include "core/appstate/TimeBlocking.h"
#include "support/CalendarStateRig.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

constexpr int kNotes = 12;

// The first start in a vault of notes with timed tasks of the next days, on the real clock and
// its timers: the question about the tasks already there is answered with "block them", and the
// first pass looks at every task.
struct FirstStart : test::CalendarStateRig
{
    QDate tomorrow = QDate::currentDate().addDays(1);

    FirstStart()
    {
        for (int n = 0; n < kNotes; ++n) {
            const QString day = tomorrow.addDays(n % 3).toString(Qt::ISODate);
            const QString hour = QString::number(8 + n % 9);
            write(QString("Note %1.md").arg(n, 2, 10, QChar('0')),
                QString("# Note %1\n- [ ] Call %1 >%2 %3:00-%3:30\n- [x] Done %1 >%2 7:00-8:00\n"
                        "Text\n- [ ] Old %1 >2020-01-01 9:00-10:00\n- [ ] Plain %1\n")
                    .arg(n)
                    .arg(day, hour)
                    .toUtf8());
        }
        start();
    }

    void answer(TimeBlocking::Pacing pacing)
    {
        ASSERT_TRUE(state->blockingConsent().question().has_value());
        state->timeBlocking().setPacing(pacing);
        state->blockingConsent().answer(BlockingConsent::Answer::blockThem);
    }
    void finish()
    {
        ASSERT_TRUE(waitUntil([&] { return !state->timeBlocking().passRunning(); }));
        settle();
    }
    int blockFiles() const
    {
        return QDir(home.root + "/Lokal/mirvo").entryList({ "*.ics" }, QDir::Files).size();
    }

    // The notes with their event identifiers left out, and the blocks of the three days.
    QStringList outcome() const
    {
        static const QRegularExpression marker("<!-- evt:[^ ]+ -->");
        QStringList out;
        for (int n = 0; n < kNotes; ++n)
            out.append(read(QString("Note %1.md").arg(n, 2, 10, QChar('0'))).replace(marker, "<!-- evt -->"));
        QStringList blocks;
        for (const auto &e : service->store().events(
                 QDateTime(tomorrow, QTime(0, 0)), QDateTime(tomorrow.addDays(3), QTime(0, 0))))
            blocks.append(e.start.toString("yyyy-MM-dd HH:mm-") + e.end.toString("HH:mm ") + e.title);
        blocks.sort();
        return out + blocks;
    }
};

// A pass over every task looks for them on a worker and writes their blocks a few at a time, the
// event loop turning between the steps; it arrives where a pass in one piece does.
TEST(AutoBlockStepsTest, APassInStepsArrivesAtTheBlocksAndLinesOfAPassInOnePiece)
{
    QStringList inOnePiece;
    {
        FirstStart rig;
        rig.answer({ 1'000'000, 1'000'000, 1'000'000 });
        EXPECT_FALSE(rig.state->timeBlocking().passRunning());
        EXPECT_EQ(rig.blockFiles(), kNotes);
        rig.finish();
        inOnePiece = rig.outcome();
    }
    ASSERT_EQ(inOnePiece.filter("<!-- evt -->").size(), kNotes);
    ASSERT_EQ(inOnePiece.filter(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d")).size(), kNotes);

    FirstStart rig;
    // What the event loop sees between its turns while the pass goes on: the blocks written so far.
    QList<int> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (rig.state->timeBlocking().passRunning())
            seen.append(rig.blockFiles());
    });
    look.start(0);
    rig.answer({ 0, 2, 1'000'000 });
    EXPECT_TRUE(rig.state->timeBlocking().passRunning()) << "the look at the tasks goes on on a worker";
    EXPECT_EQ(rig.blockFiles(), 0);
    rig.finish();
    look.stop();
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](int n) { return n > 0 && n < kNotes; }))
        << "no turn of the loop between two steps";
    EXPECT_EQ(rig.outcome(), inOnePiece);
}

// A line changed between two steps is not blocked as the pass first saw it; once its note is read
// again, the next pass blocks it as it reads now.
TEST(AutoBlockStepsTest, ALineChangedDuringThePassIsBlockedAsItReadsNow)
{
    FirstStart rig;
    const QString last = QString("Note %1.md").arg(kNotes - 1);
    const QString from = QString("- [ ] Call %1 >%2 %3:00-%3:30")
                             .arg(kNotes - 1)
                             .arg(rig.tomorrow.addDays((kNotes - 1) % 3).toString(Qt::ISODate))
                             .arg(8 + (kNotes - 1) % 9);
    const QString to = QString("- [ ] Call %1 >%2 21:00-21:45")
                           .arg(kNotes - 1)
                           .arg(rig.tomorrow.addDays((kNotes - 1) % 3).toString(Qt::ISODate));
    bool changed = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!changed && rig.blockFiles() > 0) {
            QString text = rig.read(last);
            ASSERT_TRUE(text.contains(from)) << text.toStdString();
            rig.write(last, text.replace(from, to).toUtf8());
            changed = true;
        }
    });
    look.start(0);
    rig.answer({ 0, 1, 1'000'000 });
    rig.finish();
    look.stop();
    ASSERT_TRUE(changed);
    EXPECT_EQ(rig.blockFiles(), kNotes - 1);
    EXPECT_TRUE(rig.read(last).contains(to + "\n")) << "no marker on the changed line";

    rig.reindex();
    rig.state->timeBlocking().autoBlockScheduledTasks();
    rig.finish();
    EXPECT_TRUE(rig.read(last).contains(to + " <!-- evt:")) << rig.read(last).toStdString();
    EXPECT_EQ(rig.blockFiles(), kNotes);
    EXPECT_EQ(rig.outcome().filter(QString(" 21:00-21:45 Call %1").arg(kNotes - 1)).size(), 1);
}

} // namespace

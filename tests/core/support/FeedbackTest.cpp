/*
 * Follows the feedback prompt from counting days of use to the mail it opens. The count, the
 * postponement and the finished flag are kept in the user defaults, so the tests plant values
 * there or read them back after a call. Moments are passed in as arguments, which lets a test step
 * over midnight or a week without waiting. Crash reports, the transcription log and the opening of
 * links are replaced by planted ones where a test needs them.
 */
#include "core/support/Feedback.h"
#include "core/i18n/Localization.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The day is one of July 2026, and the time is local because QDateTime is given no zone.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 7, day), QTime(hour, minute));
}

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standard();
}

class FeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }

    // A new fixture is made for each test, so each one starts with its own temporary home.
    test::TempHome home;
};

TEST_F(FeedbackTest, ADayCountsOnceAndTheNextBeginsAtMidnight)
{
    for (const QDateTime &t : { at(13, 9), at(13, 18), at(13, 23, 59) })
        Feedback::merkeNutzungstag(t);
    EXPECT_EQ(defaults().value("feedbackNutzungstage").toInt(), 1);
    EXPECT_EQ(defaults().value("feedbackLetzterNutzungstag").toString(), "2026-07-13");
    // One second after midnight is enough for a new day, although hardly a minute has passed since
    // the last call at 23:59.
    Feedback::merkeNutzungstag(QDateTime(QDate(2026, 7, 14), QTime(0, 0, 1)));
    EXPECT_EQ(defaults().value("feedbackNutzungstage").toInt(), 2);
    EXPECT_EQ(defaults().value("feedbackLetzterNutzungstag").toString(), "2026-07-14");
}

TEST_F(FeedbackTest, DueFromTheFifthDayOfUse)
{
    for (int day = 1; day <= 4; ++day)
        Feedback::merkeNutzungstag(at(day, 10));
    EXPECT_FALSE(Feedback::istFaellig(at(4, 11)));
    // The days need not follow each other: the 1st to the 4th and then the 9th make five.
    Feedback::merkeNutzungstag(at(9, 10));
    EXPECT_TRUE(Feedback::istFaellig(at(9, 11)));
}

TEST_F(FeedbackTest, LaterWaitsAWeekOnceAndEndsThePromptTheSecondTime)
{
    // Plants the five days directly, so that from here on the postponement alone decides.
    defaults().setValue("feedbackNutzungstage", 5);
    const QDateTime first = at(13, 10);
    Feedback::spaeter(first);
    const QVariant stored = defaults().value("feedbackSpaeterBis");
    EXPECT_EQ(QDateTime::fromString(stored.toString(), Qt::ISODateWithMs), first.addDays(7));
    // Seven days are 7 * 86400 = 604800 seconds. One second less still waits, and the exact end is
    // already due.
    EXPECT_FALSE(Feedback::istFaellig(first.addSecs(604799)));
    EXPECT_TRUE(Feedback::istFaellig(first.addSecs(604800)));

    // The second postponement sets the finished flag and leaves the first date as it was. The 28th
    // lies more than a week after this call, so the refusal below comes from the flag and not from
    // a waiting time.
    Feedback::spaeter(at(20, 12));
    EXPECT_TRUE(defaults().boolValue("feedbackFertig"));
    EXPECT_EQ(defaults().value("feedbackSpaeterBis"), stored);
    EXPECT_FALSE(Feedback::istFaellig(at(28, 12)));
}

TEST_F(FeedbackTest, AnUnreadablePostponementCountsAsPast)
{
    defaults().setValue("feedbackNutzungstage", 7);
    // A text that is no date must not silence the prompt for good.
    defaults().setValue("feedbackSpaeterBis", "next week");
    EXPECT_TRUE(Feedback::istFaellig(at(13, 10)));
}

TEST_F(FeedbackTest, MishapsComeFromTheNewestCrashAndAFailedTranscription)
{
    const QString log = home.write("logs/transkription.log", "Mirvo — transcription failed\nStep: x\n");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Dates the log two days back, so that the expected moment can be told from the time at which
    // the test wrote the file.
    const QDateTime written = QDateTime::currentDateTime().addDays(-2);
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    const QDateTime crashed = at(11, 8);
    int asked = 0;
    Feedback::Sources sources {
        [&](int limit) {
            asked = limit;
            return QList<platform::CrashReport> { { "b", crashed, "" }, { "a", crashed.addDays(-9), "" } };
        },
        log
    };
    const Feedback::Pannen pannen = Feedback::letztePannen(sources);
    // One report is asked for although the planted source returns two, and the first in the list
    // counts as the newest.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pannen.absturz, crashed);
    ASSERT_TRUE(pannen.transkription);
    // Compared in whole seconds, since a file system may keep less than the milliseconds of the
    // clock.
    EXPECT_EQ(pannen.transkription->toSecsSinceEpoch(), written.toSecsSinceEpoch());

    // Now both sources exist but tell of no mishap: the log reports a success and the crash has no
    // valid time.
    home.write("logs/transkription.log", "Mirvo — transcription succeeded\n");
    sources.crashReports = [](int) { return QList<platform::CrashReport> { { "c", QDateTime(), "" } }; };
    const Feedback::Pannen none = Feedback::letztePannen(sources);
    EXPECT_FALSE(none.absturz);
    EXPECT_FALSE(none.transkription);
    sources.transcriptionLog = home.filePath("logs/missing.log");
    EXPECT_FALSE(Feedback::letztePannen(sources).transkription);
}

TEST_F(FeedbackTest, TheMailNamesVersionAndSystemAndEncodesEverything)
{
    const QUrl url = Feedback::mailURL("0.4.1", "6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "feedback@mirvo.de");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Feedback on Mirvo 0.4.1");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
        "What helps me:\n\n\nWhat I'm missing:\n\n\n—\nMirvo 0.4.1\nLinux 6.1.0-18-amd64, Debian GNU/Linux "
        "12 "
        "(bookworm)\n");
    // The encoded form is checked as well, because the decoded query would look the same if blanks
    // or line breaks had stayed raw. The dash becomes its three UTF-8 bytes, %E2%80%94.
    const QByteArray encoded = url.toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:feedback@mirvo.de?subject=Feedback%20on%20Mirvo%200.4.1&body="))
        << encoded.constData();
    EXPECT_FALSE(encoded.contains(' ') || encoded.contains('\n'));
    EXPECT_TRUE(encoded.contains("%0A%E2%80%94%0AMirvo%200.4.1%0ALinux%20")) << encoded.constData();

    Localization::setActiveLanguage(QStringLiteral("de"));
    const QUrlQuery german(Feedback::mailURL("0.4.1", "6.1"));
    EXPECT_EQ(german.queryItemValue("subject", QUrl::FullyDecoded), "Feedback zu Mirvo 0.4.1");
    EXPECT_TRUE(
        german.queryItemValue("body", QUrl::FullyDecoded).startsWith("Was mir hilft:\n\n\nWas mir fehlt:\n"));
}

TEST_F(FeedbackTest, SendingFromTheNoticeEndsThePromptBeforeTheMailOpens)
{
    bool endedFirst = false;
    QUrl opened;
    // The hook runs inside the action and reads the flag at that moment, which is how the test
    // sees the order of the two steps. It captures local variables by reference, so it has to be
    // taken out before the test ends.
    const auto previous = platform::LinkOpener::setHook([&](const QUrl &url) {
        endedFirst = defaults().boolValue("feedbackFertig");
        opened = url;
        return true;
    });
    const AppNotice notice = Feedback::notice([] { return at(13, 10); });
    EXPECT_EQ(notice.title, "Everything for today is done");
    EXPECT_EQ(notice.actionLabel, "Send feedback");
    notice.action();
    platform::LinkOpener::setHook(previous);
    EXPECT_TRUE(endedFirst);
    EXPECT_EQ(opened.scheme(), "mailto");
    EXPECT_TRUE(QUrlQuery(opened).queryItemValue("body", QUrl::FullyDecoded).contains("\nLinux "));

    // Sending from the menu leaves the prompt as it was.
    defaults().remove("feedbackFertig");
    // The flag was removed just before, so if it were set below it could only come from the menu's
    // way of sending.
    platform::LinkOpener::setHook([](const QUrl &) { return true; });
    Feedback::senden();
    platform::LinkOpener::setHook(previous);
    EXPECT_FALSE(defaults().boolValue("feedbackFertig"));
}

} // namespace

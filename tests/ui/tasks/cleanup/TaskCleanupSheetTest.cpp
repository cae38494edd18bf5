// The clean-up sheet over a real vault and calendar folder: the setup's count, the review by keys,
// the confirmation and what the bulk change wrote, byte for byte.
#include "CleanupRig.h"

#include "core/appstate/TaskLineEdits.h"
#include "ui/tasks/cleanup/CleanupStepper.h"
#include "ui/tasks/cleanup/TaskCleanupCard.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace mirvo;
using Phase = mirvo::TaskCleanupSheet::Phase;
using mirvo::test::CleanupRig;

namespace {

// Three overdue tasks (the oldest has a time block), one done, one due later, and an undated one
// in a note touched 42 days ago (too recent).
const QByteArray kErrands = "# Errands\n"
                            "- [ ] Pay rent >2026-05-01 !hoch\n"
                            "- [ ] Call [[Plumber|the plumber]] >2026-06-01\n"
                            "- [x] Old >2026-01-01\n"
                            "- [ ] Fresh >2026-07-20\n";
const QByteArray kTravel = "# Travel\n\n- [ ] Renew passport >2026-04-01 09:00-10:00 <!-- evt:E1 -->\nend\n";
const QByteArray kIdeas = "- [ ] Learn the cello\n";

// The undated task's note was last touched `ideasTouched` (42 days ago unless told).
void errandsVault(CleanupRig &rig, const QString &ideasTouched = QStringLiteral("2026-06-01 12:00"))
{
    rig.write("Errands.md", kErrands);
    rig.write("Travel.md", kTravel);
    rig.write("Ideas.md", kIdeas);
    rig.touched("Ideas.md", ideasTouched);
    rig.home.item("e1.ics", "E1", "Renew passport", "2026-04-01 09:00", "2026-04-01 10:00");
    rig.home.item("e2.ics", "E2", "Dentist", "2026-04-02 08:00", "2026-04-02 09:00");
    rig.openSheet();
}

// The texts of a label made of a symbol and words.
QString words(const QWidget *label)
{
    QStringList texts;
    if (label)
        for (const QLabel *part : label->findChildren<QLabel *>())
            if (!part->text().isEmpty())
                texts.append(part->text());
    return texts.join(u' ');
}

// The count follows the steppers; with nothing to review, Get started is off.
TEST(TaskCleanupSheet, SetupCountsWhatTheThresholdsPick)
{
    CleanupRig rig;
    errandsVault(rig);
    EXPECT_EQ(rig.sheet->size(), QSize(560, 460));
    EXPECT_EQ(rig.text("countLine"), "3 tasks to review — out of 5 open.");
    auto *stale = rig.find<CleanupStepper>("staleStepper");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->label()->text(), "No date: note untouched for <b>90</b> days");
    stale->setValue(30);
    EXPECT_EQ(rig.text("countLine"), "4 tasks to review — out of 5 open.");

    auto *overdue = rig.find<CleanupStepper>("overdueStepper");
    ASSERT_TRUE(overdue);
    overdue->setValue(100);
    EXPECT_EQ(rig.text("countLine"), "2 tasks to review — out of 5 open.");
    QTest::mouseClick(overdue->upButton(), Qt::LeftButton);
    EXPECT_EQ(overdue->value(), 105);
    EXPECT_EQ(rig.text("countLine"), "1 task to review — out of 5 open.");
    stale->setValue(731);
    overdue->setValue(731);
    EXPECT_EQ(overdue->value(), 730);
    EXPECT_EQ(rig.text("countLine"), "No task matches that.");
    EXPECT_FALSE(rig.find<QPushButton>("getStarted")->isEnabled());
}

// Each key decides its card; z goes back a card and forgets its decision; Back to review shows the
// last card with its decision, and deciding it again replaces that decision. Nothing is written.
TEST(TaskCleanupSheet, KeysDecideAndZStepsBack)
{
    CleanupRig rig;
    errandsVault(rig);
    rig.press(Qt::Key_Return); // Get started
    ASSERT_EQ(rig.sheet->phase(), Phase::review);
    EXPECT_EQ(rig.text("position"), "1 of 3");
    EXPECT_EQ(rig.find<TaskCleanupCard>("card")->title()->text(), "Renew passport");
    EXPECT_EQ(rig.text("tally"), "nothing noted yet");
    EXPECT_FALSE(rig.find("back")->isEnabled());

    rig.press(Qt::Key_E);
    rig.press(Qt::Key_L);
    EXPECT_EQ(rig.text("position"), "3 of 3");
    EXPECT_EQ(rig.text("tally"), "1 done · 1 deleted");
    rig.press(Qt::Key_Z);
    EXPECT_EQ(rig.text("position"), "2 of 3");
    EXPECT_EQ(rig.text("tally"), "1 done");
    EXPECT_EQ(rig.find<TaskCleanupCard>("card")->title()->text(), "Pay rent");

    rig.press(Qt::Key_L);
    rig.press(Qt::Key_L);
    ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
    EXPECT_EQ(rig.rows(), (QStringList { "1 × Done", "2 × Deleted" }));
    EXPECT_TRUE(rig.find("deletionWarning"));
    EXPECT_EQ(rig.text("confirmNote"), "Nothing has been written yet.");

    rig.click("backToReview");
    EXPECT_EQ(rig.text("position"), "3 of 3");
    EXPECT_EQ(rig.find<TaskCleanupCard>("card")->title()->text(), "Call the plumber");
    EXPECT_EQ(rig.text("tally"), "1 done · 2 deleted");
    rig.press(Qt::Key_A);
    ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
    EXPECT_EQ(rig.rows(), (QStringList { "1 × Cancelled", "1 × Done", "1 × Deleted" }));

    QSignalSpy finished(rig.sheet.data(), &QDialog::finished);
    rig.click("cancel");
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.read("Errands.md"), kErrands);
    EXPECT_EQ(rig.read("Travel.md"), kTravel);
    EXPECT_TRUE(rig.service->findEvent("E1"));
}

// Keeping the rest after nothing but Keep leaves nothing to apply.
TEST(TaskCleanupSheet, KeepingTheRestWithOnlyKeepsLeavesNothingToApply)
{
    CleanupRig rig;
    errandsVault(rig);
    rig.click("getStarted");
    rig.press(Qt::Key_B);
    rig.click("keepTheRest");
    ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
    EXPECT_EQ(rig.text("confirmNote"), "Nothing noted — everything stays as it is.");
    EXPECT_TRUE(rig.rows().isEmpty());
    EXPECT_FALSE(rig.find("deletionWarning"));
    EXPECT_FALSE(rig.find<QPushButton>("apply")->isEnabled());
    QTest::keyClick(rig.sheet.data(), Qt::Key_Return);
    EXPECT_EQ(rig.sheet->phase(), Phase::confirm);

    // The review goes on where it stopped.
    rig.click("backToReview");
    EXPECT_EQ(rig.text("position"), "2 of 3");
}

// The card shows why the task is up and its priority; its note button opens the task's note at
// its line and ends the review.
TEST(TaskCleanupSheet, TheCardAndItsNoteButton)
{
    CleanupRig rig;
    errandsVault(rig);
    rig.click("getStarted");
    rig.press(Qt::Key_B);
    auto *card = rig.find<TaskCleanupCard>("card");
    ASSERT_TRUE(card);
    EXPECT_EQ(words(card->reason()), "73 days overdue");
    EXPECT_EQ(words(card->priority()), "High");
    rig.press(Qt::Key_Z);
    card = rig.find<TaskCleanupCard>("card");
    EXPECT_EQ(words(card->reason()), "103 days overdue");
    EXPECT_FALSE(card->priority());
    EXPECT_EQ(card->noteButton()->text(), "Travel");

    QSignalSpy finished(rig.sheet.data(), &QDialog::finished);
    QTest::mouseClick(card->noteButton(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Travel.md"));
    EXPECT_EQ(rig.state->note().scrollToLine(), 2);
    EXPECT_EQ(rig.read("Travel.md"), kTravel);
}

// A review that marks one task done, cancels one, deletes the one with a time block and keeps the
// last: the notes hold exactly the rewritten lines, the event is gone from the calendar as khal
// reads it, the other event stays, and the result says what was done.
TEST(TaskCleanupSheet, ApplyWritesTheDecisionsInOneBulkChange)
{
    CleanupRig rig;
    errandsVault(rig, QStringLiteral("2026-03-01 12:00"));
    rig.click("getStarted");
    EXPECT_EQ(rig.text("position"), "1 of 4");
    EXPECT_EQ(rig.find<TaskCleanupCard>("card")->title()->text(), "Learn the cello"); // 134 days untouched
    rig.press(Qt::Key_E);
    EXPECT_EQ(rig.find<TaskCleanupCard>("card")->title()->text(), "Renew passport"); // 103 days overdue
    rig.press(Qt::Key_L);
    rig.press(Qt::Key_A); // Pay rent
    rig.press(Qt::Key_B); // Call the plumber
    ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
    EXPECT_EQ(rig.rows(), (QStringList { "1 × Cancelled", "1 × Done", "1 × Deleted" }));
    rig.press(Qt::Key_Return); // Apply

    ASSERT_EQ(rig.sheet->phase(), Phase::result);
    EXPECT_EQ(rig.read("Ideas.md"), "- [x] Learn the cello\n");
    EXPECT_EQ(rig.read("Travel.md"), "# Travel\n\nend\n");
    EXPECT_EQ(rig.read("Errands.md"),
        "# Errands\n"
        "- [-] Pay rent !hoch >2026-05-01\n"
        "- [ ] Call [[Plumber|the plumber]] >2026-06-01\n"
        "- [x] Old >2026-01-01\n"
        "- [ ] Fresh >2026-07-20\n");
    EXPECT_EQ(rig.text("resultCounts"), "2 tasks changed, 1 line deleted.");
    EXPECT_FALSE(rig.find("resultSkipped"));
    EXPECT_FALSE(rig.find("resultFailed"));
    EXPECT_FALSE(rig.service->findEvent("E1"));
    const mirvo::test::Khal khal = rig.khal();
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-03-30", "5d"), QStringList { "2026-04-02 08:00-09:00 Dentist" });
}

// The result counts in the singular for one, in both languages.
TEST(TaskCleanupSheet, TheResultCountsOneInTheSingular)
{
    for (const auto &[language, counts] :
        { std::pair { "de", "1 Aufgabe geändert, 1 Zeile gelöscht." },
            std::pair { "en", "1 task changed, 1 line deleted." } }) {
        SCOPED_TRACE(language);
        CleanupRig rig;
        Localization::setActiveLanguage(QString::fromLatin1(language));
        errandsVault(rig);
        rig.click("getStarted");
        rig.press(Qt::Key_E); // Renew passport: done
        rig.press(Qt::Key_L); // Pay rent: deleted
        rig.press(Qt::Key_B); // Call the plumber: kept
        ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
        rig.press(Qt::Key_Return);
        ASSERT_EQ(rig.sheet->phase(), Phase::result);
        EXPECT_EQ(rig.text("resultCounts"), QString::fromUtf8(counts));
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
}

// What another program changed after the review began comes back on the result screen: the line
// it edited is skipped, the note it left unreadable is named, and both stay as they were.
TEST(TaskCleanupSheet, TheResultNamesWhatCouldNotBeWritten)
{
    CleanupRig rig;
    errandsVault(rig);
    rig.click("getStarted");
    for (int i = 0; i < 3; ++i)
        rig.press(Qt::Key_E);
    ASSERT_EQ(rig.sheet->phase(), Phase::confirm);
    const QByteArray edited = QByteArray(kErrands).replace("Pay rent", "Pay the rent");
    rig.write("Errands.md", edited);
    rig.write("Travel.md", "\xff\xfe");
    rig.click("apply");

    ASSERT_EQ(rig.sheet->phase(), Phase::result);
    EXPECT_EQ(rig.text("resultCounts"), "1 task changed, 0 lines deleted.");
    EXPECT_EQ(rig.text("resultSkipped"),
        "2 skipped: these lines were no longer where expected — the note was edited in the meantime. They "
        "remain unchanged.");
    EXPECT_EQ(rig.text("resultFailed"), "Not writable: Travel.md");
    EXPECT_EQ(rig.read("Errands.md").toUtf8(), QByteArray(edited).replace("[ ] Call", "[x] Call"));
    EXPECT_EQ(mirvo::test::readFile(rig.note("Travel.md")), "\xff\xfe");
    QSignalSpy finished(rig.sheet.data(), &QDialog::finished);
    rig.click("close");
    EXPECT_EQ(finished.count(), 1);
}

} // namespace

/*
 * Follows the question about adding time blocks from the adoption of a vault to the user's answer,
 * with a calendar store behind it. The rig starts without a vault and ties the question to the
 * consent object of the state; adopting a folder then brings up the box. A test clicks one of its
 * buttons and reads the outcome from the events in the store and from the configuration.
 */
#include "../../core/work/ManualScheduler.h"

#include "core/appstate/BlockingConsent.h"
#include "core/appstate/VaultOnboarding.h"
#include "support/CalendarStateRig.h"
#include "ui/settings/BlockingQuestion.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

// The window over a first start without a vault; the user adopts a folder that holds three tasks
// the automatic blocking would write into the calendar.
struct QuestionRig : test::CalendarStateRig
{
    std::shared_ptr<test::ManualScheduler> clock = std::make_shared<test::ManualScheduler>();
    QString folder = home.home.filePath("Kunden");
    // Four tasks have a time, but the question counts 3: the one on 10 July is left out.
    QByteArray notes = "- [ ] Angebot prüfen >2026-07-13 15:30-16:00 !hoch\n"
                       "- [ ] Rückruf >2026-07-14 09:00-09:30\n"
                       "- [ ] Planung >2026-07-15 10:00-11:00\n"
                       "- [ ] Vorbei >2026-07-10 09:00-10:00\n";
    QWidget window;

    // The notes exist before the folder is adopted, and the question is tied to the window before
    // it can arise. The window is a member of this struct, so it is destroyed before the state
    // held by the base.
    QuestionRig()
    {
        test::writeFile(folder + "/Angebot.md", notes);
        start({ [](Config &c) { c.vaultPath.clear(); }, clock, 30 });
        window.resize(900, 600);
        BlockingQuestion::presentOn(state->blockingConsent(), &window);
        window.show();
    }
    // A box that was answered may still exist as a hidden child, so only a visible one counts.
    QMessageBox *box() const
    {
        auto *found = window.findChild<QMessageBox *>(BlockingQuestion::kObjectName);
        return found && found->isVisible() ? found : nullptr;
    }
    // The range starts on 10 July, so a block wrongly written for the past task would be counted
    // too.
    int blocks() const
    {
        return int(
            service->store().events(test::local("2026-07-10 00:00"), test::local("2026-07-16 00:00")).size());
    }
};

struct ButtonRow
{
    const char *name;
    const char *language;
    const char *button;
    const char *text; // the question as the box says it
    int blocks;
    bool autoBlockAfter;
};

class BlockingQuestionButtons : public testing::TestWithParam<ButtonRow>
{
};

TEST_P(BlockingQuestionButtons, AnswerTheQuestionOnceAndNothingIsWrittenBefore)
{
    const ButtonRow &row = GetParam();
    QuestionRig rig;
    Localization::setActiveLanguage(row.language);
    VaultOnboarding(*rig.state).adoptVaultFolder(rig.folder);
    rig.settle();
    ASSERT_TRUE(waitUntil([&] { return rig.box() != nullptr; }));
    QMessageBox *box = rig.box();
    EXPECT_EQ(box->text(), QString::fromUtf8(row.text));
    EXPECT_EQ(rig.blocks(), 0);

    // The box wants an answer: Escape leaves it up and the calendar as it is.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(rig.blocks(), 0);

    // The button is found by its object name, which is the same in both languages, unlike its
    // caption.
    auto *button = box->findChild<QPushButton *>(row.button);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    rig.settle();
    EXPECT_TRUE(waitUntil([&] { return rig.box() == nullptr; }));
    EXPECT_EQ(rig.blocks(), row.blocks);
    // An unset option counts as on, so the first two rows pass whether the answer stores true or
    // leaves it out.
    EXPECT_EQ(rig.state->config().autoBlockTasks.value_or(true), row.autoBlockAfter);
    EXPECT_FALSE(rig.state->blockingConsent().question().has_value());
}

// The three answers differ in two results: blocks for the present tasks, and blocking from now on.
// "onlyNew" writes none but leaves the automatic on; "switchOff" writes none and turns it off.
INSTANTIATE_TEST_SUITE_P(Rows, BlockingQuestionButtons,
    testing::Values(
        ButtonRow { "AddThem", "en", "blockThem",
            "3 tasks in your notes have a date and a time but no time block yet. Mirvo can add them to "
            "the calendar “Mirvo” now.",
            3, true },
        ButtonRow { "OnlyNewTasks", "en", "onlyNew",
            "3 tasks in your notes have a date and a time but no time block yet. Mirvo can add them to "
            "the calendar “Mirvo” now.",
            0, true },
        ButtonRow { "SwitchOffInGerman", "de", "switchOff",
            "3 Aufgaben in deinen Notizen haben ein Datum und eine Uhrzeit, aber noch keinen Zeitblock. "
            "Mirvo kann sie jetzt in den Kalender „Mirvo“ eintragen.",
            0, false }),
    [](const testing::TestParamInfo<ButtonRow> &row) { return std::string(row.param.name); });

} // namespace

#include "../work/ManualScheduler.h"

#include "core/appstate/BlockingConsent.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultOnboarding.h"
#include "support/CalendarStateRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::writeFile;

namespace {

// A first start without a vault (13 July 2026, 10:00 in Berlin, on a clock the test moves); then the
// user adopts a folder of their own that holds timed tasks.
struct AdoptRig : test::CalendarStateRig
{
    std::shared_ptr<test::ManualScheduler> clock = std::make_shared<test::ManualScheduler>();
    QString folder = home.home.filePath("Kunden");
    QString offer = folder + "/Angebot.md";
    QString plan = folder + "/Plan.md";
    QByteArray offerText = "# Angebot\n"
                           "- [ ] Angebot prüfen >2026-07-13 15:30-16:00 !hoch\n"
                           "- [ ] Rückruf >2026-07-14 09:00-09:30\n"
                           "- [ ] Vorbei >2026-07-10 09:00-10:00\n"
                           "- [x] Erledigt >2026-07-13 12:00-13:00\n"
                           "- [ ] Ohne Uhrzeit >2026-07-13\n";
    QByteArray planText = "# Plan\n- [ ] Planung >2026-07-15 10:00-11:00\n";

    AdoptRig()
    {
        writeFile(offer, offerText);
        writeFile(plan, planText);
    }
    AppState &startFresh()
    {
        return start({ [](Config &c) { c.vaultPath.clear(); }, clock, 30 });
    }
    void adopt()
    {
        VaultOnboarding(*state).adoptVaultFolder(folder);
        settle();
    }
    BlockingConsent &consent() const { return state->blockingConsent(); }

    // Types into a note the way the editor does, and lets the save, the re-index after the typing
    // rest and the blocking pass after it run.
    void type(const QString &path, const QString &text)
    {
        state->note().open(path);
        state->note().noteEdited(text);
        clock->advance(OpenNote::kSaveDelayMs);
        clock->advance(OpenNote::kTypingRestMs);
        settle();
        clock->advance(100);
        settle();
    }
    void typeNewTask() { type(plan, QString::fromUtf8(planText) + "- [ ] Neu >2026-07-13 17:00-17:30\n"); }

    // The blocks of the three days, "yyyy-MM-dd HH:mm title", sorted.
    QStringList blocks() const
    {
        QStringList out;
        for (const auto &e :
            service->store().events(test::local("2026-07-10 00:00"), test::local("2026-07-16 00:00")))
            out.append(e.start.toString("yyyy-MM-dd HH:mm ") + e.title);
        out.sort();
        return out;
    }
};

TEST(BlockingConsent, NothingIsWrittenBeforeTheQuestionIsAnswered)
{
    AdoptRig rig;
    rig.startFresh();
    rig.adopt();

    ASSERT_TRUE(rig.consent().question().has_value());
    EXPECT_EQ(rig.consent().question()->tasks, 3) << "open, dated and timed, today or later";
    EXPECT_EQ(rig.consent().question()->calendar, "Mirvo");
    rig.typeNewTask();
    EXPECT_TRUE(rig.blocks().isEmpty());
    EXPECT_EQ(readFile(rig.offer), rig.offerText) << "no marker, no new order of the tokens";
    EXPECT_TRUE(rig.consent().question().has_value());
}

struct AnswerRow
{
    const char *name;
    BlockingConsent::Answer answer;
    QStringList blocks;
    bool autoBlockAfter;
};

class BlockingAnswers : public testing::TestWithParam<AnswerRow>
{
};

TEST_P(BlockingAnswers, DecideWhatTheBlockingWrites)
{
    AdoptRig rig;
    rig.startFresh();
    rig.adopt();
    ASSERT_TRUE(rig.consent().question().has_value());

    rig.consent().answer(GetParam().answer);
    rig.settle();
    EXPECT_FALSE(rig.consent().question().has_value());
    rig.typeNewTask();
    EXPECT_EQ(rig.blocks(), GetParam().blocks);
    EXPECT_EQ(rig.state->config().autoBlockTasks.value_or(true), GetParam().autoBlockAfter);
    EXPECT_EQ(Config::read()->autoBlockTasks.value_or(true), GetParam().autoBlockAfter);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockingAnswers,
    testing::Values(AnswerRow { "BlockThem", BlockingConsent::Answer::blockThem,
                        { "2026-07-13 15:30 Angebot prüfen", "2026-07-13 17:00 Neu",
                            "2026-07-14 09:00 Rückruf", "2026-07-15 10:00 Planung" },
                        true },
        AnswerRow { "OnlyNewTasks", BlockingConsent::Answer::onlyNew, { "2026-07-13 17:00 Neu" }, true },
        AnswerRow { "SwitchOff", BlockingConsent::Answer::switchOff, {}, false }),
    [](const testing::TestParamInfo<AnswerRow> &row) { return std::string(row.param.name); });

// The answer holds for the next start; the first pass after the start looks at every task of the
// vault, so a task another program added while the window was closed is blocked without an edit.
TEST(BlockingConsent, TheAnswerHoldsAfterARestartWhoseFirstPassCoversTheVault)
{
    AdoptRig rig;
    rig.startFresh();
    rig.adopt();
    rig.consent().answer(BlockingConsent::Answer::onlyNew);
    rig.settle();
    rig.state.reset();

    writeFile(rig.plan, rig.planText + "- [ ] Nachgetragen >2026-07-14 14:00-15:00\n");
    const Config saved = *Config::read();
    rig.start({ [&](Config &c) { c = saved; }, rig.clock, 30 });
    rig.settle();
    EXPECT_FALSE(rig.consent().question().has_value());
    EXPECT_EQ(rig.blocks(), QStringList { "2026-07-14 14:00 Nachgetragen" });
}

// Switched off and on again, the blocking asks about what gathered meanwhile.
TEST(BlockingConsent, SwitchedOnAgainItAsksAgain)
{
    AdoptRig rig;
    rig.startFresh();
    rig.adopt();
    rig.consent().answer(BlockingConsent::Answer::switchOff);
    rig.settle();
    ASSERT_FALSE(rig.consent().question().has_value());

    Config on = rig.state->config();
    on.autoBlockTasks.reset();
    rig.state->updateConfig(on);
    rig.settle();
    ASSERT_TRUE(rig.consent().question().has_value());
    EXPECT_EQ(rig.consent().question()->tasks, 3);
    EXPECT_TRUE(rig.blocks().isEmpty());
}

// A vault whose tasks need no question (none would be blocked) blocks a newly typed one at once.
TEST(BlockingConsent, AVaultWithoutTimedTasksAsksNothing)
{
    AdoptRig rig;
    writeFile(rig.offer, "# Angebot\n- [ ] Vorbei >2026-07-10 09:00-10:00\n- [ ] Ohne Uhrzeit >2026-07-13\n");
    rig.planText = "# Plan\n";
    writeFile(rig.plan, rig.planText);
    rig.startFresh();
    rig.adopt();
    EXPECT_FALSE(rig.consent().question().has_value());
    rig.typeNewTask();
    EXPECT_EQ(rig.blocks(), QStringList { "2026-07-13 17:00 Neu" });
}

} // namespace

// The questions of the event preview as a person meets them: a click on a block opens the preview
// in its pop-up, a click on its Delete or Unschedule opens the question, which closes the pop-up
// (a pop-up closes as soon as another window shows) and must stay open and act on its own.
#include "BlockRig.h"

#include "support/Khal.h"
#include "ui/kit/Popover.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

using namespace mirvo;
using mirvo::test::BlockRig;
using mirvo::test::click;

namespace {

QAbstractButton *buttonNamed(QWidget *within, const QString &text)
{
    for (QAbstractButton *b : within->findChildren<QAbstractButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

struct QuestionCase
{
    const char *name;
    const char *rule; // the block's repetition, empty for a single one
    bool linked; // a task line owns the block
    const char *action; // the preview's quiet button
    const char *answer; // the question's button
    // What khal lists from a week ago for three weeks: "%1" stands for a week ago, "%2" for today,
    // "%3" for a week ahead.
    QStringList listed;
    const char *line; // the task line afterwards ("%2": today), empty without one
};

class PreviewQuestionTest : public testing::TestWithParam<QuestionCase>
{
};

TEST_P(PreviewQuestionTest, TheAnswerActsAfterThePopUpHasClosed)
{
    const QuestionCase &c = GetParam();
    BlockRig rig;
    const QDate today = QDate::currentDate();
    const QString day = BlockRig::today();
    const auto iso = [](const QDate &d) { return d.toString("yyyy-MM-dd"); };
    const bool series = QString(c.rule).size() > 0;
    // A series begins a week ago, so that "this and all later ones" keeps one occurrence before.
    const QString first = series ? iso(today.addDays(-7)) : day;
    rig.home.item("e.ics", "uid-e", "Fokus", first + " 09:00", first + " 10:00", c.rule);
    if (c.linked)
        rig.write("Plan.md", ("- [ ] Fokus >" + day + " 09:00-10:00 <!-- evt:uid-e -->\n").toUtf8());
    rig.start();
    rig.column.show();

    EventBlockView *block = rig.block(series ? "uid-e@" + day : "uid-e");
    click(block, QPoint(80, 20));
    ASSERT_NE(block->preview(), nullptr);
    auto *preview = qobject_cast<EventPreviewView *>(block->preview()->content());
    ASSERT_NE(preview, nullptr);
    QAbstractButton *action = buttonNamed(preview, c.action);
    ASSERT_NE(action, nullptr) << c.action;
    QTest::mouseClick(action, Qt::LeftButton);

    const QPointer<QMessageBox> question = preview->openQuestion();
    ASSERT_FALSE(question.isNull());
    // The pop-up has closed and its preview is gone with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(block->preview(), nullptr);
    ASSERT_FALSE(question.isNull()) << "the question went with the pop-up";
    EXPECT_TRUE(question->isVisible());
    QAbstractButton *answer = buttonNamed(question, c.answer);
    ASSERT_NE(answer, nullptr) << c.answer;
    QTest::mouseClick(answer, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(question.isNull());

    if (c.linked) {
        EXPECT_EQ(rig.read("Plan.md"), QString(c.line).arg(day));
        EXPECT_TRUE(mirvo::test::turnUntil([&] { return !rig.service->findEvent("uid-e"); }));
    }
    const mirvo::test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    QStringList expected;
    for (QString line : c.listed)
        expected << line.replace("%1", iso(today.addDays(-7)))
                        .replace("%2", day)
                        .replace("%3", iso(today.addDays(7)));
    EXPECT_EQ(khal.list(iso(today.addDays(-7)), "21d"), expected);
    rig.reindex();
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewQuestionTest,
    testing::Values(QuestionCase { "SingleEvent", "", false, "Delete", "Delete", {}, "" },
        QuestionCase { "OneOccurrence", "RRULE:FREQ=WEEKLY;COUNT=3", false, "Delete", "Only this occurrence",
            { "%1 09:00-10:00 Fokus", "%3 09:00-10:00 Fokus" }, "" },
        QuestionCase { "ThisAndFuture", "RRULE:FREQ=WEEKLY;COUNT=3", false, "Delete",
            "All future occurrences", { "%1 09:00-10:00 Fokus" }, "" },
        QuestionCase {
            "TaskBlock", "", true, "Unschedule", "Remove from calendar", {}, "- [ ] Fokus >%2\n" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

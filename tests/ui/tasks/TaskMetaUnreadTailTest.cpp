// The task meta editor opened from a line's chip and closed with Apply: a tail it cannot read stays
// as it is written unless a day is set in its place, and Apply without a change writes nothing.
#include "ui/editor/ClickRig.h"

#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/TaskMetaChips.h"
#include "ui/tasks/TaskMetaEditor.h"
#include "ui/tasks/TaskMetaPreview.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ClickRig;
using Kind = TaskMetaChips::Kind;

namespace {

struct LineRig : ClickRig
{
    explicit LineRig(const QString &line)
        : before(QStringLiteral("# Plan\n") + line + QStringLiteral("\n- [ ] Next\n"))
    {
        load(before);
    }

    // Clicks the chip that begins with `tail` and gives the editor it opened.
    TaskMetaEditor *open(const QString &tail)
    {
        click(at(tail));
        return panel() ? panel()->findChild<TaskMetaEditor *>() : nullptr;
    }
    void apply(TaskMetaEditor *editor)
    {
        QTest::mouseClick(editor->buttons()->applyButton(), Qt::LeftButton);
    }
    template<typename Content> Content *popover(TaskMetaEditor *editor, Kind kind)
    {
        QTest::mouseClick(editor->chips()->chip(kind), Qt::LeftButton);
        Popover *shown = editor->chips()->popover();
        return shown && shown->isVisible() ? qobject_cast<Content *>(shown->content()) : nullptr;
    }
    QString line(int n = 1) const { return view.normalizedText().split(u'\n').value(n); }

    QString before;
};

struct UnchangedRow
{
    const char *name;
    const char *line;
    const char *chip; // the text the date chip starts with
    const char *dateChip; // what the date chip shows; nullptr: a day, named relative to today
};

class ApplyWithoutAChange : public ::testing::TestWithParam<UnchangedRow>
{
};

TEST_P(ApplyWithoutAChange, LeavesTheLineAsItIsWritten)
{
    const UnchangedRow &row = GetParam();
    LineRig rig(QString::fromUtf8(row.line));
    TaskMetaEditor *editor = rig.open(QString::fromUtf8(row.chip));
    ASSERT_NE(editor, nullptr);
    if (row.dateChip) {
        EXPECT_EQ(editor->chips()->chip(Kind::date)->text(), QString::fromUtf8(row.dateChip));
    }

    rig.apply(editor);

    EXPECT_EQ(rig.panel(), nullptr);
    EXPECT_EQ(rig.view.normalizedText(), rig.before);
    EXPECT_EQ(rig.file(), rig.before);
}

INSTANTIATE_TEST_SUITE_P(Tails, ApplyWithoutAChange,
    ::testing::Values(
        UnchangedRow { "UnreadableDay", "- [ ] Kaputt >2026-13-45 09:00", ">2026-13-45", "2026-13-45 09:00" },
        UnchangedRow { "UnreadableDayAfterAPriority", "- [ ] Kaputt !hoch >2026-02-30 9:00-10:00",
            ">2026-02-30", "2026-02-30 9:00-10:00" },
        UnchangedRow { "UnreadableTime", "- [ ] Call >2026-07-13 25:00", ">2026-07-13", nullptr },
        UnchangedRow { "StartWithoutLeadingZero", "- [ ] Call >2026-07-13 9:00", ">2026-07-13", nullptr }),
    [](const auto &row) { return std::string(row.param.name); });

// A change of the priority alone keeps the tag it cannot read; the preview shows what stays.
TEST(UnreadableTail, APriorityChangeKeepsTheTag)
{
    LineRig rig(QStringLiteral("- [ ] Kaputt >2026-13-45 09:00"));
    TaskMetaEditor *editor = rig.open(QStringLiteral(">2026-13-45"));
    ASSERT_NE(editor, nullptr);
    auto *list = rig.popover<PriorityList>(editor, Kind::priority);
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->rows().at(1), Qt::LeftButton);
    EXPECT_EQ(editor->preview()->markdown(), "!hoch >2026-13-45 09:00");

    rig.apply(editor);

    EXPECT_EQ(rig.line(), "- [ ] Kaputt !hoch >2026-13-45 09:00");
    EXPECT_EQ(rig.file().split(u'\n').value(1), rig.line());
}

// A day set in the date popover takes the place of the tag; the time that did read stays.
TEST(UnreadableTail, ADaySetReplacesTheTag)
{
    LineRig rig(QStringLiteral("- [ ] Kaputt >2026-13-45 09:00"));
    TaskMetaEditor *editor = rig.open(QStringLiteral(">2026-13-45"));
    ASSERT_NE(editor, nullptr);
    auto *date = rig.popover<TaskDatePopover>(editor, Kind::date);
    ASSERT_NE(date, nullptr);
    const QDate today = QDate::currentDate();
    QTest::mouseClick(date->quickDayButtons().at(0), Qt::LeftButton);

    rig.apply(editor);

    EXPECT_EQ(rig.line(),
        QStringLiteral("- [ ] Kaputt >") + today.toString(QStringLiteral("yyyy-MM-dd")) + " 09:00-10:00");
}

} // namespace

/*
 * Checks which of its contents the planning detail shows: the week view, the month view, or the
 * setup card in place of both while no target calendar is ready. The rig first brings the state
 * into the wanted condition and then opens the detail on a tab. Clicks on the tabs or the card
 * change the state or the tab, and the tests ask the detail again for its present content, because
 * a view or card that is not shown is returned as null. Changes that follow from the card are
 * waited for by turning the event loop.
 */
#include "ui/planning/PreviewRig.h"

#include "core/config/Config.h"
#include "ui/planning/mode/MonthView.h"
#include "ui/planning/mode/PlanningDetail.h"
#include "ui/planning/mode/WeekView.h"
#include "ui/settings/CalendarSetupCard.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace mirvo;
using mirvo::test::PreviewRig;
using mirvo::test::turnUntil;
using Tab = mirvo::PlanningDetail::CalendarTab;

namespace {

// As a member of the derived rig the detail is destroyed before the state it was built on.
struct DetailRig : PreviewRig
{
    std::unique_ptr<PlanningDetail> detail;

    // Call it once the state has started and has the calendar access the test wants, since the
    // ports are made from that state.
    PlanningDetail &open(Tab tab = Tab::week)
    {
        detail = std::make_unique<PlanningDetail>(planningPortsOf(*state), tab);
        detail->resize(900, 700);
        detail->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(detail.get()));
        return *detail;
    }
    // Starts with a target calendar name that no calendar of the store has.
    AppState &startWithoutTarget()
    {
        AppState &s = start();
        // The configuration is copied, changed and set as a whole; a change to the copy alone
        // would not reach the state.
        Config c = s.config();
        c.targetCalendarName = "Nirgends";
        s.setConfig(c);
        // The identifier is cleared as well, so that neither a name nor an identifier points to a
        // calendar of the store when the detail opens.
        s.setTargetCalendarIdentifier(std::nullopt);
        return s;
    }
};

TEST(PlanningDetail, SwitchingTabsMakesAFreshViewAtTheCurrentPeriod)
{
    DetailRig rig;
    rig.start();
    ASSERT_TRUE(rig.state->calendarReady());
    PlanningDetail &detail = rig.open();
    ASSERT_TRUE(detail.weekView());
    EXPECT_FALSE(detail.setupCard());
    EXPECT_EQ(detail.tabButton(Tab::week)->text(), "Week");
    EXPECT_EQ(detail.tabButton(Tab::month)->text(), "Month");
    EXPECT_TRUE(detail.tabButton(Tab::week)->isChecked());
    // Moves two weeks away, so that finding the current week after the return below proves the
    // view is a new one and not the old one shown again.
    detail.weekView()->shift(14);

    detail.tabButton(Tab::month)->click();
    EXPECT_EQ(detail.calendarTab(), Tab::month);
    EXPECT_FALSE(detail.weekView());
    ASSERT_TRUE(detail.monthView());
    EXPECT_EQ(detail.monthView()->monthStart(), MonthView::startOfMonth(QDate::currentDate()));

    detail.tabButton(Tab::week)->click();
    ASSERT_TRUE(detail.weekView());
    EXPECT_EQ(detail.weekView()->weekStart(), WeekView::startOfWeek(QDate::currentDate()));
    // The count belongs to the fresh view, so a value above zero means that this view has read its
    // week itself.
    EXPECT_TRUE(turnUntil([&] { return detail.weekView()->loadCount() > 0; }));
}

TEST(PlanningDetail, WithoutATargetCalendarOnlyTheCardShowsAndItsChoiceIsSaved)
{
    DetailRig rig;
    rig.startWithoutTarget();
    // Opened on the month tab, not the default week, so that the end of the test can tell that the
    // tab was kept while the card was showing.
    PlanningDetail &detail = rig.open(Tab::month);
    CalendarSetupCard *card = detail.setupCard();
    ASSERT_TRUE(card);
    EXPECT_FALSE(detail.weekView());
    EXPECT_FALSE(detail.monthView());
    // The tab buttons are absent too, not merely disabled.
    EXPECT_FALSE(detail.tabButton(Tab::week));
    EXPECT_EQ(card->titleLabel()->text(), "Where should time blocks go?");
    // The writable calendars of the store: the target one and the team's, the first suggested.
    ASSERT_EQ(card->calendarChoice()->count(), 2);
    // The item's data is the calendar's folder relative to the store and serves as its identifier;
    // the text joins the display name with the folder above, "Team" and "Work".
    EXPECT_EQ(card->calendarChoice()->itemData(0).toString(), "Lokal/mirvo");
    EXPECT_EQ(card->calendarChoice()->itemText(1), "Team — Work");
    EXPECT_EQ(card->chosen(), "Lokal/mirvo");

    card->calendarChoice()->setCurrentIndex(1);
    card->applyButton()->click();
    EXPECT_EQ(rig.state->targetCalendarIdentifier().value_or(QString()), "Work/team");
    // The choice is in the configuration file, and the detail shows the chosen tab.
    const auto saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->targetCalendarID.value_or(QString()), "Work/team");
    EXPECT_EQ(saved->targetCalendarName, "Team");
    EXPECT_TRUE(turnUntil([&] { return detail.monthView() != nullptr; }));
    EXPECT_FALSE(detail.setupCard());
}

TEST(PlanningDetail, AStoreThatIsGoneIsNamedAndAskingAgainFindsItBack)
{
    DetailRig rig;
    rig.start();
    ASSERT_TRUE(rig.state->calendarReady());
    // The store was used and its folder is gone (a drive not mounted): no access, nothing to choose.
    const QString root = rig.home.root;
    ASSERT_TRUE(QDir(root).removeRecursively());
    // The state keeps the access as a value of its own, so after the folder is removed the new
    // answer is handed to it before the detail opens.
    rig.state->setHasCalendarAccess(rig.state->calendar().hasAccess());
    ASSERT_FALSE(rig.state->calendarReady());
    PlanningDetail &detail = rig.open();
    CalendarSetupCard *card = detail.setupCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->folderLabel()->text(), root);
    // With no calendar to choose from there is nothing to apply, so only the button that asks for
    // access is of use.
    EXPECT_FALSE(card->applyButton()->isVisible());

    // Still gone: the card stays and says why.
    card->allowButton()->click();
    ASSERT_TRUE(turnUntil([&] { return card->denied(); }));
    EXPECT_TRUE(card->deniedNotice()->text().contains(root)) << card->deniedNotice()->text().toStdString();
    // Gives a queued change of content the chance to run; the same pointer afterwards means that
    // the card was neither removed nor replaced.
    QCoreApplication::processEvents();
    EXPECT_EQ(detail.setupCard(), card);

    // Back: access, and the configured target calendar is found again without a new choice.
    test::writeFile(root + "/Lokal/mirvo/displayname", "Mirvo");
    card->allowButton()->click();
    EXPECT_TRUE(turnUntil([&] { return rig.state->calendarReady(); }));
    // The detail was opened on the default tab, so the week view takes the card's place.
    EXPECT_TRUE(turnUntil([&] { return detail.weekView() != nullptr; }));
}

TEST(PlanningDetail, TheCardSpeaksGerman)
{
    DetailRig rig;
    rig.startWithoutTarget();
    Localization::setActiveLanguage("de");
    // Built without the detail and after the language is set, so that its texts are made in
    // German. The calendar's name comes from the store and stays as it is.
    CalendarSetupCard card(*rig.state, rig.state->calendar());
    EXPECT_EQ(card.titleLabel()->text(), "Wohin sollen Zeitblöcke?");
    EXPECT_EQ(card.calendarChoice()->itemText(1), "Team — Work");
    EXPECT_EQ(card.applyButton()->text(), QString::fromUtf8("Übernehmen"));
}

} // namespace

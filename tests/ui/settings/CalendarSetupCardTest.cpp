/*
 * Drives the calendar setup card over a calendar store of plain files and checks its two faces:
 * asking for access while the state has none, and choosing the target calendar once it has. A test
 * writes or removes files under the rig's root, starts the state, opens the card, presses the
 * card's own controls, then reads back labels, state and saved configuration. The order matters,
 * because the card is built over a started state and shows what the store held when it was listed.
 * Links meant for the desktop are caught by a hook that lasts as long as its object.
 */
#include "ui/settings/CalendarSetupCard.h"
#include "core/appstate/StatusModel.h"
#include "platform/desktop/LinkOpener.h"
#include "support/CalendarStateRig.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;
using mirvo::test::waitUntil;

namespace {

// Takes the links the card hands to the desktop, instead of xdg-open.
struct OpenedLinks
{
    QList<QUrl> urls;
    // Installs the hook while the object is being built and keeps what setHook returned, so that
    // the former hook can be put back. The lambda writes through this, so the object has to stay
    // where it is while the hook is set; urls is declared first and therefore already exists when
    // the hook goes in.
    platform::LinkOpener::Hook previous = platform::LinkOpener::setHook([this](const QUrl &url) {
        urls << url;
        return true;
    });
    // Without this the hook would go on pointing at a dead object, and the next link opened in the
    // same process would be appended to it.
    ~OpenedLinks() { platform::LinkOpener::setHook(previous); }
};

// The card sits in the derived part, which C++ destroys before the base, so it is gone before the
// state it was built over.
struct CardRig : test::CalendarStateRig
{
    std::unique_ptr<CalendarSetupCard> card;

    // With a configured target calendar that no calendar of the store is.
    AppState &startWithoutTarget()
    {
        Setup setup;
        setup.configure = [](Config &c) { c.targetCalendarName = "Nirgends"; };
        return start(setup);
    }
    CalendarSetupCard &open()
    {
        // Needs start() to have run, since the state is dereferenced here. A second call replaces
        // the earlier card and ends references to it.
        card = std::make_unique<CalendarSetupCard>(*state, state->calendar());
        card->resize(452, 400);
        // The tests ask isVisible(), which is true for a child only once the card itself is shown.
        card->show();
        return *card;
    }
    // The row texts in the order the user sees them, so that one comparison covers which calendars
    // are listed, their labels and their sorting.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < card->calendarChoice()->count(); ++i)
            out << card->calendarChoice()->itemText(i);
        return out;
    }
};

struct DeniedCase
{
    const char *name;
    // Takes the store away after it was used once; returns the folder the button should open.
    std::function<QString(const QString &root)> takeAway;
    // A fragment of the notice, looked for with contains(), so the wording around it may change.
    const char *why;
};

class CalendarSetupCardDenied : public ::testing::TestWithParam<DeniedCase>
{
};

TEST_P(CalendarSetupCardDenied, NamesTheFolderAndWhyAndOffersToOpenIt)
{
    CardRig rig;
    AppState &state = rig.start();
    const QString opens = GetParam().takeAway(rig.home.root);
    // The flag is refreshed by hand from the damaged store, so the card opens on a state that
    // already knows it has no access.
    state.setHasCalendarAccess(state.calendar().hasAccess());
    ASSERT_FALSE(state.hasCalendarAccess());

    CalendarSetupCard &card = rig.open();
    EXPECT_EQ(card.titleLabel()->text(), "Time needs the calendar.");
    EXPECT_TRUE(card.explanation()->text().contains("vdir"));
    EXPECT_EQ(card.folderLabel()->text(), rig.home.root);
    EXPECT_TRUE(card.folderLabel()->isVisible());
    EXPECT_TRUE(card.allowButton()->isVisible());
    // Having no access and having been denied are two things: the notice waits for a request that
    // failed.
    EXPECT_FALSE(card.deniedNotice()->isVisible()) << "nothing is denied before the first request";
    EXPECT_FALSE(card.openFolderButton()->isVisible());
    EXPECT_FALSE(card.calendarChoice()->isVisible());

    card.allowButton()->click();
    // Polled, because the answer need not be there when click() returns.
    ASSERT_TRUE(waitUntil([&] { return card.denied(); }));
    EXPECT_TRUE(card.deniedNotice()->isVisible());
    const QString notice = card.deniedNotice()->text();
    EXPECT_TRUE(notice.contains(rig.home.root)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(GetParam().why)) << notice.toStdString();
    EXPECT_TRUE(card.allowButton()->isVisible()) << "the folder can come back: asking again stays possible";
    // The refusal is told on the card alone; the status line stays empty.
    EXPECT_TRUE(state.status().text().isEmpty());

    OpenedLinks links;
    ASSERT_TRUE(card.openFolderButton()->isVisible());
    card.openFolderButton()->click();
    // Comparing the whole list also proves that one click opens one link.
    EXPECT_EQ(links.urls, QList<QUrl>({ QUrl::fromLocalFile(opens) }));
}

INSTANTIATE_TEST_SUITE_P(CalendarSetupCard, CalendarSetupCardDenied,
    ::testing::Values(DeniedCase { "Missing",
                          [](const QString &root) {
                              // With the root gone, its parent is the nearest folder left to open.
                              EXPECT_TRUE(QDir(root).removeRecursively());
                              return QFileInfo(root).path();
                          },
                          "is missing" },
        DeniedCase { "Emptied",
            [](const QString &root) {
                // The root survives and only the account folder inside it goes, so the root itself
                // is what the button opens.
                EXPECT_TRUE(QDir(root + "/Lokal").removeRecursively());
                return root;
            },
            "holds no calendar" },
        DeniedCase { "NotAFolder",
            [](const QString &root) {
                // A plain file takes the root's place. The path exists but is no folder, so the
                // parent is opened, as for "/file" in NearestExistingFolder.
                EXPECT_TRUE(QDir(root).removeRecursively());
                test::writeFile(root, "not a folder");
                return QFileInfo(root).path();
            },
            "cannot be read or written" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CalendarSetupCard, AStoreThatComesBackLeadsToTheChoiceWithTheSuggestion)
{
    CardRig rig;
    test::writeFile(rig.home.root + "/Work/team/displayname", "Team");
    AppState &state = rig.startWithoutTarget();
    ASSERT_FALSE(state.targetCalendarIdentifier());
    // Only the flag is false; the files are intact, so the request made by the button succeeds.
    state.setHasCalendarAccess(false);
    CalendarSetupCard &card = rig.open();
    ASSERT_TRUE(card.allowButton()->isVisible());

    card.allowButton()->click();
    ASSERT_TRUE(waitUntil([&] { return state.hasCalendarAccess(); }));
    EXPECT_FALSE(card.denied());
    EXPECT_EQ(card.titleLabel()->text(), "Where should time blocks go?");
    EXPECT_FALSE(card.allowButton()->isVisible());
    EXPECT_FALSE(card.folderLabel()->isVisible());
    EXPECT_EQ(rig.entries(), QStringList({ "Mirvo — Lokal", "Team — Work" }));
    // The identifier is built from the folder names, "Lokal/mirvo", not from the title "Mirvo"
    // shown in the list.
    EXPECT_EQ(card.chosen(), "Lokal/mirvo") << "\"mirvo\" is a preferred title";
    EXPECT_TRUE(card.applyButton()->isEnabled());
}

TEST(CalendarSetupCard, ApplyWritesTheChosenCalendarAndSaysWhereBlocksGo)
{
    CardRig rig;
    test::writeFile(rig.home.root + "/iCloud/work/displayname", "Work");
    test::writeFile(rig.home.root + "/iCloud/home/displayname", "Home");
    test::writeFile(rig.home.root + "/Exchange/tasks/displayname", "Tasks");
    // The empty marker file is enough to keep this calendar out, although "Abos" would otherwise
    // sort first.
    test::writeFile(rig.home.root + "/Abos/feiertage/.readonly", "");
    AppState &state = rig.startWithoutTarget();
    CalendarSetupCard &card = rig.open();
    // Capitals sort before small letters, which puts "iCloud" after "Lokal"; a comparison that
    // ignores case would swap the two.
    EXPECT_EQ(
        rig.entries(), QStringList({ "Tasks — Exchange", "Mirvo — Lokal", "Home — iCloud", "Work — iCloud" }))
        << "writable ones only, by account, then title";
    EXPECT_EQ(card.chosen(), "Exchange/tasks");

    // Rows count from zero, so 3 is "Work — iCloud".
    card.calendarChoice()->setCurrentIndex(3);
    // Return on the list applies the choice without the button.
    QTest::keyClick(card.calendarChoice(), Qt::Key_Return);
    EXPECT_EQ(state.targetCalendarIdentifier().value_or(QString()), "iCloud/work");
    EXPECT_TRUE(state.calendarReady());
    // Read back from disk, so this checks the written file and not just the state; the name
    // "Nirgends" must have given way to "Work".
    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->targetCalendarID.value_or(QString()), "iCloud/work");
    EXPECT_EQ(saved->targetCalendarName, "Work");
    EXPECT_EQ(state.status().text(), "Time blocks go into \"Work\".");
}

TEST(CalendarSetupCard, NothingToApplyWithoutAWritableCalendarOrWhenTheChoiceTurnedReadOnly)
{
    CardRig rig;
    test::writeFile(rig.home.root + "/Work/team/displayname", "Team");
    AppState &state = rig.startWithoutTarget();
    CalendarSetupCard &card = rig.open();
    ASSERT_EQ(card.chosen(), "Lokal/mirvo");

    // Read-only since it was listed: Apply finds it no more and changes nothing.
    test::writeFile(rig.home.root + "/Lokal/mirvo/.readonly", "");
    card.applyButton()->click();
    EXPECT_FALSE(state.targetCalendarIdentifier());
    EXPECT_TRUE(state.status().text().isEmpty());

    test::writeFile(rig.home.root + "/Work/team/.readonly", "");
    // Hiding and showing makes the card list the store again, now with both calendars read-only.
    card.hide();
    card.show();
    EXPECT_EQ(card.calendarChoice()->count(), 0);
    EXPECT_TRUE(card.chosen().isEmpty());
    EXPECT_FALSE(card.applyButton()->isEnabled());
}

TEST(CalendarSetupCard, NearestExistingFolder)
{
    test::TempHome home;
    const QString base = home.filePath("a");
    QDir().mkpath(base);
    test::writeFile(base + "/file", "x");
    const std::pair<QString, QString> cases[] = { { base, base }, { base + "/b/c", base },
        { base + "/file", base }, { base + "/file/deeper", base }, { QString(), QString() } };
    // A missing path climbs to the first folder that exists: "b/c" goes up two steps,
    // "file/deeper" passes over the plain file as well. An empty path stays empty.
    for (const auto &[path, nearest] : cases)
        EXPECT_EQ(CalendarSetupCard::nearestExistingFolder(path), nearest) << path.toStdString();
}

TEST(CalendarSetupCard, SpeaksGerman)
{
    CardRig rig;
    AppState &state = rig.startWithoutTarget();
    Localization::setActiveLanguage("de");
    CalendarSetupCard &card = rig.open();
    EXPECT_EQ(card.titleLabel()->text(), "Wohin sollen Zeitblöcke?");
    EXPECT_EQ(card.applyButton()->text(), QString::fromUtf8("Übernehmen"));
    // The open card follows the state: losing access turns it back to the request without
    // reopening.
    state.setHasCalendarAccess(false);
    EXPECT_EQ(card.titleLabel()->text(), "Die Zeitplanung braucht den Kalender.");
    EXPECT_EQ(card.allowButton()->text(), "Kalenderzugriff erlauben");
}

// The choice of the target calendar sets the automatic blocking going: the card says so before it
// is made, and that the tasks already in the notes are asked about first. Each card is also kept as
// a picture in build/screenshots for a person to look at.
struct BlockingNoteRow
{
    // Names the test row and also the picture file, so it must be unique and fit for a file name.
    const char *name;
    const char *language;
    bool autoBlock;
    const char *said; // none: the card says nothing of it
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const BlockingNoteRow &row, std::ostream *os)
{
    *os << row.name;
}

class CalendarSetupCardBlocking : public ::testing::TestWithParam<BlockingNoteRow>
{
};

TEST_P(CalendarSetupCardBlocking, TheChoiceSaysThatTimedTasksBecomeEvents)
{
    const BlockingNoteRow &row = GetParam();
    CardRig rig;
    test::CalendarStateRig::Setup setup;
    setup.configure = [&](Config &c) {
        c.targetCalendarName = "Nirgends";
        c.autoBlockTasks = row.autoBlock;
    };
    rig.start(setup);
    Localization::setActiveLanguage(row.language);
    CalendarSetupCard &card = rig.open();
    // Proves the card is at the choice; otherwise a hidden note in the BlockingOff row would prove
    // nothing.
    ASSERT_TRUE(card.calendarChoice()->isVisible());
    if (row.said) {
        EXPECT_TRUE(card.blockingNote()->isVisible());
        EXPECT_EQ(card.blockingNote()->text(), QString::fromUtf8(row.said));
    } else {
        EXPECT_FALSE(card.blockingNote()->isVisible());
    }
    // The card takes the size it asks for, and the events are processed so that the layout has
    // settled before the picture and the geometry check.
    card.resize(card.sizeHint());
    QCoreApplication::processEvents();
    const QString shots = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    card.grab().save(shots + QStringLiteral("/calendar-setup-card-%1.png").arg(QString::fromUtf8(row.name)));
    // geometry() is in the parent's coordinates and bottom() is the last row inside: in a parent
    // 300 high, a button ending flush has bottom 299 and passes.
    EXPECT_LT(card.applyButton()->geometry().bottom(), card.applyButton()->parentWidget()->height())
        << "the card holds all it says";
}

const BlockingNoteRow blockingRows[] = {
    { "English", "en", true,
        "Tasks with a date and a time are added to this calendar automatically when their note is saved. "
        "Before adding tasks that are already in your notes, Mirvo asks." },
    { "German", "de", true,
        "Aufgaben mit Datum und Uhrzeit werden automatisch in diesen Kalender eingetragen, sobald ihre Notiz "
        "gespeichert ist. Bevor Aufgaben eingetragen werden, die schon in deinen Notizen stehen, fragt Mirvo "
        "nach." },
    { "BlockingOff", "en", false, nullptr },
};

INSTANTIATE_TEST_SUITE_P(CalendarSetupCard, CalendarSetupCardBlocking, ::testing::ValuesIn(blockingRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

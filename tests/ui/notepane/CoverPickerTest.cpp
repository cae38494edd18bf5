/*
 * Tests the cover picker on two levels. PickerRig shows the sheet alone and collects the choices
 * its callback receives, which covers presets, closing, picture files and the photo search.
 * PaneRig opens a note in an EditorPane, so a choice runs on into the note's file, the banner and
 * the status line. Photo tests point UnsplashService at a LoopbackHttp server, set a route before
 * the search that needs it, wait for searchFinished and, for a download, coverDownloadFinished,
 * and reset the service's address at the end.
 */
#include "support/LoopbackHttp.h"

#include "../UiRig.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/UnsplashService.h"
#include "core/tasks/TaskParser.h"
#include "core/text/NoteFrontmatter.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/CoverPickerView.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PhotoCell.h"
#include "ui/notepane/PhotoSearchPanel.h"
#include "ui/notepane/PresetCell.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"
#include "ui/style/GroupTitle.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LoopbackHttp;
using mirvo::test::readFile;
using mirvo::test::UiRig;
using mirvo::test::waitFor;

namespace {

// The name is put into the JSON as it is, so a caller can pass escapes such as \n that turn into
// real characters when the answer is parsed. An unescaped quote in it would break the document.
QByteArray photoJson(const QByteArray &id, const QString &base, const QByteArray &name = "Ann Lee")
{
    return R"({"id":")" + id + R"(","urls":{"small":")" + base.toUtf8() + "/thumb/" + id + R"(","regular":")"
        + base.toUtf8() + "/full/" + id + R"("},"links":{"download_location":")" + base.toUtf8() + "/photos/"
        + id + R"(/download"},"user":{"name":")" + name
        + R"(","links":{"html":"https://unsplash.com/@ann"}}})";
}

// A picker over a note's cover value, with the choices it hands back.
struct PickerRig
{
    // The callback holds this rig's address, so a rig has to stay where it was built.
    explicit PickerRig(
        const std::optional<QString> &current, const std::optional<QString> &key = std::nullopt)
        : picker(current, key, [this](const CoverChoice &c) { choices.append(c); })
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        picker.show();
        (void)QTest::qWaitForWindowExposed(&picker);
    }
    QStringList titles() const
    {
        QStringList out;
        for (const GroupTitle *t : picker.findChildren<GroupTitle *>())
            out << t->title();
        return out;
    }
    // Collects each ringed cell instead of stopping at the first, so that a second ring would show
    // up in the comparison.
    QStringList marked() const
    {
        QStringList out;
        for (const PresetCell *c : picker.presetCells()) {
            if (c->marked())
                out << c->preset().id;
        }
        return out;
    }

    // Must stand before the picker: the picker's callback appends here, and members are destroyed
    // in reverse order, so the list outlives it.
    QList<CoverChoice> choices;
    CoverPickerView picker;
};

TEST(CoverPicker, WithoutAKeyOnlyColoursAndThePictureButtonAreOffered)
{
    PickerRig rig(std::nullopt);
    EXPECT_EQ(rig.titles(), QStringList { "Colors" });
    EXPECT_EQ(rig.picker.photoSearch(), nullptr);
    EXPECT_EQ(rig.picker.findChildren<QLineEdit *>().size(), 0);
    // Asserted, not just expected, because cell 6 is read next.
    ASSERT_EQ(rig.picker.presetCells().size(), 8);
    // The id is what a cover value carries, as in color:sunset; the tool tip shows the label.
    EXPECT_EQ(rig.picker.presetCells()[6]->preset().id, "sunset");
    EXPECT_EQ(rig.picker.presetCells()[6]->toolTip(), "Sunset");
    // A note without a cover: nothing to remove, no cell ringed.
    EXPECT_EQ(rig.picker.removeButton(), nullptr);
    EXPECT_TRUE(rig.marked().isEmpty());
    EXPECT_EQ(rig.picker.size(), QSize(440, 580));
}

struct MarkCase
{
    const char *name;
    QString current;
    QStringList marked;
};

class CoverPickerMarkTest : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(CoverPickerMarkTest, OnlyThePresetThatIsTheCoverIsRinged)
{
    PickerRig rig(GetParam().current);
    EXPECT_EQ(rig.marked(), GetParam().marked);
    // The remove button depends on there being a cover value, not on a preset: the file row has no
    // ring and still gets the button.
    EXPECT_NE(rig.picker.removeButton(), nullptr);
}

// The label row differs from the first in its capital letter alone and rings nothing, since ids
// are compared exactly.
INSTANTIATE_TEST_SUITE_P(Rows, CoverPickerMarkTest,
    ::testing::Values(MarkCase { "mint", "color:mint", { "mint" } }, MarkCase { "label", "color:Mint", {} },
        MarkCase { "file", "/home/ann/cover.png", {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CoverPicker, ACellChoosesItsPresetOnceAndClosesTheSheet)
{
    PickerRig rig(std::nullopt);
    QTest::mouseClick(rig.picker.presetCells()[6], Qt::LeftButton);
    ASSERT_EQ(rig.choices.size(), 1);
    EXPECT_EQ(rig.choices[0].kind, CoverChoice::Kind::color);
    // The choice carries the bare id. The "color:" prefix is added on the way into the note, where
    // mint is written as color:mint.
    EXPECT_EQ(rig.choices[0].value, "sunset");
    EXPECT_FALSE(rig.picker.isVisible());
    EXPECT_EQ(rig.picker.result(), QDialog::Accepted);
}

// Each way out closes its sheet, so each gets a rig of its own. Removing is a choice of its own
// kind, which lets the receiver tell "no cover" from leaving without a choice.
TEST(CoverPicker, EscapeAndCloseLeaveWithoutAChoiceAndRemoveChoosesNoCover)
{
    PickerRig escape(QStringLiteral("color:ink"));
    QTest::keyClick(&escape.picker, Qt::Key_Escape);
    EXPECT_FALSE(escape.picker.isVisible());
    EXPECT_TRUE(escape.choices.isEmpty());

    PickerRig close(QStringLiteral("color:ink"));
    QTest::mouseClick(&close.picker.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(close.picker.isVisible());
    EXPECT_TRUE(close.choices.isEmpty());

    PickerRig remove(QStringLiteral("color:ink"));
    QTest::mouseClick(remove.picker.removeButton(), Qt::LeftButton);
    ASSERT_EQ(remove.choices.size(), 1);
    EXPECT_EQ(remove.choices[0].kind, CoverChoice::Kind::remove);
}

TEST(CoverPicker, APictureFileIsChosenByItsAbsolutePathAndACancelChangesNothing)
{
    PickerRig rig(std::nullopt);
    // Takes the place of the file dialog, which would wait for a person. An empty optional means
    // cancelled, and the sheet must then stay open for the second attempt below.
    rig.picker.chooseImageFile = [] { return std::optional<QString>(); };
    QTest::mouseClick(&rig.picker.imageButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.picker.isVisible());
    EXPECT_TRUE(rig.choices.isEmpty());

    rig.picker.chooseImageFile
        = [] { return std::optional<QString>(QDir::current().filePath("a/../b.png")); };
    QTest::mouseClick(&rig.picker.imageButton(), Qt::LeftButton);
    ASSERT_EQ(rig.choices.size(), 1);
    EXPECT_EQ(rig.choices[0].kind, CoverChoice::Kind::localImage);
    // The a/.. step drops out of the path on the way, so the choice holds the cleaned absolute
    // form.
    EXPECT_EQ(rig.choices[0].value, QDir::current().filePath("b.png"));
    EXPECT_FALSE(rig.picker.isVisible());
}

// The photo search through its states against the service's stand-in: a blank term asks nothing,
// found photos fill the grid, a failure keeps them under its message, nothing found brings the
// hint back, and a photo's cell chooses it.
TEST(CoverPicker, ThePhotoSearchGoesThroughItsStates)
{
    LoopbackHttp service;
    UnsplashService::setApiBaseForTesting(service.base());
    PickerRig rig(std::nullopt, QStringLiteral("key"));
    PhotoSearchPanel *search = rig.picker.photoSearch();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(rig.titles(), (QStringList { "Colors", "Unsplash" }));
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::hint);

    search->queryField().setText("   ");
    EXPECT_FALSE(search->searchButton().isEnabled());
    // In a dialog, Return can also press a default button. With a blank field it must neither
    // search nor close the sheet.
    QTest::keyClick(&search->queryField(), Qt::Key_Return);
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::hint);
    EXPECT_TRUE(rig.picker.isVisible());

    service.route("/search/photos",
        { 200,
            R"({"results":[)" + photoJson("p1", service.base()) + "," + photoJson("p2", service.base())
                + "]}",
            {}, false, false });
    // One spy serves the four searches below: wait() returns true only for a signal that arrives
    // after it was called, so an earlier search cannot satisfy it.
    QSignalSpy finished(search, &PhotoSearchPanel::searchFinished);
    // Blanks around a term do not make it blank, so the button is enabled.
    search->queryField().setText(" berge ");
    ASSERT_TRUE(search->searchButton().isEnabled());
    QTest::keyClick(&search->queryField(), Qt::Key_Return);
    // Read before the event loop runs again, so the answer cannot have been taken in yet.
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::searching);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::none);
    ASSERT_EQ(search->cells().size(), 2);
    EXPECT_EQ(search->cells()[1]->toolTip(), "Photo: Ann Lee");
    // Finding photos chooses nothing by itself; a choice takes a click on a cell.
    EXPECT_TRUE(rig.choices.isEmpty());

    // Setting the same path again changes its answer, and so each search below meets the next
    // state.
    service.route("/search/photos", { 401, "{}", {}, false, false });
    QTest::mouseClick(&search->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::failed);
    EXPECT_EQ(search->statusText(), "Unsplash error (HTTP 401) — check the Access Key");
    // Still the two cells of the search before, since the failed one brought none.
    EXPECT_EQ(search->cells().size(), 2);

    service.route("/search/photos", { 200, R"({"results":[]})", {}, false, false });
    QTest::mouseClick(&search->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::hint);
    EXPECT_TRUE(search->cells().isEmpty());

    service.route("/search/photos",
        { 200, R"({"results":[)" + photoJson("p3", service.base()) + "]}", {}, false, false });
    QTest::mouseClick(&search->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(search->cells().size(), 1);
    QTest::mouseClick(search->cells()[0], Qt::LeftButton);
    ASSERT_EQ(rig.choices.size(), 1);
    EXPECT_EQ(rig.choices[0].kind, CoverChoice::Kind::unsplash);
    EXPECT_EQ(rig.choices[0].photo.id, "p3");
    // The choice holds the address of the large picture, not that of the thumbnail under /thumb/.
    EXPECT_EQ(rig.choices[0].photo.regularURL, service.url("/full/p3"));
    // The address is set on the class and would outlast this test, while the server goes with it.
    UnsplashService::setApiBaseForTesting({});
}

struct PaneRig : UiRig
{
    // Destroyed before the UiRig base, and so before the state the pane was built on.
    std::unique_ptr<EditorPane> pane;
    QString note;

    // Writes the note, starts the state with c, then builds and shows the pane and opens the note
    // last. The configuration has to be complete here: a photo search needs its key in c.
    void open(const QByteArray &text, const Config &c)
    {
        note = put(QStringLiteral("Ideas.md"), text);
        start(c);
        pane = std::make_unique<EditorPane>(notePanePortsOf(*state));
        pane->resize(900, 700);
        pane->show();
        (void)QTest::qWaitForWindowExposed(pane.get());
        state->note().open(note);
    }
    NoteHeader &header() { return pane->header(); }
};

TEST(CoverPicker, AddCoverAndChangeCoverOpenThePickerWhoseChoiceLandsInTheNote)
{
    PaneRig rig;
    rig.open("---\nemoji: 🌱\n---\nbody\n", rig.config());
    ASSERT_TRUE(rig.header().addCoverButton().isEnabled());
    QTest::mouseClick(&rig.header().addCoverButton(), Qt::LeftButton);
    ASSERT_NE(rig.header().coverPicker(), nullptr);
    // The plain configuration carries no access key, so the sheet opened from the note has no
    // photo search either.
    EXPECT_EQ(rig.header().coverPicker()->photoSearch(), nullptr);
    QTest::mouseClick(rig.header().coverPicker()->presetCells()[1], Qt::LeftButton);
    // The file is read right after the click, so the choice must be written by the time the click
    // returns. The cover becomes the first key of the block, and the emoji line and the body stay
    // as they were.
    EXPECT_EQ(readFile(rig.note), "---\ncover: color:mint\nemoji: 🌱\n---\nbody\n");
    ASSERT_TRUE(rig.header().hasCover());

    ASSERT_TRUE(rig.header().banner().changeButton().isEnabled());
    QTest::mouseClick(&rig.header().banner().changeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rig.header().coverPicker() != nullptr; }));
    CoverPickerView *picker = rig.header().coverPicker();
    // The new picker was given the value just written to the note, so mint is ringed.
    EXPECT_EQ(picker->presetCells()[1]->marked(), true);
    QTest::mouseClick(picker->removeButton(), Qt::LeftButton);
    // Removing takes out the cover line alone: the file is again, byte for byte, the text the test
    // began with.
    EXPECT_EQ(readFile(rig.note), "---\nemoji: 🌱\n---\nbody\n");
}

// A photo whose picture breaks off halfway: no part of it is left beside the note, the note keeps
// its cover, and the status line says why.
TEST(CoverPicker, APhotoThatBreaksOffHalfwayLeavesNoFileAndTheNoteUnchanged)
{
    LoopbackHttp service;
    UnsplashService::setApiBaseForTesting(service.base());
    service.route("/search/photos",
        { 200, R"({"results":[)" + photoJson("p1", service.base()) + "]}", {}, false, false });
    // The last field breaks the transfer off. The bytes need not be a picture, since it is the
    // transfer that fails.
    service.route("/full/p1", { 200, QByteArray(20000, 'j'), {}, false, true });
    PaneRig rig;
    Config config = rig.config();
    config.unsplashAccessKey = QStringLiteral("key");
    const QByteArray text = "---\ncover: color:ink\n---\nbody\n";
    rig.open(text, config);
    QTest::mouseClick(&rig.header().banner().changeButton(), Qt::LeftButton);
    CoverPickerView *picker = rig.header().coverPicker();
    ASSERT_NE(picker, nullptr);
    PhotoSearchPanel *search = picker->photoSearch();
    ASSERT_NE(search, nullptr);
    QSignalSpy finished(search, &PhotoSearchPanel::searchFinished);
    search->queryField().setText("berge");
    search->runSearch();
    ASSERT_TRUE(finished.wait(10000));
    // The thumbnail's address has no route in this test; the cell is there all the same and can be
    // clicked.
    ASSERT_EQ(search->cells().size(), 1);

    // Created before the click, so that the end of the download cannot be missed.
    QSignalSpy downloaded(&rig.state->frontmatter(), &FrontmatterEdits::coverDownloadFinished);
    QTest::mouseClick(search->cells()[0], Qt::LeftButton);
    ASSERT_TRUE(downloaded.wait(10000));
    // Only the start of the message is compared; the reason after it is left open and printed when
    // the check fails.
    EXPECT_TRUE(rig.state->status().text().startsWith("Cover not loaded: "))
        << rig.state->status().text().toStdString();
    EXPECT_EQ(readFile(rig.note), text);
    // Lists hidden files as well, so a leftover under a dotted name would fail the test.
    EXPECT_EQ(QDir(rig.vault).entryList(QDir::Files | QDir::Hidden), QStringList { "Ideas.md" });
    // The banner still shows the ink preset from the note.
    EXPECT_EQ(rig.header().banner().shown(), CoverBanner::Shown::gradient);
    UnsplashService::setApiBaseForTesting({});
}

// The photographer's name is the service's text: whatever it holds, it stays one value of the
// note's block, which keeps its other keys, and never becomes a line of the note of its own.
TEST(CoverPicker, APhotographerNameWithLineBreaksStaysOneValueOfTheBlock)
{
    LoopbackHttp service;
    UnsplashService::setApiBaseForTesting(service.base());
    service.route("/search/photos",
        { 200,
            R"({"results":[)"
                + photoJson("p1", service.base(), R"(Eve\n---\n- [ ] INJECTED >2026-12-17 10:00-11:00\u0000)")
                + "]}",
            {}, false, false });
    // 2000 bytes of one letter are accepted as the picture: a completed transfer is enough for the
    // cover to be set, without the content being an image.
    service.route("/full/p1", { 200, QByteArray(2000, 'j'), {}, false, false });
    PaneRig rig;
    Config config = rig.config();
    config.unsplashAccessKey = QStringLiteral("key");
    // The tags key is there to show that the block's other keys survive the write.
    rig.open("---\ncover: color:ink\ntags: [plan]\n---\nbody\n", config);
    QTest::mouseClick(&rig.header().banner().changeButton(), Qt::LeftButton);
    CoverPickerView *picker = rig.header().coverPicker();
    ASSERT_NE(picker, nullptr);
    PhotoSearchPanel *search = picker->photoSearch();
    ASSERT_NE(search, nullptr);
    QSignalSpy finished(search, &PhotoSearchPanel::searchFinished);
    search->queryField().setText("berge");
    QTest::keyClick(&search->queryField(), Qt::Key_Return);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(search->cells().size(), 1);

    QSignalSpy downloaded(&rig.state->frontmatter(), &FrontmatterEdits::coverDownloadFinished);
    QTest::mouseClick(search->cells()[0], Qt::LeftButton);
    ASSERT_TRUE(downloaded.wait(10000));

    const QByteArray bytes = readFile(rig.note);
    // Checked on the raw bytes and first, because the messages below print through constData() and
    // would stop at a null.
    EXPECT_FALSE(bytes.contains('\0')) << bytes.constData();
    const QString text = QString::fromUtf8(bytes);
    const auto block = NoteFrontmatter::blockRange(text);
    ASSERT_TRUE(block) << bytes.constData();
    // afterClose is the offset behind the block's closing line. Had the name's own --- ended the
    // block, the text from there would begin with the task line and not with the body.
    EXPECT_EQ(text.mid(block->afterClose), "body\n") << bytes.constData();
    // The picture is stored beside the note, named from the note's title and the photo's id:
    // Ideas.md and p1 give Ideas Cover p1.jpg. The note holds its absolute path.
    EXPECT_EQ(NoteFrontmatter::value("cover", text), QDir(rig.vault).filePath("Ideas Cover p1.jpg"));
    EXPECT_EQ(NoteFrontmatter::value("tags", text), "[plan]");
    // Each line break has become one blank and the null is gone, so Eve, --- and the task text
    // stand on one line.
    EXPECT_EQ(NoteFrontmatter::value("cover_credit", text), "Eve --- - [ ] INJECTED >2026-12-17 10:00-11:00");
    // Goes through the block's lines as well as the body, since a task line would be a task
    // wherever in the file it stood.
    for (const QString &line : text.split(u'\n'))
        EXPECT_FALSE(TaskParser::parse(line, rig.note, 0)) << line.toStdString();
    EXPECT_TRUE(rig.header().banner().creditShown());
    UnsplashService::setApiBaseForTesting({});
}

} // namespace

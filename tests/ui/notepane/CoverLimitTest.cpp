// The cover picker against a photo service that answers without end: the search stops reading at a
// mebibyte and says so under the field; a thumbnail or the chosen picture stops at 32 MiB, leaves no
// file beside the note and the note as it was, and the status line says why. Every flood is hung up
// on by the program, so nothing more of it reaches memory.
#include "support/FloodHttp.h"

#include "../UiRig.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/UnsplashService.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/CoverPickerView.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PhotoCell.h"
#include "ui/notepane/PhotoSearchPanel.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::FloodHttp;
using mirvo::test::readFile;
using mirvo::test::waitFor;

namespace {

// 64 bits wide because the largest product below, 3 * 1024 * kMiB = 3221225472, does not fit into
// a 32-bit int.
constexpr qint64 kMiB = 1024 * 1024;

// One search result whose picture addresses lead back to the test's own service: id p1 gives
// base/thumb/p1 for the thumbnail and base/full/p1 for the chosen picture, the paths the test
// answers.
QByteArray photoJson(const QByteArray &id, const QString &base)
{
    return R"({"id":")" + id + R"(","urls":{"small":")" + base.toUtf8() + "/thumb/" + id + R"(","regular":")"
        + base.toUtf8() + "/full/" + id + R"("},"links":{"download_location":")" + base.toUtf8() + "/photos/"
        + id + R"(/download"},"user":{"name":"Ann Lee","links":{"html":"https://unsplash.com/@ann"}}})";
}

// The body opens with start and goes on with the flood, which is finite but far over the limit in
// question: 64 MiB where the search stops at 1, 96 MiB where a picture stops at 32.
FloodHttp::Answer endless(const QByteArray &start, qint64 flood)
{
    FloodHttp::Answer a;
    a.body = start;
    a.flood = flood;
    return a;
}

// A note with a cover open in the editor pane, its picker open on the photo search.
struct CoverRig : test::UiRig
{
    // Belongs to the derived rig, so it is destroyed before the base and the state the pane works
    // on.
    std::unique_ptr<EditorPane> pane;
    QString note;
    const QByteArray text = "---\ncover: color:ink\n---\nbody\n";

    // The key goes into the configuration before start(), since without one the picker has no
    // photo search. The note already has a cover, so the picker is opened from the banner's change
    // button. Returns null when the picker or its search is not there, which callers must check.
    PhotoSearchPanel *openSearch()
    {
        note = put(QStringLiteral("Ideas.md"), text);
        Config c = config();
        c.unsplashAccessKey = QStringLiteral("key");
        start(c);
        pane = std::make_unique<EditorPane>(notePanePortsOf(*state));
        pane->resize(900, 700);
        pane->show();
        (void)QTest::qWaitForWindowExposed(pane.get());
        state->note().open(note);
        QTest::mouseClick(&pane->header().banner().changeButton(), Qt::LeftButton);
        CoverPickerView *picker = pane->header().coverPicker();
        return picker ? picker->photoSearch() : nullptr;
    }
};

// Points the photo service at a test server for one scope. The destructor also runs when an ASSERT
// leaves the test early, so the address does not carry over into the next test. Declare it after
// the server, so that it is reset before the server goes.
struct ServiceBase
{
    explicit ServiceBase(const QString &base) { UnsplashService::setApiBaseForTesting(base); }
    ~ServiceBase() { UnsplashService::setApiBaseForTesting({}); }
};

TEST(CoverLimit, AnEndlessSearchAnswerStopsAtAMebibyteWithAMessage)
{
    FloodHttp service;
    ServiceBase base(service.base());
    service.answer("/search/photos", endless(R"({"results":[)", 64 * kMiB));
    CoverRig rig;
    PhotoSearchPanel *search = rig.openSearch();
    ASSERT_NE(search, nullptr);

    QSignalSpy finished(search, &PhotoSearchPanel::searchFinished);
    search->queryField().setText("berge");
    QTest::keyClick(&search->queryField(), Qt::Key_Return);
    ASSERT_TRUE(finished.wait(8000)) << "the search did not end";

    EXPECT_EQ(search->status(), PhotoSearchPanel::Status::failed);
    EXPECT_EQ(search->statusText(), "Unsplash: the answer is larger than 1 MiB");
    EXPECT_TRUE(search->cells().isEmpty());
    // The server may notice the closed connection later than the panel shows its message, so this
    // is waited for.
    ASSERT_TRUE(waitFor([&] { return service.hungUp("/search/photos"); }));
    // More than 1 MiB may have left the server, as bytes already under way sit in buffers; staying
    // under 8 of the 64 shows that the stream was cut.
    EXPECT_LT(service.sent("/search/photos"), 8 * kMiB);
}

struct PictureRow
{
    const char *name;
    FloodHttp::Answer picture;
};

void PrintTo(const PictureRow &row, std::ostream *os)
{
    *os << row.name;
}

class CoverPictureLimitTest : public ::testing::TestWithParam<PictureRow>
{
};

TEST_P(CoverPictureLimitTest, AnOversizedPictureLeavesNoFileAndTheNoteUnchanged)
{
    FloodHttp service;
    ServiceBase base(service.base());
    service.answer("/search/photos",
        FloodHttp::Answer::plain(200, R"({"results":[)" + photoJson("p1", service.base()) + "]}"));
    // The thumbnail and the full picture get the same oversized answer, while the search itself
    // succeeds, so that there is a cell to click.
    service.answer("/thumb/p1", GetParam().picture);
    service.answer("/full/p1", GetParam().picture);
    CoverRig rig;
    PhotoSearchPanel *search = rig.openSearch();
    ASSERT_NE(search, nullptr);
    QSignalSpy finished(search, &PhotoSearchPanel::searchFinished);
    search->queryField().setText("berge");
    QTest::keyClick(&search->queryField(), Qt::Key_Return);
    ASSERT_TRUE(finished.wait(8000));
    ASSERT_EQ(search->cells().size(), 1);
    // The thumbnail is given up before anything is clicked, yet its cell stays and can be chosen
    // below.
    ASSERT_TRUE(waitFor([&] { return service.hungUp("/thumb/p1"); }, 8000)) << "the thumbnail";
    EXPECT_LT(service.sent("/thumb/p1"), 40 * kMiB);

    QSignalSpy downloaded(&rig.state->frontmatter(), &FrontmatterEdits::coverDownloadFinished);
    QTest::mouseClick(search->cells()[0], Qt::LeftButton);
    // The download may already have ended during the click. wait() counts only signals that come
    // after it is called, so the count is looked at first.
    ASSERT_TRUE(downloaded.count() > 0 || downloaded.wait(8000)) << "the picture did not end";

    EXPECT_EQ(rig.state->status().text(), "Cover not loaded: the answer is larger than 32 MiB");
    EXPECT_EQ(readFile(rig.note), rig.text);
    // Hidden files are listed too, so that a partial download under a dotted name would also be
    // found.
    EXPECT_EQ(QDir(rig.vault).entryList(QDir::Files | QDir::Hidden), QStringList { "Ideas.md" });
    EXPECT_EQ(rig.pane->header().banner().shown(), CoverBanner::Shown::gradient);
    ASSERT_TRUE(waitFor([&] { return service.hungUp("/full/p1"); }));
    EXPECT_LT(service.sent("/full/p1"), 40 * kMiB);
}

// Sends a head that announces this length and no body, so the refusal has to come from the
// announced number alone.
FloodHttp::Answer announcing(qint64 bytes)
{
    FloodHttp::Answer a;
    a.announced = bytes;
    a.headOnly = true;
    return a;
}

INSTANTIATE_TEST_SUITE_P(Pictures, CoverPictureLimitTest,
    ::testing::Values(PictureRow { "EndlessWithoutLength", endless("\xff\xd8\xff", 96 * kMiB) },
        PictureRow { "AnnouncesThreeGigabytes", announcing(3 * 1024 * kMiB) }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

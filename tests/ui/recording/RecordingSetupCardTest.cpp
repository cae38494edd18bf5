// The speech model suggestion above the recordings: when it shows, and its three looks (the button,
// the progress of the download, the error below the button), over a download from loopback.
#include "../UiRig.h"

#include "recording/models/WhisperModelStore.h"
#include "support/LoopbackHttp.h"
#include "ui/recording/RecordingSetupCard.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// One row of the table: `installed` is put into the models folder before the card is built, and
// `name` becomes the ending of the test's name, so it has to stay plain letters and digits.
struct CardCase
{
    const char *name;
    const char *installed; // a model file in the models folder, or none
    bool shown;
};

class SetupCardTest : public ::testing::TestWithParam<CardCase>
{
};

TEST_P(SetupCardTest, OffersTheSuggestedModelOnlyWhileNoneIsInstalled)
{
    test::UiRig rig;
    // The file has to be in place before the card is built, because nothing later in the test asks
    // the card to look again.
    if (const char *file = GetParam().installed)
        rig.home.write(QStringLiteral(".local/share/mirvo/models/") + file, "model");
    QWidget host;
    RecordingSetupCard card(WhisperModelStore::shared(), &host);
    host.show();
    // isVisibleTo() says whether the card would show once the host does, so the result does not
    // depend on the window having reached the screen.
    EXPECT_EQ(card.isVisibleTo(&host), GetParam().shown);
    EXPECT_EQ(card.downloadButton()->text(), "Download Turbo heavily compressed (q5_0) (574 MB)");
    EXPECT_FALSE(card.progressBar()->isVisibleTo(&card));
}

// The last row installs a model other than the suggested one: having some model is enough to hide
// the card.
INSTANTIATE_TEST_SUITE_P(Rows, SetupCardTest,
    ::testing::Values(CardCase { "NoModel", nullptr, true },
        CardCase { "TheSuggestedModel", "ggml-large-v3-turbo-q5_0.bin", false },
        CardCase { "AnotherModel", "ggml-large-v3-turbo.bin", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RecordingSetupCard, ShowsTheDownloadsProgressAndThenItsError)
{
    test::UiRig rig;
    const QString file = WhisperModelStore::catalog().back().fileName();
    test::LoopbackHttp server;
    server.route("/held/" + file.toUtf8(), { 200, {}, {}, true, false });
    // A store of the test's own keeps the loopback address and permission out of the shared one.
    // It is declared before the card, which refers to it, and so outlives it.
    WhisperModelStore store;
    store.setLoopbackHttpAllowed(true);
    store.setBaseAddress(server.url(QStringLiteral("/held/")));
    QWidget host;
    RecordingSetupCard card(store, &host);
    host.show();

    card.downloadButton()->click();
    // Nothing waits after the click: the download must be registered and the card switched over by
    // the time click() returns.
    ASSERT_TRUE(store.progress().contains(file));
    EXPECT_TRUE(card.progressBar()->isVisibleTo(&card));
    EXPECT_FALSE(card.downloadButton()->isVisibleTo(&card));
    // The label is found by its text, and a hidden one with the right text does not count.
    bool labelled = false;
    for (const QLabel *label : card.findChildren<QLabel *>())
        labelled
            |= label->isVisibleTo(&card) && label->text() == "Downloading Turbo heavily compressed (q5_0) …";
    EXPECT_TRUE(labelled);
    store.cancel(file);
    // The second attempt uses the same file name, so the first has to leave the progress list
    // before the button is clicked again.
    ASSERT_TRUE(test::waitFor([&] { return !store.progress().contains(file); }));

    // Nothing served under this address: the button comes back with the reason below it.
    store.setBaseAddress(server.url(QStringLiteral("/missing/")));
    card.downloadButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return !store.lastError().isEmpty(); }));
    EXPECT_TRUE(card.downloadButton()->isVisibleTo(&card));
    EXPECT_FALSE(card.progressBar()->isVisibleTo(&card));
    EXPECT_TRUE(card.errorLabel()->isVisibleTo(&card));
    // The card must repeat the store's own wording, whatever the failed request produced.
    EXPECT_EQ(card.errorLabel()->text(), store.lastError());
    EXPECT_TRUE(card.isVisibleTo(&host));
}

} // namespace

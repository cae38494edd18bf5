// The transcription pane over a temporary models folder: which model rows can be chosen, what they
// offer, deleting the chosen file, a download followed and cancelled over loopback, the microphone
// picker with a device that is gone, the footer that follows the system-audio switch, the helper
// line and the last failure with "Dismiss".
#include "../recording/ToneCapture.h"
#include "PaneRig.h"

#include "recording/capture/AudioInputStore.h"
#include "recording/models/ModelServer.h"
#include "support/Wait.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/ModelDownloadControls.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/WhisperModelSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;
using Look = ModelDownloadControls::Look;

namespace {

// The same string serves three times: as the file in the models folder, as the tag of the row, and
// as the key for `controls()` and `progress()`.
const QString turbo = QStringLiteral("ggml-large-v3-turbo.bin");
const QString q8 = QStringLiteral("ggml-large-v3-turbo-q8_0.bin");
const QString q5 = QStringLiteral("ggml-large-v3-turbo-q5_0.bin");

struct RowsCase
{
    const char *name;
    QStringList files; // in the models folder
    QStringList selectable; // tags of the rows that can be chosen ("" = automatic), top to bottom
    QStringList own; // the own-file rows, top to bottom
};

void PrintTo(const RowsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModelRows : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(ModelRows, SelectableOnlyWhenTheFileIsThere)
{
    test::PaneRig rig;
    for (const QString &file : GetParam().files)
        rig.put(file);
    const auto pane = rig.pane();
    const WhisperModelSection &models = *pane->modelSection();

    QStringList selectable;
    QStringList own;
    for (const ModelChoiceButton *row : models.choiceButtons()) {
        EXPECT_EQ(row->drawnOpacity(), row->isEnabled() ? 1.0 : 0.5) << row->tag().toStdString();
        // The automatic row has an empty tag and is enabled on the same terms: with an empty
        // folder even it is missing from the list, since there is no file it could pick.
        if (row->isEnabled())
            selectable << row->tag();
        if (row->subtitle() == "own file")
            own << row->title();
    }
    // From zeta.bin, Alpha.bin, beta.BIN, notes.txt and seg.onnx the list must be "", Alpha.bin,
    // beta.BIN, zeta.bin: the suffix counts in either case, and the other two kinds of file give
    // no row that can be chosen.
    EXPECT_EQ(selectable, GetParam().selectable);
    EXPECT_EQ(own, GetParam().own);
    // A catalogue file that is not there is offered for download; one that is, for deletion.
    for (const WhisperModelStore::Model &model : WhisperModelStore::catalog()) {
        const bool there = GetParam().files.contains(model.fileName());
        EXPECT_EQ(models.controls(model.fileName())->look(), there ? Look::installed : Look::download);
        // `isVisibleTo()` asks whether the button would show if the pane did, so the answer does
        // not depend on the pane being on screen.
        EXPECT_EQ(models.controls(model.fileName())->downloadButton()->isVisibleTo(pane.get()), !there);
    }
    const ModelChoiceButton *first = models.choiceButton(turbo);
    EXPECT_EQ(first->title(), "Turbo (large-v3) · 1.6 GB");
    EXPECT_EQ(models.choiceButton(QString())->title(), "Automatic");
    EXPECT_EQ(models.choiceButton(QString())->subtitle(), "best available file");
}

INSTANTIATE_TEST_SUITE_P(Folder, ModelRows,
    ::testing::Values(RowsCase { "NoModel", {}, {}, {} },
        RowsCase { "OneCatalogueModel", { q8 }, { "", q8 }, {} },
        RowsCase { "OwnFilesSortedByName", { "zeta.bin", "Alpha.bin", "beta.BIN", "notes.txt", "seg.onnx" },
            { "", "Alpha.bin", "beta.BIN", "zeta.bin" }, { "Alpha.bin", "beta.BIN", "zeta.bin" } },
        RowsCase {
            "CatalogueAndOwn", { turbo, q5, "mine.bin" }, { "", turbo, q5, "mine.bin" }, { "mine.bin" } }),
    [](const auto &row) { return std::string(row.param.name); });

struct DeleteCase
{
    const char *name;
    QString chosen;
    QString deleted;
    QString after; // the choice afterwards
};

void PrintTo(const DeleteCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeletingModels : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeletingModels, TheChosenFileFallsBackToAutomatic)
{
    test::PaneRig rig;
    rig.put(turbo);
    rig.put("mine.bin");
    rig.put("yours.bin");
    rig.copy.trModel = GetParam().chosen;
    const auto pane = rig.pane();
    WhisperModelSection &models = *pane->modelSection();
    ASSERT_TRUE(models.choiceButton(GetParam().chosen)->isChosen());

    const QString deleted = GetParam().deleted;
    // A catalogue model's button is reached through its controls. An own file's is looked up by
    // object name under the row's parent widget; without a child named "trash" the lookup gives
    // null, and the next check stops the test before the click.
    QPushButton *trash = deleted == turbo
        ? models.controls(turbo)->trashButton()
        : models.choiceButton(deleted)->parentWidget()->findChild<QPushButton *>(QStringLiteral("trash"));
    ASSERT_TRUE(trash);
    EXPECT_TRUE(
        trash->toolTip() == "Delete model file (frees up 1.6 GB)" || trash->toolTip() == "Delete model file");
    // The checks follow with no turn of the event loop, so file, copy and rows have to be up to
    // date when `click()` returns.
    trash->click();

    EXPECT_FALSE(QFileInfo::exists(rig.model(deleted)));
    EXPECT_EQ(rig.copy.trModel, GetParam().after);
    EXPECT_TRUE(models.choiceButton(GetParam().after)->isChosen());
    // One expression for two outcomes: a row that is gone gives null and stops at `&&`, a row that
    // stays must be disabled. Both count as false.
    EXPECT_EQ(models.choiceButton(deleted) && models.choiceButton(deleted)->isEnabled(), false);
}

INSTANTIATE_TEST_SUITE_P(Choice, DeletingModels,
    ::testing::Values(DeleteCase { "ChosenCatalogueModel", turbo, turbo, QString() },
        DeleteCase { "ChosenOwnFile", "mine.bin", "mine.bin", QString() },
        DeleteCase { "AnotherFile", "mine.bin", "yours.bin", "mine.bin" },
        DeleteCase { "CatalogueWhileAnOwnFileIsChosen", "mine.bin", turbo, "mine.bin" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TranscriptionPane, ChoosingARowEditsOnlyTheCopy)
{
    test::PaneRig rig;
    rig.put(q5);
    const auto pane = rig.pane();
    pane->modelSection()->choiceButton(q5)->click();
    EXPECT_EQ(rig.copy.trModel, q5);
    pane->modelSection()->choiceButton(QString())->click();
    EXPECT_EQ(rig.copy.trModel, QString());
    // A row that cannot be chosen does not take the click.
    pane->modelSection()->choiceButton(turbo)->click();
    EXPECT_EQ(rig.copy.trModel, QString());
}

TEST(TranscriptionPane, ADownloadShowsItsProgressAndCancelReturnsToDownload)
{
    test::PaneRig rig;
    test::ModelServer server;
    // Half the file, then nothing more: the download stays running at one half.
    server.answer("/models/" + q8.toUtf8(),
        { 200, "lmgg" + QByteArray(64 * 1024 - 4, 'm'), test::ModelServer::Delivery::stalled, {} });
    // Both settings come before the click. The store's base address ends in "/models/", and the
    // file name added to it gives the path the server was told to answer.
    rig.whisper.setLoopbackHttpAllowed(true);
    rig.whisper.setBaseAddress(server.url(QStringLiteral("/models/")));
    const auto pane = rig.pane();
    ModelDownloadControls &controls = *pane->modelSection()->controls(q8);

    controls.downloadButton()->click();
    // `value()` gives 0 for a file without an entry, so the wait also covers the time before the
    // download has begun.
    ASSERT_TRUE(test::turnUntil([&] { return rig.whisper.progress().value(q8) >= 0.5; }));
    EXPECT_EQ(controls.look(), Look::progress);
    EXPECT_TRUE(controls.progressBar()->isVisibleTo(pane.get()));
    EXPECT_EQ(controls.progressBar()->width(), 110);
    EXPECT_EQ(controls.percentLabel()->text(), "50 %");
    EXPECT_TRUE(controls.cancelButton()->isVisibleTo(pane.get()));
    EXPECT_FALSE(controls.downloadButton()->isVisibleTo(pane.get()));

    controls.cancelButton()->click();
    // Cancelling may finish later in the event loop; the entry leaving the map is the sign that it
    // has, and the look is checked after that.
    ASSERT_TRUE(test::turnUntil([&] { return !rig.whisper.progress().contains(q8); }));
    EXPECT_EQ(controls.look(), Look::download);
    EXPECT_TRUE(controls.downloadButton()->isVisibleTo(pane.get()));
    // A cancel is no failure, so no error may show, and the half that arrived must not lie under
    // the model's name, where it would count as an installed file.
    EXPECT_FALSE(pane->modelSection()->errorLine()->isVisibleTo(pane.get()));
    EXPECT_FALSE(QFileInfo::exists(rig.model(q8)));
}

TEST(TranscriptionPane, PercentagesAreWholeAndTruncated)
{
    test::PaneRig rig;
    // 0.29 * 100 is 28.999999999999996 in a double, so cutting it off directly would give 28; the
    // row wants 29. 0.999 must stay at 99, so that 100 appears for a finished download and not
    // shortly before.
    for (const auto &[fraction, text] : { std::pair { 0.427, "42 %" }, std::pair { 0.0, "0 %" },
             std::pair { 0.999, "99 %" }, std::pair { 0.29, "29 %" }, std::pair { 1.0, "100 %" } })
        EXPECT_EQ(ModelDownloadControls::percentText(fraction), text) << fraction;
}

TEST(TranscriptionPane, AFailedDownloadShowsTheStoresErrorUnderTheRows)
{
    test::PaneRig rig;
    test::ModelServer server; // answers 404 to everything
    rig.whisper.setLoopbackHttpAllowed(true);
    rig.whisper.setBaseAddress(server.url(QStringLiteral("/none/")));
    const auto pane = rig.pane();
    pane->modelSection()->controls(turbo)->downloadButton()->click();
    // The 404 arrives through the event loop, so the test waits for the store's error and then
    // compares the line with that text rather than with a wording of its own.
    ASSERT_TRUE(test::turnUntil([&] { return !rig.whisper.lastError().isEmpty(); }));
    const QWidget *line = pane->modelSection()->errorLine();
    EXPECT_TRUE(line->isVisibleTo(pane.get()));
    EXPECT_EQ(SettingsForm::symbolLineText(line), rig.whisper.lastError());
    EXPECT_EQ(pane->modelSection()->controls(turbo)->look(), Look::download);
}

TEST(TranscriptionPane, AMicrophoneThatIsGoneShowsNotConnectedUntilTheDefaultIsChosen)
{
    test::PaneRig rig;
    test::ToneCapture server;
    // Declared before the pane, which gets a pointer to it: locals are destroyed in reverse order,
    // so the pane goes first.
    AudioInputStore inputs(server);
    rig.copy.trInputDevice = QStringLiteral("alsa_input.usb-headset");
    const auto pane = rig.pane(&inputs);
    QComboBox &picker = *pane->microphoneBox();

    QStringList shown;
    for (int i = 0; i < picker.count(); ++i)
        shown << picker.itemText(i);
    EXPECT_EQ(shown, QStringList({ "Follow system default — Tone Mic", "Tone Mic", "Not connected" }));
    EXPECT_EQ(picker.currentText(), "Not connected");
    EXPECT_TRUE(pane->microphoneWarning()->isVisibleTo(pane.get()));
    EXPECT_EQ(SettingsForm::symbolLineText(pane->microphoneWarning()),
        "This device is not currently connected — recording will use the system default in the meantime.");
    // Opening the pane must not replace the saved id, or a headset unplugged for a moment would be
    // forgotten.
    EXPECT_EQ(rig.copy.trInputDevice, "alsa_input.usb-headset");

    // Index 0 is the system default, saved as an empty id. With that the entry for the lost device
    // has no purpose and goes, from three entries to two.
    picker.setCurrentIndex(0);
    EXPECT_EQ(rig.copy.trInputDevice, QString());
    EXPECT_EQ(picker.count(), 2);
    EXPECT_FALSE(pane->microphoneWarning()->isVisibleTo(pane.get()));

    // `findText()` matches the whole text by default, so "Follow system default — Tone Mic" is not
    // hit. The picker shows the name but saves the id.
    picker.setCurrentIndex(picker.findText("Tone Mic"));
    EXPECT_EQ(rig.copy.trInputDevice, "tone-mic");
}

TEST(TranscriptionPane, WithoutTheDeviceListOnlyTheSystemDefaultIsOffered)
{
    test::PaneRig rig;
    const auto pane = rig.pane();
    ASSERT_EQ(pane->microphoneBox()->count(), 1);
    // With no device list there is no name to add after the default, so the entry is the bare text
    // without a dash.
    EXPECT_EQ(pane->microphoneBox()->itemText(0), "Follow system default");
    EXPECT_FALSE(pane->microphoneWarning()->isVisibleTo(pane.get()));
}

TEST(TranscriptionPane, TheRecordingsFooterFollowsTheSystemAudioSwitch)
{
    test::PaneRig rig;
    const auto pane = rig.pane();
    const QString withSystem
        = "Microphone + computer audio — the other side of a call is included in the recording.";
    const QString micOnly
        = "Microphone only. Only what comes out of the speakers is picked up from the other person.";
    // The test does not set the switch, so it counts on it being on in a fresh copy; the first
    // click therefore turns it off. `startsWith` is used because more text follows.
    EXPECT_TRUE(pane->recordingsFooter()->text().startsWith(withSystem));
    pane->systemAudioSwitch()->click();
    EXPECT_FALSE(rig.copy.trSystemAudio);
    EXPECT_TRUE(pane->recordingsFooter()->text().startsWith(micOnly));
    EXPECT_TRUE(pane->recordingsFooter()->text().contains("The .m4a sits next to the note."));
    pane->systemAudioSwitch()->click();
    EXPECT_TRUE(pane->recordingsFooter()->text().startsWith(withSystem));
}

TEST(TranscriptionPane, TheHelperLineSaysWhetherWhisperIsThere)
{
    test::PaneRig rig;
    const auto pane = rig.pane();
    EXPECT_EQ(SettingsForm::symbolLineText(pane->helperLine()),
        "whisper-cli is missing — install it into libexec/mirvo beside the program or on PATH");
    EXPECT_EQ(SettingsForm::symbolLineSymbol(pane->helperLine()), "exclamationmark.triangle");
    rig.installHelper("whisper-cli");
    // The helper is installed after the pane was built. Hiding and showing makes the pane look
    // again; without that the line could still hold the earlier answer.
    pane->hide();
    pane->show();
    EXPECT_EQ(SettingsForm::symbolLineText(pane->helperLine()), "whisper-cli is installed");
    EXPECT_EQ(SettingsForm::symbolLineSymbol(pane->helperLine()), "checkmark.circle.fill");
}

TEST(TranscriptionPane, TheLastFailureShowsUntilDismissed)
{
    test::PaneRig rig;
    // One log is shared by the whole program: a failure left in it would reach later tests in the
    // same process, so the dismissal at the end also cleans up.
    TranscriptionLog &log = TranscriptionLog::shared();
    const auto pane = rig.pane();
    EXPECT_FALSE(pane->failureBlock()->isVisibleTo(pane.get()));

    log.record("whisper-cli", "exit status 3", "ggml_init failed");
    ASSERT_TRUE(test::turnUntil([&] { return pane->failureBlock()->isVisibleTo(pane.get()); }));
    EXPECT_EQ(SettingsForm::symbolLineText(pane->failureLine()), "whisper-cli: exit status 3");
    EXPECT_TRUE(pane->showLogButton()->isVisibleTo(pane.get()));

    pane->dismissButton()->click();
    EXPECT_FALSE(pane->failureBlock()->isVisibleTo(pane.get()));
    EXPECT_FALSE(log.lastFailure());
}

} // namespace

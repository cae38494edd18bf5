// The speaker-identification section over a temporary models folder: the status line (the missing
// helper first, then the two models), the user's own .onnx files, deleting a model, a download
// followed over loopback, and the switch that edits only the settings window's copy.
#include "PaneRig.h"

#include "recording/models/ModelServer.h"
#include "support/Wait.h"
#include "ui/settings/DiarizationModelsSection.h"
#include "ui/settings/ModelDownloadControls.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/ToggleSwitch.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;
using Look = ModelDownloadControls::Look;
using Status = DiarizationModelsSection::Status;

namespace {

// Written out here instead of read from the catalogue, so a changed catalogue name makes the tests
// fail rather than follow along.
const QString segmentation = QStringLiteral("sherpa-onnx-pyannote-segmentation-3-0.onnx");
const QString embedding = QStringLiteral("nemo_en_titanet_large.onnx");

// The section edits rig.copy and follows rig.diarization, so the rig has to outlive it; the
// callers declare the rig first. Files and helper are put in place before the call, because the
// section reads the folder when it is built and shown.
std::unique_ptr<DiarizationModelsSection> shownSection(test::PaneRig &rig)
{
    auto section = std::make_unique<DiarizationModelsSection>(rig.copy, rig.diarization);
    section->resize(640, 480);
    section->show();
    return section;
}

// A row is found by its object name, which is the model's file name. The result of the first
// findChild is used unchecked, so the file must have a row in the section.
ModelDownloadControls *controlsOf(const DiarizationModelsSection &section, const QString &file)
{
    return section.findChild<QWidget *>(file)->findChild<ModelDownloadControls *>();
}

// One state of the helper and the models folder, with the status, text and symbol the section must
// derive from it.
struct StatusCase
{
    const char *name;
    bool helper;
    QStringList files;
    Status status;
    const char *text;
    const char *symbol;
};

void PrintTo(const StatusCase &c, std::ostream *os)
{
    *os << c.name;
}

class DiarizationStatus : public ::testing::TestWithParam<StatusCase>
{
};

// Checks the status line and the two catalogue rows separately: the rows depend on the files
// alone, so both read installed even in the case where the missing helper decides the status.
TEST_P(DiarizationStatus, TheHelperFirstThenBothModels)
{
    test::PaneRig rig;
    if (GetParam().helper)
        rig.installHelper("sherpa-onnx-offline-speaker-diarization");
    for (const QString &file : GetParam().files)
        rig.put(file);
    const auto section = shownSection(rig);
    EXPECT_EQ(section->status(), GetParam().status);
    EXPECT_EQ(SettingsForm::symbolLineText(section->statusLine()), GetParam().text);
    EXPECT_EQ(SettingsForm::symbolLineSymbol(section->statusLine()), GetParam().symbol);
    for (const QString &file : { segmentation, embedding })
        EXPECT_EQ(controlsOf(*section, file)->look(),
            GetParam().files.contains(file) ? Look::installed : Look::download);
}

const char *const missingHelper
    = "sherpa helper is missing — install sherpa-onnx-offline-speaker-diarization into "
      "libexec/mirvo beside the program or on PATH";
const char *const required = "Both models required — download the missing one above";
const char *const ready = "Both models present — speaker identification ready";

// The order of precedence shows in the first row: both models are there, yet the helper is what is
// reported. OwnFilesDoNotCount has two .onnx files in the folder, but just one is from the
// catalogue, so a model is still missing.
INSTANTIATE_TEST_SUITE_P(Folder, DiarizationStatus,
    ::testing::Values(StatusCase { "HelperMissingWinsOverBothModels", false, { segmentation, embedding },
                          Status::helperMissing, missingHelper, "exclamationmark.triangle" },
        StatusCase { "HelperMissingNoModel", false, {}, Status::helperMissing, missingHelper,
            "exclamationmark.triangle" },
        StatusCase { "OneModel", true, { embedding }, Status::modelMissing, required, "circle.dashed" },
        StatusCase { "OwnFilesDoNotCount", true, { segmentation, "other-embedding.onnx" },
            Status::modelMissing, required, "circle.dashed" },
        StatusCase {
            "BothModels", true, { segmentation, embedding }, Status::ready, ready, "checkmark.circle.fill" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DiarizationSection, OwnFilesAreListedOnceSortedAndCanBeDeleted)
{
    test::PaneRig rig;
    // Four files for three outcomes: two own models put down out of order, one catalogue model
    // that must not be listed as an own file, and a .bin that is no .onnx and must not be listed
    // at all.
    for (const QString &file : { QStringLiteral("zz-voices.onnx"), QStringLiteral("Abc.onnx"), segmentation,
             QStringLiteral("model.bin") })
        rig.put(file);
    const auto section = shownSection(rig);
    EXPECT_EQ(section->extraInstalled(), QStringList({ "Abc.onnx", "zz-voices.onnx" }));
    // The catalogue's file shows in its catalogue row only.
    EXPECT_EQ(section->findChildren<QWidget *>(segmentation).size(), 1);

    QWidget *row = section->findChild<QWidget *>(QStringLiteral("Abc.onnx"));
    ASSERT_TRUE(row);
    QStringList texts;
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts << label->text();
    // The labels come in child order, name first, then the mark for an own file.
    EXPECT_EQ(texts, QStringList({ "Abc.onnx", "own file" }));
    QPushButton *trash = row->findChild<QPushButton *>(QStringLiteral("trash"));
    EXPECT_EQ(trash->toolTip(), "Delete model file");
    trash->click();
    EXPECT_FALSE(QFileInfo::exists(rig.model("Abc.onnx")));
    EXPECT_EQ(section->extraInstalled(), QStringList({ "zz-voices.onnx" }));
    // No event loop runs between the click and this line, so the row has to leave the widget tree
    // during the click itself; a deletion merely put off to the event loop would still be found
    // here.
    EXPECT_EQ(section->findChild<QWidget *>(QStringLiteral("Abc.onnx")), nullptr);
}

TEST(DiarizationSection, DeletingAModelReturnsItsRowToDownload)
{
    test::PaneRig rig;
    rig.installHelper("sherpa-onnx-offline-speaker-diarization");
    rig.put(segmentation);
    rig.put(embedding);
    const auto section = shownSection(rig);
    ASSERT_EQ(section->status(), Status::ready);
    // The reference is used again after the deletion, so a catalogue row has to be switched over
    // in place. It is not removed as the row of an own file is.
    ModelDownloadControls &controls = *controlsOf(*section, embedding);
    EXPECT_EQ(controls.trashButton()->toolTip(), "Delete model file (frees up ≈ 97 MB)");
    controls.trashButton()->click();
    EXPECT_EQ(controls.look(), Look::download);
    EXPECT_EQ(SettingsForm::symbolLineText(section->statusLine()), required);
    EXPECT_FALSE(QFileInfo::exists(rig.model(embedding)));
}

// 40 KiB that begin as an ONNX model does.
QByteArray onnxModel()
{
    // One leading byte and 40 * 1024 - 1 filler bytes make 40960 in all.
    return '\x08' + QByteArray(40 * 1024 - 1, 'e');
}

TEST(DiarizationSection, ADownloadRunsWithItsPercentageAndEndsInstalled)
{
    test::PaneRig rig;
    rig.installHelper("sherpa-onnx-offline-speaker-diarization");
    rig.put(segmentation);
    test::ModelServer server;
    // The stalled delivery stops part way, which holds the progress still long enough to be read
    // and cancelled.
    server.answer("/stalled.onnx", { 200, onnxModel(), test::ModelServer::Delivery::stalled, {} });
    // Has to come before the download, whose address is plain HTTP on the loopback interface.
    rig.diarization.setLoopbackHttpAllowed(true);
    const auto section = shownSection(rig);
    ModelDownloadControls &controls = *controlsOf(*section, embedding);

    // The catalogue's row, served from loopback.
    DiarizationModelStore::Model model = DiarizationModelStore::catalog().at(1);
    ASSERT_EQ(model.file, embedding);
    model.url = server.url(QStringLiteral("/stalled.onnx"));
    // The catalogue's size and checksum describe the real model, not these 40 KiB, so both are
    // blanked. The file name stays, and through it the progress reaches the embedding row.
    model.bytes = 0;
    model.sha256.clear();
    rig.diarization.download(model);
    // Turns the event loop until half has arrived, 20480 of 40960 bytes, which the label then
    // shows as "50 %".
    ASSERT_TRUE(test::turnUntil([&] { return rig.diarization.progress().value(embedding) >= 0.5; }));
    EXPECT_EQ(controls.look(), Look::progress);
    EXPECT_EQ(controls.percentLabel()->text(), "50 %");
    controls.cancelButton()->click();
    ASSERT_TRUE(test::turnUntil([&] { return controls.look() == Look::download; }));
    // Cancelling is the user's own wish and is not reported as an error.
    EXPECT_FALSE(section->errorLine()->isVisibleTo(section.get()));

    server.answer("/whole.onnx", { 200, onnxModel(), test::ModelServer::Delivery::whole, {} });
    model.url = server.url(QStringLiteral("/whole.onnx"));
    // The same model is started again after the cancel, so this also checks that the aborted
    // attempt does not block a new one.
    rig.diarization.download(model);
    ASSERT_TRUE(test::turnUntil([&] { return controls.look() == Look::installed; }));
    // Ready, because the helper and the segmentation model were put in place at the start and the
    // embedding was the last thing missing.
    EXPECT_EQ(SettingsForm::symbolLineText(section->statusLine()), ready);
}

TEST(DiarizationSection, TheSwitchEditsOnlyTheCopy)
{
    test::PaneRig rig;
    const auto section = shownSection(rig);
    EXPECT_TRUE(section->enabledSwitch()->isChecked());
    section->enabledSwitch()->click();
    // The click lands in the settings copy straight away; the second click below must bring the
    // value back.
    EXPECT_FALSE(rig.copy.trDiarize);
    // Models stay at hand while it is off.
    EXPECT_TRUE(controlsOf(*section, segmentation)->downloadButton()->isEnabled());
    section->enabledSwitch()->click();
    EXPECT_TRUE(rig.copy.trDiarize);
}

} // namespace

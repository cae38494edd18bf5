// What stands in the log folder is not always a log: a link to another file (whose contents must
// not leave the machine in the archive), a link to /dev/zero (endless), a named pipe (no writer, so
// opening it waits for ever). The archive saved through the About pane's button holds the plain
// logs only, says which entries it left out, and is done.
#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"
#include "ui/support/DiagnosticsRig.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace mirvo;
using test::DiagnosticsRig;

namespace {

struct OddLog
{
    const char *name;
    // Puts something that is no plain file at `path`; `secret` is a file with private contents.
    std::function<bool(const QString &path, const QString &secret)> make;
};

void PrintTo(const OddLog &row, std::ostream *os)
{
    *os << row.name;
}

const OddLog kOddLogs[] = {
    { "LinkToAnotherFile",
        [](const QString &path, const QString &secret) { return QFile::link(secret, path); } },
    { "LinkToDevZero", [](const QString &path, const QString &) { return QFile::link("/dev/zero", path); } },
    { "NamedPipe",
        [](const QString &path, const QString &) {
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        } },
};

class DiagnosticsLogFiles : public testing::TestWithParam<OddLog>
{
protected:
    // Clicks "Save diagnostics…" in the About pane and saves to `zip` in the dialog that opens.
    void saveThroughTheAboutPane(const QString &zip)
    {
        SettingsWindow *window = SettingsWindow::open(settingsPortsOf(d.state()), SettingsWindow::about);
        ASSERT_TRUE(window);
        QPushButton *button = nullptr;
        for (QPushButton *b : window->pane(SettingsWindow::about)->findChildren<QPushButton *>())
            if (b->text() == "Save diagnostics…")
                button = b;
        ASSERT_TRUE(button);
        bool dialogSeen = false;
        QTimer::singleShot(0, window, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialogSeen = true;
            dialog->selectFile(zip);
            static_cast<QDialog *>(dialog)->accept();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dialogSeen);
    }

    void TearDown() override { delete SettingsWindow::current(); }

    DiagnosticsRig d;
};

} // namespace

TEST_P(DiagnosticsLogFiles, ArchiveHoldsThePlainLogOnly)
{
    d.rig.start();
    Localization::setActiveLanguage("en");
    const QString secret = d.home() + "/private/secret.txt";
    test::writeFile(secret, "PRIVATE-CONTENTS\n");
    test::writeFile(TranscriptionLog::filePath(), "transcribed one\ntranscribed two\n");
    const QString odd = LanguageModelLog::filePath();
    QFile::remove(odd);
    ASSERT_TRUE(GetParam().make(odd, secret));

    const QString zip = d.destination("Chosen.zip");
    saveThroughTheAboutPane(zip);

    EXPECT_EQ(d.state().status().text(), "Diagnostics saved: Chosen.zip");
    const auto entries = test::zipEntries(zip);
    ASSERT_TRUE(entries);
    EXPECT_EQ(DiagnosticsRig::text(*entries, "transcription.log"), "transcribed one\ntranscribed two\n\n");
    EXPECT_EQ(DiagnosticsRig::text(*entries, "language-model.log"), "(not a plain file: sprachmodell.log)\n");
    for (const auto &[name, content] : *entries)
        EXPECT_FALSE(content.contains("PRIVATE-CONTENTS")) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiagnosticsLogFiles, testing::ValuesIn(kOddLogs),
    [](const testing::TestParamInfo<OddLog> &row) { return std::string(row.param.name); });

// A log far larger than its tail is read from its end: the archive holds its last lines.
TEST(DiagnosticsLogTail, ALogLargerThanTheReadLimitEndsWithItsLastLines)
{
    DiagnosticsRig d;
    d.rig.start();
    QByteArray big;
    for (int i = 0; i < 400000; ++i)
        big += "line " + QByteArray::number(i) + " of a long transcription log\n";
    ASSERT_GT(big.size(), 8 * 1024 * 1024);
    test::writeFile(TranscriptionLog::filePath(), big);

    const auto entries = d.build(d.destination());
    const QString tail = DiagnosticsRig::text(entries, "transcription.log");
    EXPECT_TRUE(tail.startsWith("line 399801 of a long transcription log\n")) << tail.left(80).toStdString();
    EXPECT_TRUE(tail.endsWith("line 399999 of a long transcription log\n\n"));
}

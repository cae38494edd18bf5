#include "ui/support/CrashNotice.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "platform/settings/UserDefaults.h"
#include "ui/shell/NoticeBanner.h"
#include "ui/support/DiagnosticsRig.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using test::DiagnosticsRig;

namespace {

using Dump = test::CoredumpStandIn::Dump;

Dump crash(int day)
{
    return Dump { 400 + day, "/usr/bin/mirvo", QDateTime(QDate(2026, 12, day), QTime(7, 0), Qt::UTC) };
}

QString lastOffered()
{
    return platform::UserDefaults::standard().value(CrashNotice::kLastReportKey).toString();
}

TEST(CrashNotice, EachReportIsOfferedOnce)
{
    DiagnosticsRig d;
    d.rig.start();
    Navigation &navigation = d.state().navigation();

    // No report: nothing to offer.
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    EXPECT_FALSE(navigation.notice().has_value());
    EXPECT_TRUE(lastOffered().isEmpty());

    d.coredumps.listJson({ crash(1), crash(2) });
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    ASSERT_TRUE(navigation.notice().has_value());
    EXPECT_EQ(navigation.notice()->title, "Mirvo quit unexpectedly last time");
    EXPECT_EQ(navigation.notice()->symbol, "exclamationmark.triangle");
    EXPECT_EQ(lastOffered(), "mirvo-2026-12-02-070000-402.txt");

    // Dismissed; the next start finds the same newest report and says nothing.
    navigation.setNotice(std::nullopt);
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    EXPECT_FALSE(navigation.notice().has_value());

    // A newer crash is offered again.
    d.coredumps.listJson({ crash(1), crash(2), crash(3) });
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    EXPECT_TRUE(navigation.notice().has_value());
    EXPECT_EQ(lastOffered(), "mirvo-2026-12-03-070000-403.txt");
}

// A notice that is up (unsaved text kept at the last quit) is not pushed away: the crash is offered
// at a start that has nothing else to say.
TEST(CrashNotice, KeepsANoticeThatIsUp)
{
    DiagnosticsRig d;
    d.rig.start();
    d.coredumps.listJson({ crash(4) });
    AppNotice kept;
    kept.title = "Unsaved text was kept";
    d.state().navigation().setNotice(kept);
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    EXPECT_EQ(d.state().navigation().notice()->title, "Unsaved text was kept");
    EXPECT_TRUE(lastOffered().isEmpty());

    d.state().navigation().setNotice(std::nullopt);
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), nullptr);
    ASSERT_TRUE(d.state().navigation().notice().has_value());
    EXPECT_EQ(d.state().navigation().notice()->title, "Mirvo quit unexpectedly last time");
}

// From the banner to a saved archive: the action opens the save dialog, which proposes today's
// name and says what the archive holds.
TEST(CrashNotice, BannerActionSavesTheDiagnostics)
{
    DiagnosticsRig d;
    d.rig.start();
    d.coredumps.listJson({ crash(5) });
    QWidget window;
    auto &banner = *new NoticeBanner(d.state().navigation(), &window);
    window.show();
    CrashNotice::offerCrashReport(d.state().navigation(), d.ports(), &window);

    EXPECT_FALSE(banner.isHidden());
    auto *action = banner.findChild<QPushButton *>("noticeAction");
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isHidden());
    EXPECT_EQ(action->text(), "Save diagnostics …");
    EXPECT_EQ(banner.findChild<QLabel *>("noticeTitle")->text(), "Mirvo quit unexpectedly last time");

    const QString zip = d.destination("Chosen.zip");
    QString proposed;
    QString note;
    QTimer::singleShot(0, &window, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        proposed = dialog->selectedFiles().value(0);
        if (auto *label = dialog->findChild<QLabel *>("diagnosticsNote"))
            note = label->text();
        dialog->selectFile(zip);
        // The dialog's own accept is protected; QDialog's is the button's slot.
        static_cast<QDialog *>(dialog)->accept();
    });
    action->click();

    EXPECT_EQ(QFileInfo(proposed).fileName(), DiagnosticsExport::proposedFileName());
    EXPECT_TRUE(DiagnosticsExport::proposedFileName().startsWith("Mirvo-Diagnostics-"));
    EXPECT_EQ(note,
        "Contains versions, account types, vault sizes, model status, and logs. No notes, no events, no "
        "keys.");
    EXPECT_TRUE(banner.isHidden());
    EXPECT_EQ(d.state().status().text(), "Diagnostics saved: Chosen.zip");
    const auto entries = test::zipEntries(zip);
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->count("Mirvo-Diagnostics/crashes/mirvo-2026-12-05-070000-405.txt"));
}

} // namespace

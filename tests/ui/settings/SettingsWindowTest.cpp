// The settings window over a state in a temporary HOME: Save hands the edited copy to the state,
// which writes the configuration file with defaults left out; Cancel writes nothing; the main menu's
// "Settings…" opens the one window, and asking again raises it at the pane asked for.
#include "../UiRig.h"
#include "../recording/ToneCapture.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/config/Config.h"
#include "ui/recording/RecordingServices.h"
#include "ui/settings/DiarizationModelsSection.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/StoragePane.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/settings/TranscriptionSettingsPane.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainMenu.h"
#include "ui/shell/RecordingPortsOf.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirvo;

namespace {

// Callers dereference the result unchecked, so the window must hold a TranscriptionSettingsPane
// under that id; for a widget of another type qobject_cast gives null.
TranscriptionSettingsPane *transcriptionPane(const SettingsWindow &window)
{
    return qobject_cast<TranscriptionSettingsPane *>(window.pane(SettingsWindow::transcription));
}

// Closes what a test left open, so that the next one starts without a window.
struct WindowGuard
{
    // Runs on an early exit through ASSERT as well. Tests declare the guard after their UiRig, so
    // it is destroyed first and the window goes while the rig still stands. A plain delete needs
    // no further turn of the event loop, which close() might.
    ~WindowGuard()
    {
        if (SettingsWindow *window = SettingsWindow::current())
            delete window;
    }
};

// Covers each way an edit can end in the file. A value moved off its default is written (system
// audio becomes false), one moved back to its default loses its key (keep audio goes from false to
// on, read back as nullopt), and a key no control touched survives (developerMenu).
TEST(SettingsWindow, SaveWritesTheEditedKeysWithDefaultsLeftOut)
{
    test::UiRig rig;
    WindowGuard guard;
    Config start = rig.config();
    // These keys start away from their defaults, so that a return to the default shows up as a key
    // that vanishes. Had keep audio started unset, an absent key would prove nothing.
    start.transcriptionKeepAudio = false;
    start.transcriptionPrompt = QStringLiteral("Quorvel");
    start.developerMenu = true;
    AppState &state = rig.start(start);
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state), SettingsWindow::transcription);
    TranscriptionSettingsPane &pane = *transcriptionPane(*window);
    EXPECT_FALSE(pane.keepAudioSwitch()->isChecked());
    EXPECT_EQ(pane.promptEdit()->toPlainText(), "Quorvel");

    // Chosen by the stored code and not by the label. If "en" were not offered, findData would
    // give -1, the box would be left without a choice and the language check below would fail.
    pane.languageBox()->setCurrentIndex(pane.languageBox()->findData("en"));
    // click() toggles, so each result depends on the starting value: keep audio was off and turns
    // on, while system audio and speaker identification were on and turn off.
    pane.keepAudioSwitch()->click();
    pane.systemAudioSwitch()->click();
    // A prompt of nothing but white space counts as no prompt: "Quorvel" has to disappear from the
    // file and not be replaced by blanks.
    pane.promptEdit()->setPlainText(QStringLiteral("  \n\t "));
    pane.diarizationSection()->enabledSwitch()->click();
    window->saveButton()->click();

    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->transcriptionLanguage, QStringLiteral("en"));
    EXPECT_EQ(saved->transcriptionKeepAudio, std::nullopt);
    EXPECT_EQ(saved->recordSystemAudio, false);
    EXPECT_EQ(saved->transcriptionPrompt, std::nullopt);
    EXPECT_EQ(saved->diarizationEnabled, false);
    // Neither set at the start nor edited, so saving must not write the model the pane shows as if
    // it had been chosen.
    EXPECT_EQ(saved->transcriptionModel, std::nullopt);
    EXPECT_EQ(saved->developerMenu, true);
    // The state must hold the same form as the file, with defaults as nullopt; an explicit true
    // for keep audio would make the two differ.
    EXPECT_EQ(state.config(), *saved);
    // Waited for, since the window may outlive the click by some turns of the event loop.
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
}

// Compares both places an edit could leak to, the file's bytes and the state's configuration, and
// then opens a second window to show that the working copy was dropped too.
TEST(SettingsWindow, CancelWritesNothing)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    // A missing file reads as empty bytes here and after Cancel, so the comparison also holds when
    // there was no file at the start, and a file with content created by Cancel would show as a
    // difference.
    const QByteArray before = QFile::exists(Config::path()) ? test::readFile(Config::path()) : QByteArray();
    // A copy and not a reference, because comparing the state with itself later would succeed
    // whatever Cancel did.
    const Config config = state.config();
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state));
    transcriptionPane(*window)->systemAudioSwitch()->click();
    transcriptionPane(*window)->promptEdit()->setPlainText(QStringLiteral("Ada"));
    window->cancelButton()->click();
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
    EXPECT_EQ(QFile::exists(Config::path()) ? test::readFile(Config::path()) : QByteArray(), before);
    EXPECT_EQ(state.config(), config);

    // Opened again, the window starts from the configuration, not from the edits thrown away.
    window = SettingsWindow::open(settingsPortsOf(state));
    EXPECT_TRUE(transcriptionPane(*window)->systemAudioSwitch()->isChecked());
    EXPECT_EQ(transcriptionPane(*window)->promptEdit()->toPlainText(), QString());
}

// Follows one window through three requests: the menu opens it at the first pane, the menu again
// leaves the pane as it is, and a request that names a pane switches to it. The pointer is
// compared each time, since a second window would satisfy the pane checks alone.
TEST(SettingsWindow, TheMenuOpensOneWindowAndTheRecordingHintItsTranscriptionPane)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    AppActions actions;
    actions.setState(&state);
    QAction *settings = actions.action(AppActions::Id::settings);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    settings->trigger();
    SettingsWindow *window = SettingsWindow::current();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    QStringList panes;
    for (int i = 0; i < window->paneList()->count(); ++i)
        panes << window->paneList()->item(i)->text();
    EXPECT_EQ(panes,
        QStringList({ "Storage", "Calendar", "Notes", "Transcription", "AI Connection", "Lab", "About" }));
    // The menu names no pane and none was chosen before, so the window starts at the first one.
    EXPECT_EQ(window->currentPane(), SettingsWindow::storage);

    // Rows count from zero in the order checked above: Storage is 0, Transcription 3 and Lab 5.
    window->paneList()->setCurrentRow(5);
    EXPECT_EQ(window->currentPane(), SettingsWindow::lab);
    settings->trigger();
    EXPECT_EQ(SettingsWindow::current(), window);
    EXPECT_EQ(window->currentPane(), SettingsWindow::lab);
    EXPECT_EQ(SettingsWindow::open(settingsPortsOf(state), SettingsWindow::transcription), window);
    EXPECT_EQ(window->currentPane(), SettingsWindow::transcription);
}

// Drives the whole way from the record command through the hint's button to the settings window.
// It needs a helper program without a model, since that is the combination for which the hint
// offers the download.
TEST(SettingsWindow, TheRecordingHintsDownloadOpensTheTranscriptionPane)
{
    test::UiRig rig;
    WindowGuard guard;
    // The helper is there, no model is: recording asks first and offers the download.
    const QString helper = rig.home.write("bin/whisper-cli", "#!/bin/sh\nexit 0\n");
    // Adds the owner's execute bit to the permissions the file has, so that it can pass as a
    // program and not just as a file of the right name.
    QFile::setPermissions(helper, QFile::permissions(helper) | QFile::ExeOwner);
    test::ScopedEnv path { "PATH", rig.home.filePath("bin").toUtf8() };
    const QString note = rig.put("Meeting.md", "# Meeting\n");
    AppState &state = rig.start();
    auto *road = makeRecordingServices(state, std::make_unique<test::ToneCapture>());
    // The road as the window takes it.
    AppActions actions;
    actions.setState(&state);
    actions.installRecording(*road, nullptr);
    state.note().open(note);

    QString asked;
    // Has to be queued before toggleRecording(): the hint runs an event loop of its own inside
    // that call, and only a callback already waiting can press its button. Queued afterwards, it
    // would come too late, with the call still waiting for an answer.
    QTimer::singleShot(0, &state, [&asked] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            // Other top-level widgets may exist at that moment, so the box is picked by its object
            // name and not by being the first one found.
            if (!box || box->objectName() != "transcriptHint")
                continue;
            for (QAbstractButton *button : box->buttons()) {
                // The labels are gathered before the click, so a failed check prints which buttons
                // were offered; an empty text means that no hint was found.
                asked += button->text() + u'|';
                if (button->text() == "Download model…")
                    button->click();
            }
        }
    });
    road->noteRecording().toggleRecording();

    EXPECT_TRUE(asked.contains("Download model…")) << asked.toStdString();
    // Choosing the download takes the place of recording: no note may be left marked as being
    // recorded.
    EXPECT_FALSE(state.recordingNote().has_value());
    ASSERT_TRUE(SettingsWindow::current());
    EXPECT_EQ(SettingsWindow::current()->currentPane(), SettingsWindow::transcription);
}

} // namespace

namespace {

// False when the wait runs out. Tests that open a window again call this first, because open()
// hands back the window that is still there instead of making a fresh one from the saved
// configuration.
bool windowClosed()
{
    return test::waitFor([] { return SettingsWindow::current() == nullptr; });
}

// Fixes the order of the panes as well as their names and symbols; other tests here select Lab by
// its row number, so a pane added or moved would change what they test.
TEST(SettingsWindow, ListsItsPanesWithSymbolsInAWindowOfItsSize)
{
    test::UiRig rig;
    WindowGuard guard;
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(rig.start()));
    const std::vector<std::pair<QString, QString>> expected
        = { { "Storage", "externaldrive" }, { "Calendar", "calendar" }, { "Notes", "doc.text" },
              { "Transcription", "waveform" }, { "AI Connection", "point.3.connected.trianglepath.dotted" },
              { "Lab", "flask" }, { "About", "info.circle" } };
    // Stops the test on a mismatch, since the loop below indexes `expected` by row and a longer
    // list would read past its end.
    ASSERT_EQ(window->paneList()->count(), int(expected.size()));
    for (int i = 0; i < window->paneList()->count(); ++i) {
        const QListWidgetItem *item = window->paneList()->item(i);
        EXPECT_EQ(item->text(), expected[i].first);
        // The item carries the symbol's name beside the icon drawn from it. The name alone could
        // be right while no picture exists for it, hence the separate check that the icon is not
        // null.
        EXPECT_EQ(item->data(Qt::UserRole).toString(), expected[i].second);
        EXPECT_FALSE(item->icon().isNull()) << expected[i].second.toStdString();
    }
    EXPECT_EQ(window->size(), QSize(780, 560));
    EXPECT_EQ(window->minimumSize(), QSize(620, 440));
    EXPECT_EQ(window->paneList()->minimumWidth(), 170);
    EXPECT_EQ(window->paneList()->maximumWidth(), 240);
    // The list's actual width is left to the layout, so only the bounds of 170 and 240 are checked
    // and not one exact number.
    EXPECT_GE(window->paneList()->width(), 170);
    EXPECT_LE(window->paneList()->width(), 240);
    EXPECT_TRUE(window->saveButton()->isDefault());
}

// At the window's own size every description stands whole: the wrapping labels are as tall as
// their lines need, and the model rows' descriptions wrap instead of being cut with "…", so a row
// with a long one is taller than a row with a short one.
TEST(SettingsWindow, EveryPanesDescriptionsStandWholeAtTheWindowsSize)
{
    test::UiRig rig;
    WindowGuard guard;
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(rig.start()));
    for (const QString &id : { SettingsWindow::storage, SettingsWindow::calendar, SettingsWindow::notes,
             SettingsWindow::transcription, SettingsWindow::aiConnection, SettingsWindow::lab,
             SettingsWindow::about }) {
        SCOPED_TRACE(id.toStdString());
        window->showPane(id);
        QWidget *pane = window->pane(id);
        // Heights mean something only once the newly shown pane has been laid out at its real
        // width. Measured before this, a label could still have the size from before it was shown.
        pane->layout()->activate();
        QCoreApplication::processEvents();
        for (const QLabel *label : pane->findChildren<QLabel *>()) {
            // Hidden labels may never have been given a size, and labels without wrapping or text
            // have no lines to lose, so they are passed over.
            if (label->isVisible() && label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            }
        }
        // Only the visible rows count, for the same reason as with the labels; findChildren also
        // returns hidden ones.
        QList<const ModelChoiceButton *> rows;
        for (const ModelChoiceButton *row : pane->findChildren<ModelChoiceButton *>()) {
            if (row->isVisible())
                rows << row;
        }
        for (const ModelChoiceButton *row : rows) {
            EXPECT_TRUE(row->hasHeightForWidth());
            EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->subtitle().toStdString();
        }
        // A pane without model rows ends here. It also keeps minmax_element from returning the end
        // of an empty list, which is dereferenced below.
        if (rows.isEmpty())
            continue;
        // Both results are iterators into a list of pointers, so it takes one dereference to reach
        // the row and another to reach its members.
        const auto [shortest, longest] = std::minmax_element(
            rows.begin(), rows.end(), [](const ModelChoiceButton *a, const ModelChoiceButton *b) {
                return a->subtitle().size() < b->subtitle().size();
            });
        QFont small = (*longest)->font();
        small.setPixelSize(11);
        // The heights are compared only if the longest description, set at 11 pixels, is wider
        // than its row. With 600 pixels of text in a row of 400 it must wrap and make the row
        // taller; with 300 it fits on one line, and equal heights would be right.
        if (QFontMetrics(small).horizontalAdvance((*longest)->subtitle()) > (*longest)->width()) {
            EXPECT_GT((*longest)->height(), (*shortest)->height()) << (*longest)->subtitle().toStdString();
        }
    }
}

// Each way of leaving without Save drops the edits; the pane shown stays chosen for the next opening.
TEST(SettingsWindow, LeavingWithoutSaveDropsTheEditsAndKeepsThePane)
{
    // Each entry pairs a name for the failure trace with the action, so all three go through the
    // same checks below.
    const std::vector<std::pair<const char *, std::function<void(SettingsWindow &)>>> ways = {
        { "Cancel", [](SettingsWindow &w) { w.cancelButton()->click(); } },
        { "close button", [](SettingsWindow &w) { w.close(); } },
        { "Escape",
            [](SettingsWindow &w) {
                // Sent straight to the window and handled before sendEvent() returns, so it
                // depends neither on which widget has the focus nor on the window being active.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&w, &escape);
            } },
    };
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        // Rig and guard are made anew for each way of leaving; otherwise the pane remembered from
        // one round would already be Lab in the next and prove nothing.
        test::UiRig rig;
        WindowGuard guard;
        AppState &state = rig.start();
        const QByteArray before = test::readFile(Config::path());
        SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state), SettingsWindow::transcription);
        transcriptionPane(*window)->promptEdit()->setPlainText(QStringLiteral("Ada"));
        window->paneList()->setCurrentRow(5);
        // The choice is also kept in the state's navigation, which outlives the window; that is
        // how the next opening can find it although nothing was saved.
        EXPECT_EQ(state.navigation().settingsPane(), SettingsPane::labor);

        // Asked for again while open: the same window, the edit still there.
        EXPECT_EQ(SettingsWindow::open(settingsPortsOf(state)), window);
        EXPECT_EQ(transcriptionPane(*window)->promptEdit()->toPlainText(), "Ada");
        EXPECT_EQ(window->currentPane(), SettingsWindow::lab);

        leave(*window);
        ASSERT_TRUE(windowClosed());
        EXPECT_EQ(test::readFile(Config::path()), before);
        window = SettingsWindow::open(settingsPortsOf(state));
        // The first window was opened at transcription and moved to Lab by hand, so Lab here shows
        // that the last pane shown is remembered and not the one asked for.
        EXPECT_EQ(window->currentPane(), SettingsWindow::lab);
        EXPECT_EQ(transcriptionPane(*window)->promptEdit()->toPlainText(), QString());
    }
}

// Storage edits reach the file, and the console reads the same file: removing the first vault makes
// the second the one whose tasks "mirvo today" lists.
TEST(SettingsWindow, SaveWritesAFileTheConsoleReadsBack)
{
    // Each vault holds one task dated today whose text names its vault, so the console's output
    // tells which vault it read.
    test::UiRig rig;
    WindowGuard guard;
    // Set in this process's environment, which the console started below inherits along with the
    // temporary HOME.
    test::ScopedEnv calendars("MIRVO_CALENDAR_DIR", rig.home.filePath("calendars").toUtf8());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    rig.put("Old.md", QStringLiteral("- [ ] Old vault task >%1\n").arg(today).toUtf8());
    const QString team = rig.home.filePath("Team");
    test::writeFile(team + "/Plan.md", QStringLiteral("- [ ] Team vault task >%1\n").arg(today).toUtf8());
    Config start = rig.config();
    // Dereferences the optional, so rig.config() must come with a vault list. The new vault goes
    // to the end, which leaves the rig's own as the first one, to be removed below.
    start.vaults->append({ QStringLiteral("A1B2C3D4-0000-0000-0000-000000000002"), team,
        QStringLiteral("Team"), false, std::nullopt, std::nullopt });
    AppState &state = rig.start(start);

    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state), SettingsWindow::storage);
    auto *storage = qobject_cast<StoragePane *>(window->pane(SettingsWindow::storage));
    ASSERT_EQ(storage->vaultSections().size(), 2);
    storage->vaultSections().first().remove->click();
    // The section may go some turns of the event loop after the click; saving waits until the pane
    // shows a single vault.
    ASSERT_TRUE(test::waitFor([storage] { return storage->vaultSections().size() == 1; }));
    window->saveButton()->click();
    ASSERT_TRUE(windowClosed());

    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    // The single path key follows the head of the list: with the first vault gone it must name
    // Team, although the test never edits the path itself.
    EXPECT_EQ(saved->vaultPath, team);
    ASSERT_TRUE(saved->vaults);
    EXPECT_EQ(saved->vaults->size(), 1);
    EXPECT_EQ(state.config(), *saved);

    // A separate process shares no memory with this one, so what it lists can come only from what
    // is on disk.
    QProcess console;
    console.start(QStringLiteral(MIRVO_BINARY), { QStringLiteral("today") });
    ASSERT_TRUE(console.waitForFinished(30000));
    const QString out = QString::fromUtf8(console.readAllStandardOutput());
    EXPECT_EQ(console.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("Team vault task")) << out.toStdString();
    EXPECT_FALSE(out.contains("Old vault task")) << out.toStdString();
}

// Goes from unset to on and back to off. The menu must change both ways, and switching off must
// bring the key back to nullopt instead of writing false.
TEST(SettingsWindow, SaveShowsOrHidesTheDevelopmentMenuAtOnce)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    AppActions actions;
    actions.setState(&state);
    QMainWindow main;
    MainMenu::build(*main.menuBar(), actions);
    QAction *development = MainMenu::developerMenuItem(*main.menuBar());
    ASSERT_TRUE(development);
    EXPECT_FALSE(development->isVisible());

    // On comes first because the menu starts hidden; starting with off would pass without anything
    // having changed.
    for (const bool on : { true, false }) {
        SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state));
        // Edits the working copy directly, leaving the pane's switch out of it: the subject here
        // is what Save does with the value.
        window->copy().devMenuOn = on;
        window->saveButton()->click();
        // Checked right after the click with no wait in between, so the menu has to be updated
        // within the save itself.
        EXPECT_EQ(development->isVisible(), on);
        EXPECT_EQ(state.config().developerMenu, on ? std::optional<bool>(true) : std::nullopt);
        ASSERT_TRUE(windowClosed());
    }
}

// A file that cannot be written is said in the status line; the state goes on with the new settings.
TEST(SettingsWindow, ASaveThatCannotWriteSaysSoInTheStatusLine)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    // The configuration's folder cannot be made: a file stands where it belongs.
    const QString folder = QFileInfo(Config::path()).absolutePath();
    // A plain file takes the folder's name, which stops the folder from being made even for a user
    // whom permission bits would not hold back, such as root in a container.
    QDir(folder).removeRecursively();
    test::writeFile(folder, "not a folder");

    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state));
    window->copy().gitOn = true;
    window->saveButton()->click();
    // Only the start of the message and the folder are checked; the rest may hold an error text
    // that differs between systems.
    EXPECT_TRUE(state.status().text().startsWith("Save failed: ")) << state.status().text().toStdString();
    EXPECT_TRUE(state.status().text().contains(folder)) << state.status().text().toStdString();
    EXPECT_EQ(state.config().gitAutoCommit, true);
}

// Save replaces a file that does not parse, yet its bytes must survive under the same name with
// ".unreadable" added, so that hand-made edits with a slip in them are not lost.
TEST(SettingsWindow, SaveOverAnUnreadableFileKeepsItAside)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    // Damaged only after the state has started, so the state still holds a good configuration, and
    // Save is the step that meets the broken file.
    test::writeFile(Config::path(), "{ this is not json");
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state));
    window->copy().graphOn = true;
    window->saveButton()->click();
    EXPECT_EQ(test::readFile(Config::path() + ".unreadable"), "{ this is not json");
    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->graphEnabled, true);
}

// "Save and restart" saves, stores the language and asks for a new instance; when none can be
// started this one keeps running and says so.
TEST(SettingsWindow, SaveAndRestartThatCannotStartStaysAndSaysSo)
{
    test::UiRig rig;
    WindowGuard guard;
    test::ScopedEnv language("LANGUAGE", "en");
    AppState &state = rig.start();
    QStringList launched;
    AppLanguage::setLauncherForTesting([&launched](const QString &program, const QStringList &) {
        launched << program;
        return false;
    });
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(state), SettingsWindow::about);
    window->copy().graphOn = true;
    window->language() = AppLanguage::de;
    window->saveAndRestart();
    AppLanguage::setLauncherForTesting({});

    // One attempt and no retry, with this program's own executable.
    EXPECT_EQ(launched, QStringList { QCoreApplication::applicationFilePath() });
    // The language and the settings are stored even though the restart failed; that is what makes
    // the message's promise about the next start true.
    EXPECT_EQ(AppLanguage::current(), AppLanguage::de);
    EXPECT_EQ(Config::read()->graphEnabled, true);
    const QString failed = "Mirvo could not be started again; the language changes at the next start.";
    EXPECT_EQ(state.status().text(), failed);
    // Unlike a plain Save, which closes the window, a failed restart leaves the same window open.
    EXPECT_EQ(SettingsWindow::current(), window);
    // Told in the settings window, which stays open, too.
    EXPECT_TRUE(window->problemLabel()->isVisible());
    EXPECT_EQ(window->problemLabel()->text(), failed);
    // Takes back the stored choice, so that later tests do not begin in German.
    AppLanguage::apply(AppLanguage::system);
}

} // namespace

/*
 * Creates the application's commands as QActions and connects each to what carries it out. Most
 * commands act on the AppState given to setState() and do nothing while there is none. Undo,
 * clipboard, find and format commands are sent by method name to the widget with the keyboard
 * focus, so this code needs no knowledge of the editor's class. updateResponderActions() runs on
 * each change of focus and enables only the commands that the focused widget can take. The state
 * has to be set before installRecording(), which otherwise stores the recording services and
 * connects nothing.
 */
#include "ui/shell/AppActions.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfStats.h"
#include "core/support/Feedback.h"
#include "core/work/Scheduler.h"
#include "platform/settings/UserDefaults.h"
#include "ui/editor/input/FormatKeys.h"
#include "ui/export/NoteExport.h"
#include "ui/export/ShareDelivery.h"
#include "ui/recording/RecordingActions.h"
#include "ui/recording/RecordingServices.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/PanePorts.h"
#include "ui/shell/RecordingPortsOf.h"
#include "ui/shell/SettingsPortsOf.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/style/QuorvelColors.h"
#include "ui/support/PointerDiagnose.h"
#include "ui/tasks/NewTaskSheetOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

namespace mirvo {

namespace {

// Names of the dynamic properties in which an action carries its own data: the slot to call, the
// number of the find command or the format command.
constexpr const char *kFocusSlot = "mirvoFocusSlot";
constexpr const char *kFindTag = "mirvoFindTag";
constexpr const char *kFormatCommand = "mirvoFormatCommand";

// The find commands also reach the editor from its find bar, a child of the editor.
QObject *findResponder()
{
    // Looks for a method signature, not for a class, so any widget that declares
    // performFindPanelAction(int) to the meta-object system can answer. The nearest one on the way
    // up from the focus wins.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->metaObject()->indexOfMethod("performFindPanelAction(int)") >= 0)
            return w;
    }
    return nullptr;
}

// Unlike the find commands, a format command goes to the focused widget itself or nowhere. While
// the find bar inside the editor has the focus, the text commands are therefore off.
QObject *formatResponder()
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->metaObject()->indexOfMethod("applyBlockCommand(QString)") >= 0 ? focus : nullptr;
}

QKeySequence keys(int combination)
{
    return QKeySequence(combination);
}

} // namespace

AppActions::AppActions(QObject *parent)
    : QObject(parent)
{
    using K = Qt::Key;
    // Kept as plain int so that several modifiers and a key can be combined with | and passed to
    // keys(); Qt's own operators would give a QKeyCombination instead.
    const int ctrl = Qt::CTRL;
    const int shift = Qt::SHIFT;
    const int alt = Qt::ALT;

    // All actions are created before the connects further down, which look them up by Id.
    make(Id::settings, "Settings…", keys(ctrl | K::Key_Comma));
    make(Id::hide, "Hide Mirvo", keys(ctrl | K::Key_H));
    make(Id::quit, "Quit Mirvo", keys(ctrl | K::Key_Q));

    make(Id::newNote, "New note…", keys(ctrl | K::Key_N));
    make(Id::newTask, "New task…", keys(ctrl | shift | K::Key_N));
    make(Id::dailyToday, "Daily note (today)", keys(ctrl | K::Key_T));
    make(Id::toggleRecording, "Start/stop recording", keys(ctrl | alt | K::Key_R));
    make(Id::transcribe, "Transcribe recording");
    make(Id::reassignSpeakers, "Reassign speakers…");
    make(Id::regenerateProtocol, "Regenerate protocol");
    make(Id::recordings, "Recordings…", keys(ctrl | shift | K::Key_R));
    make(Id::exportPdf, "Export as PDF…", keys(ctrl | shift | K::Key_E));
    make(Id::sharePdf, "As PDF…");
    make(Id::shareMarkdown, "As Markdown file…");
    make(Id::save, "Save", keys(ctrl | K::Key_S));
    make(Id::closeTab, "Close tab", keys(ctrl | K::Key_W));
    make(Id::refresh, "Refresh", keys(ctrl | K::Key_R));
    // Ctrl+Alt+Delete belongs to the session and Ctrl+Alt+Backspace kills the X server where it
    // is switched on, so the trash key takes Shift in place of Alt.
    make(Id::moveToTrash, "Move to Trash", keys(ctrl | shift | K::Key_Backspace));

    // The property holds the whole signature, brackets included, because updateResponderActions()
    // looks the slot up in that form. sendToFocus() cuts the brackets off again.
    make(Id::undo, "Undo", keys(ctrl | K::Key_Z))->setProperty(kFocusSlot, "undo()");
    make(Id::redo, "Redo", keys(ctrl | shift | K::Key_Z))->setProperty(kFocusSlot, "redo()");
    make(Id::cut, "Cut", keys(ctrl | K::Key_X))->setProperty(kFocusSlot, "cut()");
    make(Id::copy, "Copy", keys(ctrl | K::Key_C))->setProperty(kFocusSlot, "copy()");
    make(Id::paste, "Paste", keys(ctrl | K::Key_V))->setProperty(kFocusSlot, "paste()");
    make(Id::selectAll, "Select All", keys(ctrl | K::Key_A))->setProperty(kFocusSlot, "selectAll()");

    make(Id::modeNotes, "Notes", keys(ctrl | K::Key_1));
    make(Id::modePlanning, "Planning", keys(ctrl | K::Key_2));
    // Super combinations belong to the desktop: the other platform's Control becomes Alt here.
    make(Id::toggleSidebar, "Show/hide sidebar", keys(ctrl | alt | K::Key_S));
    make(Id::focusSearch, "Search vault", keys(ctrl | K::Key_K));
    // The number is the argument that performFindPanelAction() receives: 1 opens the search, 2
    // goes on and 3 goes back.
    make(Id::findInNote, "Find in note…", keys(ctrl | K::Key_F))->setProperty(kFindTag, 1);
    make(Id::findNext, "Find next", keys(ctrl | K::Key_G))->setProperty(kFindTag, 2);
    make(Id::findPrevious, "Find previous", keys(ctrl | shift | K::Key_G))->setProperty(kFindTag, 3);
    // F3 finds on as in most Linux editors.
    action(Id::findNext)->setShortcuts({ keys(ctrl | K::Key_G), keys(K::Key_F3) });
    // setShortcuts() replaces the list that make() set, so the first key has to be named again
    // beside F3.
    action(Id::findPrevious)->setShortcuts({ keys(ctrl | shift | K::Key_G), keys(shift | K::Key_F3) });
    make(Id::toggleLive, "Live rendering", keys(ctrl | shift | K::Key_L));
    // Brackets need AltGr on many European layouts (German among them): the tab keys are the
    // page keys every keyboard has, as in the Linux desktop's browsers and terminals.
    make(Id::nextTab, "Next tab", keys(ctrl | K::Key_PageDown));
    make(Id::previousTab, "Previous tab", keys(ctrl | K::Key_PageUp));

    make(Id::copyPerfReport, "Copy performance report", keys(ctrl | alt | K::Key_P));
    make(Id::togglePerfMeasurement, "Measure on next launch");
    make(Id::copyPointerDiagnostics, "Copy pointer diagnostics", keys(ctrl | alt | shift | K::Key_D));
    make(Id::sendFeedback, "Send Feedback…");

    // Recording, transcription and minutes wait until the window's recording road takes them
    // (RecordingActions).
    for (Id off :
        { Id::toggleRecording, Id::transcribe, Id::reassignSpeakers, Id::regenerateProtocol, Id::recordings })
        action(off)->setEnabled(false);

    QAction *measure = action(Id::togglePerfMeasurement);
    measure->setCheckable(true);
    // The tick shows the stored setting, which applies from the next launch, and not whether this
    // process is measuring.
    measure->setChecked(platform::UserDefaults::standard().boolValue(QStringLiteral("MirvoPerf")));

    connect(action(Id::quit), &QAction::triggered, this, [] { QApplication::quit(); });
    // The state is checked when the command is triggered and not here, because the actions exist
    // before setState() is called.
    connect(action(Id::settings), &QAction::triggered, this, [this] {
        if (m_state)
            SettingsWindow::open(settingsPortsOf(*m_state, m_recording));
    });
    connect(action(Id::hide), &QAction::triggered, this, [this] { m_hider.hide(m_window); });
    connect(action(Id::newNote), &QAction::triggered, this, &AppActions::newNote);
    connect(action(Id::newTask), &QAction::triggered, this, &AppActions::newTask);
    connect(action(Id::dailyToday), &QAction::triggered, this, &AppActions::dailyToday);
    connect(action(Id::moveToTrash), &QAction::triggered, this, &AppActions::moveToTrash);
    connect(action(Id::focusSearch), &QAction::triggered, this, &AppActions::focusSearch);
    connect(action(Id::save), &QAction::triggered, this, &AppActions::save);
    connect(action(Id::closeTab), &QAction::triggered, this, &AppActions::closeTab);
    connect(action(Id::refresh), &QAction::triggered, this, &AppActions::refresh);
    connect(action(Id::modeNotes), &QAction::triggered, this, &AppActions::setModeNotes);
    connect(action(Id::modePlanning), &QAction::triggered, this, &AppActions::setModePlanning);
    connect(action(Id::toggleSidebar), &QAction::triggered, this, &AppActions::toggleSidebarRequested);
    connect(action(Id::toggleLive), &QAction::triggered, this, &AppActions::toggleLive);
    connect(action(Id::nextTab), &QAction::triggered, this, &AppActions::nextTab);
    connect(action(Id::previousTab), &QAction::triggered, this, &AppActions::previousTab);
    connect(measure, &QAction::triggered, this, &AppActions::togglePerfMeasurement);
    PointerDiagnose::trackEvents();
    connect(
        action(Id::copyPointerDiagnostics), &QAction::triggered, this, &AppActions::copyPointerDiagnostics);
    connect(action(Id::sendFeedback), &QAction::triggered, this, [] { Feedback::senden(); });
    connect(action(Id::copyPerfReport), &QAction::triggered, this, &AppActions::copyPerfReport);
    connect(action(Id::exportPdf), &QAction::triggered, this, &AppActions::exportPdf);
    makeShareMenus();
    // One handler serves all six edit commands, since each action brings its slot name along in
    // its property.
    for (Id id : { Id::undo, Id::redo, Id::cut, Id::copy, Id::paste, Id::selectAll }) {
        QAction *a = action(id);
        connect(
            a, &QAction::triggered, this, [this, a] { sendToFocus(a->property(kFocusSlot).toByteArray()); });
    }
    for (Id id : { Id::findInNote, Id::findNext, Id::findPrevious }) {
        QAction *a = action(id);
        // The responder is looked up at the moment of the command, because the focus may have
        // moved since the action was created or enabled.
        connect(a, &QAction::triggered, this, [a] {
            if (QObject *responder = findResponder())
                QMetaObject::invokeMethod(
                    responder, "performFindPanelAction", Q_ARG(int, a->property(kFindTag).toInt()));
        });
    }
    // Has to run before updateResponderActions() below, which also goes through the format
    // actions.
    makeFormatActions();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &AppActions::updateResponderActions);
    // focusChanged reports later changes only, so the first state is set by hand; with nothing
    // focused yet, all these commands start disabled.
    updateResponderActions();
}

AppActions::~AppActions() = default;

void AppActions::installRecording(
    RecordingServices &road, QWidget *dialogParent, std::function<void()> showMainWindow)
{
    RecordingActions::Menu menu;
    menu.toggleRecording = action(Id::toggleRecording);
    menu.transcribe = action(Id::transcribe);
    menu.reassignSpeakers = action(Id::reassignSpeakers);
    menu.regenerateProtocol = action(Id::regenerateProtocol);
    menu.recordings = action(Id::recordings);
    menu.showMainWindow = std::move(showMainWindow);
    // Stored before the check for a state, so that the Settings command can hand the services on
    // even if the state is set later.
    m_recording = &road;
    if (!m_state)
        return;
    RecordingActions::install(menu, recordingPortsOf(*m_state, &road), dialogParent);
    // The services may outlive this object, so the callback holds a QPointer and checks it, and
    // then the state, each time it is called.
    road.setShowTranscriptionSettings([self = QPointer<AppActions>(this)] {
        if (self && self->m_state)
            SettingsWindow::open(
                settingsPortsOf(*self->m_state, self->m_recording), SettingsWindow::transcription);
    });
}

// Stores the state that the commands work on; null turns the state commands into no-ops. It also
// ties two things to the state's signals: whether a new note is possible, and whether the
// Development menu is shown, where a setting that was never made counts as hidden.
void AppActions::setState(AppState *state)
{
    m_state = state;
    if (!state)
        return;
    // Without a vault a new note has no place to go: the command waits until one is chosen.
    const auto follow = [this, state] { action(Id::newNote)->setEnabled(!state->vaults().list().isEmpty()); };
    connect(&state->vaults(), &VaultRuntimes::vaultsChanged, this, follow);
    // Run once by hand, because vaultsChanged says nothing about the vaults that are already
    // there.
    follow();
    // A saved setting shows or hides the Development menu at once.
    connect(state, &AppState::configChanged, this,
        [this, state] { emit developerMenuChosen(state->config().developerMenu.value_or(false)); });
}

void AppActions::exportPdf()
{
    if (m_state)
        NoteExport(exportPortsOf(*m_state), m_window).exportNoteAsPDF(std::nullopt);
}

// Gives both share commands a submenu of targets, built by the same lambda and differing only in
// the format that is passed on.
void AppActions::makeShareMenus()
{
    const auto make = [this](Id id, bool asPDF) {
        auto menu = std::make_unique<QMenu>();
        ShareDelivery::addTargets(*menu, [this, asPDF](ShareTarget target) {
            if (m_state)
                NoteExport(exportPortsOf(*m_state), m_window).shareNote(std::nullopt, asPDF, target);
        });
        // QAction::setMenu() does not take ownership. The menus are therefore kept in the two
        // members below; if they were dropped at the end of this function, the actions would lose
        // their submenus.
        action(id)->setMenu(menu.get());
        return menu;
    };
    m_sharePdfMenu = make(Id::sharePdf, true);
    m_shareMarkdownMenu = make(Id::shareMarkdown, false);
}

QAction *AppActions::make(Id id, const char *title, const QKeySequence &key)
{
    auto *a = new QAction(L(title), this);
    // The object name is the untranslated title, so an action can be found by the same name in
    // every language.
    a->setObjectName(QString::fromLatin1(title));
    // Commands made without a key, such as "Transcribe recording", get no shortcut and are reached
    // through the menu only.
    if (!key.isEmpty())
        a->setShortcut(key);
    // The shortcut works in every window of the application and not just in the one that shows the
    // action.
    a->setShortcutContext(Qt::ApplicationShortcut);
    m_actions.insert(int(id), a);
    // Returned so that the constructor can attach a property in the same statement.
    return a;
}

void AppActions::trigger(Id id)
{
    if (QAction *a = action(id))
        a->trigger();
}

void AppActions::updateResponderActions()
{
    QWidget *focus = QApplication::focusWidget();
    const QMetaObject *meta = focus ? focus->metaObject() : nullptr;
    for (Id id : { Id::undo, Id::redo, Id::cut, Id::copy, Id::paste, Id::selectAll }) {
        QAction *a = action(id);
        // Asks whether the focused widget's class, or one of its bases, has the slot: a QLineEdit
        // has all six, a QPushButton has none. It does not ask whether there is anything to undo
        // or copy.
        a->setEnabled(meta && meta->indexOfSlot(a->property(kFocusSlot).toByteArray().constData()) >= 0);
    }
    const bool finds = findResponder() != nullptr;
    for (Id id : { Id::findInNote, Id::findNext, Id::findPrevious })
        action(id)->setEnabled(finds);
    const bool formats = formatResponder() != nullptr;
    for (QAction *a : std::as_const(m_format))
        a->setEnabled(formats);
}

// Creates one action per format command, with the command string as object name, as key in
// m_format and as the argument sent to the editor. The fixed commands come from the table and the
// colours from QuorvelColors.
void AppActions::makeFormatActions()
{
    const auto add = [this](const QString &command, const QString &title) {
        auto *a = new QAction(title, this);
        a->setObjectName(command);
        a->setProperty(kFormatCommand, command);
        const QKeyCombination key = FormatKeys::keysFor(command);
        // Qt::Key_unknown marks a command that has no key of its own, so no shortcut is set for
        // it.
        if (key.key() != Qt::Key_unknown)
            a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::ApplicationShortcut);
        // The command is captured by value, since the reference passed to this lambda ends with
        // the call.
        connect(a, &QAction::triggered, this, [command] {
            if (QObject *editor = formatResponder())
                QMetaObject::invokeMethod(editor, "applyBlockCommand", Q_ARG(QString, command));
        });
        m_format.insert(command, a);
    };
    // The first entry of each pair is the command that the editor receives and has to stay as it
    // is; the second is the title, which is translated.
    const char *const entries[][2] = { { "h1", "Heading 1" }, { "h2", "Heading 2" }, { "h3", "Heading 3" },
        { "bold", "Bold" }, { "italic", "Italic" }, { "strike", "Strikethrough" },
        { "highlight", "Highlight" }, { "code", "Inline code" }, { "quote", "Quote" },
        { "codeblock", "Code block" }, { "divider", "Divider" }, { "task", "Task" },
        { "bullet", "Bullet points" }, { "number", "Numbered list" }, { "table", "Insert table" },
        { "tablealign", "Align table" }, { "image", "Drawing / image" }, { "link", "Link" },
        { "wikilink", "Link to note" }, { "colorclear", "Remove color" } };
    for (const auto &entry : entries)
        add(QString::fromLatin1(entry[0]), L(entry[1]));
    for (const QuorvelColors::Choice &choice : QuorvelColors::choices()) {
        // The colour is part of the command: a hex value of ff0000 gives "color:#ff0000".
        const QString command = QStringLiteral("color:#") + QLatin1String(choice.hex);
        add(command, L(choice.name));
        // Looks up the action that add() has just stored under the same command.
        m_format.value(command)->setIcon(QIcon(QuorvelColors::swatch(QString::fromLatin1(choice.hex), 12)));
    }
}

void AppActions::sendToFocus(const char *slot)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    QByteArray name(slot);
    // invokeMethod() takes the bare name, while the property holds a signature. Cutting two
    // characters works only for slots without arguments.
    name.chop(2); // "undo()" -> "undo"
    QMetaObject::invokeMethod(focus, name.constData());
}

void AppActions::newNote()
{
    if (m_state)
        m_state->note().requestNewNote();
}

void AppActions::newTask()
{
    if (m_state)
        NewTaskSheetOpener::open(newTaskPortsOf(*m_state), m_window, {});
}

void AppActions::dailyToday()
{
    // Today comes from the scheduler's clock, so the daily note follows the same time as the rest
    // of the state.
    if (m_state)
        m_state->capture().openDailyNote(m_state->scheduler().now().date());
}

void AppActions::moveToTrash()
{
    if (m_state)
        m_state->note().deleteSelectedNote();
}

void AppActions::focusSearch()
{
    if (m_state)
        m_state->note().requestSearchFocus();
}

void AppActions::save()
{
    if (m_state)
        m_state->note().flushSave();
}

void AppActions::closeTab()
{
    // Does nothing while no file is open; the check also guards the dereference in the next line.
    if (m_state && m_state->note().openedFile())
        m_state->note().closeTab(*m_state->note().openedFile());
}

void AppActions::refresh()
{
    if (m_state)
        m_state->refreshPlanning();
}

void AppActions::setModeNotes()
{
    if (m_state)
        m_state->navigation().setEditorMode(EditorMode::notes);
}

void AppActions::setModePlanning()
{
    if (m_state)
        m_state->navigation().setEditorMode(EditorMode::planning);
}

void AppActions::toggleLive()
{
    if (m_state)
        m_state->toggleLiveRender();
}

void AppActions::nextTab()
{
    // The sign gives the direction: 1 is the next tab, -1 the previous one.
    if (m_state)
        m_state->note().selectAdjacentTab(1);
}

void AppActions::previousTab()
{
    if (m_state)
        m_state->note().selectAdjacentTab(-1);
}

void AppActions::copyPerfReport()
{
    // Copies even before the window's state exists; only the status line needs the state.
    const QString report = PerfStats::report();
    QGuiApplication::clipboard()->setText(report);
    QTextStream(stderr) << '\n' << report << '\n' << Qt::flush;
    if (m_state) {
        // The report is copied either way. With measurement off, the message says that the
        // clipboard holds instructions and not figures.
        m_state->status().setText(PerfStats::isEnabled()
                ? L("Performance report copied to the clipboard.")
                : L("Measurement is off — instructions for enabling it are on the clipboard."));
    }
}

void AppActions::togglePerfMeasurement()
{
    // The running process keeps its setting: measurement is decided once per process.
    auto &defaults = platform::UserDefaults::standard();
    // Inverts the stored value and not the action's tick, because a checkable action has already
    // flipped its own tick by the time it reports being triggered.
    const bool on = !defaults.boolValue(QStringLiteral("MirvoPerf"));
    defaults.setValue(QStringLiteral("MirvoPerf"), on);
    // Sets the tick from what was stored, so the two agree. setChecked() does not emit triggered,
    // so this function is not called again.
    action(Id::togglePerfMeasurement)->setChecked(on);
    if (m_state) {
        m_state->status().setText(on ? L("Measurement will be active on next launch.")
                                     : L("Measurement will be off on next launch."));
    }
}

void AppActions::copyPointerDiagnostics()
{
    const QString report = PointerDiagnose::report();
    QApplication::clipboard()->setText(report);
    // Also on standard error, for a program started from a terminal.
    const QByteArray framed = '\n' + report.toUtf8() + '\n';
    // Writes the UTF-8 bytes by length and not through a format string, so a percent sign in the
    // report is printed as it stands.
    std::fwrite(framed.constData(), 1, size_t(framed.size()), stderr);
    if (m_state)
        m_state->status().setText(L("Pointer diagnostics copied to the clipboard."));
}

} // namespace mirvo

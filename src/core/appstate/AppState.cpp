#include "core/appstate/AppState.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/BlockColors.h"
#include "core/appstate/BlockEdits.h"
#include "core/appstate/BlockingConsent.h"
#include "core/appstate/CalendarPull.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/DayChange.h"
#include "core/appstate/DayEvents.h"
#include "core/appstate/FeedbackMoment.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/LaneStyles.h"
#include "core/appstate/MeetingNotes.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/NoteLists.h"
#include "core/appstate/NoteRecovery.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PendingConversion.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/RecurringBlocks.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TaskNoteConversion.h"
#include "core/appstate/TaskNotes.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/TimelineModel.h"
#include "core/appstate/TranscriptionProgress.h"
#include "core/appstate/VaultList.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/appstate/VaultSearch.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultWatcher.h"
#include "core/work/QtScheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace mirvo {

AppState::AppState(const Config &config, CalendarSource &calendar, Options options)
    : m_config(config)
    , m_calendar(calendar)
    , m_options(std::move(options))
    , m_scheduler(m_options.scheduler ? m_options.scheduler : std::make_shared<QtScheduler>())
{
    // The shared models and services first; each is built from what it needs of those before it.
    m_status = std::make_unique<StatusModel>();
    m_navigation = std::make_unique<Navigation>();
    m_tasks = std::make_unique<TaskModel>();
    m_index = std::make_unique<IndexResults>();
    m_timeline = std::make_unique<TimelineModel>(m_scheduler->now().date());
    m_recorder = std::make_unique<RecordingSlot>();
    m_transcription = std::make_unique<TranscriptionProgress>(*m_scheduler);
    m_pause = std::make_unique<WatcherPause>(*m_scheduler);
    m_vaults = std::make_unique<VaultRuntimes>();
    m_note = std::make_unique<OpenNote>(*m_scheduler, *m_status, *m_pause, *m_navigation, m_activeEditor);
    m_planning = std::make_unique<PlanningRefresh>(*m_scheduler, *m_tasks, *m_index);
    m_dayEvents = std::make_unique<DayEvents>(m_calendar, *m_timeline);
    m_external = std::make_unique<ExternalChanges>(*m_pause, *m_note, *m_status);
    m_dayChange = std::make_unique<DayChange>(*m_scheduler);
    m_feedback = std::make_unique<FeedbackMoment>(m_scheduler, *m_navigation, *m_recorder, *m_tasks);

    // What every part may use of them, and the few requests only this owner answers.
    m_context = std::make_unique<StateContext>(
        StateContext::Services {
            .scheduler = *m_scheduler,
            .config = m_config,
            .calendar = m_calendar,
            .targetCalendarIdentifier = m_targetCalendarIdentifier,
            .status = *m_status,
            .note = *m_note,
            .watcherPause = *m_pause,
            .vaults = *m_vaults,
            .index = *m_index,
            .tasks = *m_tasks,
            .planning = *m_planning,
            .activeEditor = m_activeEditor,
        },
        StateContext::Requests {
            .refreshPlanning
            = [this](PlanningRefresh::Completion then,
                  PlanningRefresh::Files files) { refreshPlanning(std::move(then), std::move(files)); },
            .refreshEvents = [this] { refreshEvents(); },
            .updateConfig = [this](const Config &next) { updateConfig(next); },
            .setConfig = [this](const Config &next) { setConfig(next); },
            .trashFile =
                [this](const QString &path) {
                    if (m_hooks.trashFile)
                        m_hooks.trashFile(path);
                },
        });

    // The task and calendar parts, each built after the siblings it calls, so that calls run
    // one way only (top to bottom):
    //
    //   TaskCapture   -> TimeBlocking, TaskNotes, MeetingNotes
    //   TimeBlocking  -> BlockEdits, TaskLineEdits
    //   BlockEdits    -> CalendarPull, TaskLineEdits
    //   CalendarPull  -> TaskLineEdits
    //   TaskLineEdits -> TaskNotes
    //
    // TaskLineEdits is the one writer of task lines that everything above it uses. Two gestures
    // reach upwards and go through hooks set here instead: a task's new date moves its block (a
    // block edit), and deleting a linked block unschedules its task (the time blocking). As
    // direct calls they made loops: TaskLineEdits -> BlockEdits -> CalendarPull -> TaskLineEdits,
    // and BlockEdits <-> TimeBlocking.
    m_taskNotes = std::make_unique<TaskNotes>(*m_context);
    m_meetingNotes = std::make_unique<MeetingNotes>(*m_context);
    m_taskEdits = std::make_unique<TaskLineEdits>(*m_context, *m_taskNotes);
    m_taskNoteConversion = std::make_unique<TaskNoteConversion>(*m_context, *m_taskNotes, *m_taskEdits);
    m_calendarPull = std::make_unique<CalendarPull>(*m_context, *m_taskEdits);
    m_blockEdits = std::make_unique<BlockEdits>(*m_context, *m_taskEdits, *m_calendarPull);
    m_consent = std::make_unique<BlockingConsent>(*m_context);
    m_timeBlocking = std::make_unique<TimeBlocking>(*m_context, *m_taskEdits, *m_blockEdits, *m_consent);
    // Once the blocking may write (after the question, or at the first index when the vaults and
    // calendar were answered for before), its pass looks at every task of the vaults.
    connect(m_consent.get(), &BlockingConsent::settledNow, this, [this] {
        m_planning->taskChanges().addAll();
        if (m_hooks.autoBlockScheduledTasks)
            m_hooks.autoBlockScheduledTasks();
    });
    m_capture = std::make_unique<TaskCapture>(*m_context, *m_taskNotes, *m_timeBlocking, *m_meetingNotes);
    m_recurringBlocks = std::make_unique<RecurringBlocks>(*m_context);
    m_laneStyles = std::make_unique<LaneStyles>(*m_context);
    m_taskEdits->setHooks({ [this](const platform::CalendarEvent &event, QDate toDay) {
        m_blockEdits->moveEvent(event, toDay);
    } });
    m_blockEdits->setHooks({ [this](const VaultTask &task) { m_timeBlocking->unscheduleTask(task); } });

    // The vault side: files and folders, archive and trash (which the note lists show), the
    // vault list, a note's frontmatter, the items' icons.
    m_files = std::make_unique<FileOperations>(*m_context, *m_navigation);
    m_archive = std::make_unique<ArchiveTrash>(*m_context);
    m_noteLists = std::make_unique<NoteLists>(*m_context, *m_archive);
    m_vaultList = std::make_unique<VaultList>(*m_context);
    m_frontmatter = std::make_unique<FrontmatterEdits>(*m_context);
    m_itemIcons = std::make_unique<ItemIcons>(*m_context);
    m_search = std::make_unique<VaultSearch>(*m_scheduler, [this] {
        QStringList roots;
        for (const Vault &v : m_vaults->roots())
            roots.append(expandTilde(v.root()));
        return roots;
    });
    setHooks({});

    Git::setAutoCommitEnabled(m_config.gitAutoCommit.value_or(false));
    m_hasCalendarAccess = m_calendar.hasAccess();

    const QList<VaultConfig> resolved = m_config.resolvedVaults();
    m_vaults->setList(VaultRuntimes::build(resolved));
    m_targetCalendarIdentifier = m_calendar.targetCalendarIdentifier(m_config);
    if (!m_config.vaults)
        writeInitialVaultList(resolved);

    QPointer<AppState> self(this);
    m_recorder->setOnLiveIssue([self](const QString &title, const QString &detail) {
        if (!self)
            return;
        AppNotice notice;
        notice.title = title;
        notice.detail = detail;
        notice.symbol = QStringLiteral("waveform.badge.exclamationmark");
        self->m_navigation->setNotice(notice);
    });

    // A conversion into a task note that the last run left between its note and its line is taken
    // back before the vault is read, so that its task is not shown twice.
    PendingConversion::settle();
    reloadTree();
    reportRecoveredNotes();
    refreshPlanning();
    if (m_options.offerCrashReport)
        m_options.offerCrashReport(*this);
    m_eventTimer = m_scheduler->every(kEventRefreshMs, [this] { refreshEvents(); });
    if (m_options.watchVault)
        installWatcher();
    connect(&m_calendar, &CalendarSource::storeChangedOutside, this, &AppState::scheduleCalendarSync);
    m_midnight = std::make_unique<MidnightTimer>(*m_scheduler, [this] { handleDayChange(); });
}

AppState::~AppState()
{
    // What the window hangs on the state as its children (the recording services) drives the
    // state's parts: it goes while they are still there, before the members below are destroyed.
    while (!children().isEmpty())
        delete children().constFirst();
}

bool AppState::saveBeforeQuit()
{
    if (m_note->flushSave() || !m_note->openedFile())
        return true;
    const NoteRecovery::Outcome kept
        = NoteRecovery(NoteRecovery::defaultFolder())
              .keep(*m_note->openedFile(), m_note->editorText(), m_scheduler->now());
    return kept.file.has_value();
}

void AppState::reportRecoveredNotes()
{
    const QList<NoteRecovery::Kept> kept = NoteRecovery(NoteRecovery::defaultFolder()).takeUnreported();
    if (kept.isEmpty())
        return;
    QStringList lines;
    for (const NoteRecovery::Kept &k : kept)
        lines.append(L("“%1$@” could not be saved when Mirvo quit; its text is in %2$@",
            QFileInfo(k.note).fileName(), k.file));
    AppNotice notice;
    notice.title = L("Unsaved text was kept");
    notice.detail = lines.join(u'\n');
    notice.symbol = QStringLiteral("exclamationmark.triangle");
    m_navigation->setNotice(notice);
}

void AppState::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    if (!m_hooks.syncCalendarToVault)
        m_hooks.syncCalendarToVault = [this] { m_calendarPull->syncCalendarToVault(); };
    if (!m_hooks.autoBlockScheduledTasks)
        m_hooks.autoBlockScheduledTasks = [this] { m_timeBlocking->autoBlockScheduledTasks(); };
    if (!m_hooks.trashFile)
        m_hooks.trashFile = [this](const QString &path) { m_archive->trashFile(path); };
    if (!m_hooks.afterIndexPublish)
        m_hooks.afterIndexPublish = [this] { pruefeFeedbackMoment(); };
    m_note->setHooks({
        [this](PlanningRefresh::Completion then, OpenNote::Files files) {
            refreshPlanning(std::move(then), std::move(files));
        },
        [this] {
            if (m_hooks.autoBlockScheduledTasks)
                m_hooks.autoBlockScheduledTasks();
        },
        [this](const QString &path) {
            if (m_hooks.trashFile)
                m_hooks.trashFile(path);
        },
    });
    m_planning->setHooks({
        [this] { return m_vaults->roots(); },
        [this] { refreshEvents(); },
        [this] {
            m_consent->review();
            if (m_hooks.afterIndexPublish)
                m_hooks.afterIndexPublish();
        },
    });
    m_external->setHooks({
        [this] { reloadTree(); },
        [this](std::optional<QSet<QString>> files) { refreshPlanning({}, std::move(files)); },
    });
    m_dayChange->setHooks({
        [this] { return m_timeline->date(); },
        [this](QDate day) {
            m_timeline->setDate(day);
            refreshEvents();
        },
        [this] { refreshPlanning(); },
    });
}

void AppState::pruefeFeedbackMoment()
{
    m_feedback->pruefe();
}

bool AppState::feedbackMomentPasst() const
{
    return m_feedback->passt();
}

void AppState::setConfig(const Config &config)
{
    const bool switchedOn = !m_config.autoBlockTasks.value_or(true) && config.autoBlockTasks.value_or(true);
    m_config = config;
    // The tasks written while the blocking was off are asked about before any of them is blocked.
    if (switchedOn) {
        m_consent->reopen();
        m_consent->review();
    }
    Git::setAutoCommitEnabled(m_config.gitAutoCommit.value_or(false));
    emit configChanged();
}

void AppState::updateConfig(const Config &config)
{
    setConfig(config);
    // The new settings hold in memory either way; a file that could not be written is said, so
    // that what the window shows and what the next start reads do not drift apart unnoticed.
    if (const Done saved = m_config.save(); !saved.ok())
        m_status->setText(L("Save failed: %@", saved.error()));
    setTargetCalendarIdentifier(m_calendar.targetCalendarIdentifier(m_config));
    m_vaults->setList(VaultRuntimes::build(m_config.resolvedVaults()));
    if (m_options.watchVault)
        installWatcher();
    reloadTree();
    refreshPlanning();
}

void AppState::setTargetCalendarIdentifier(const std::optional<QString> &id)
{
    m_targetCalendarIdentifier = id;
    emit targetCalendarChanged();
}

void AppState::setHasCalendarAccess(bool granted)
{
    m_hasCalendarAccess = granted;
    emit calendarAccessChanged();
}

void AppState::requestCalendarAccess(std::function<void(bool granted)> completion)
{
    // The state is the context of the answer: once it is gone, the answer is dropped.
    auto answer = [this, completion = std::move(completion)](bool granted) {
        setHasCalendarAccess(granted);
        if (granted) {
            setTargetCalendarIdentifier(m_calendar.targetCalendarIdentifier(m_config));
            refreshPlanning();
        }
        if (completion)
            completion(granted);
    };
    if (CalendarService *service = calendarService())
        service->requestAccessAsync(this, std::move(answer));
    else
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] { answer(m_calendar.hasAccess()); });
}

void AppState::setTargetCalendar(const platform::CalendarInfo &calendar)
{
    Config next = m_config;
    next.targetCalendarID = calendar.identifier;
    next.targetCalendarName = calendar.title;
    updateConfig(next);
    m_status->setText(L("Time blocks go into \"%@\".", calendar.title));
}

bool AppState::calendarUsable()
{
    return m_context->calendarUsable();
}

CalendarService *AppState::calendarService()
{
    return m_context->calendarService();
}

QDate AppState::knownDay() const
{
    return m_dayChange->knownDay();
}

BlockKind AppState::blockKind(
    const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const
{
    return BlockColors::kindOf(*m_blockEdits, event, linkedTask);
}

QString AppState::blockColor(
    const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const
{
    if (m_config.useCalendarColors.value_or(false))
        return BlockColors::calendarColor(m_calendar.calendarColor(event.calendarIdentifier));
    return BlockColors::kindColor(m_config, blockKind(event, linkedTask));
}

const std::optional<QString> &AppState::recordingNote() const
{
    return m_recorder->recordingNote();
}

void AppState::createMeetingNoteAndRecord(
    const platform::CalendarEvent &event, const std::optional<QString> &templatePath)
{
    const std::optional<QString> note = m_meetingNotes->createMeetingNote(event, templatePath);
    // Without a note there is nothing to record into; the status already says why.
    if (!note)
        return;
    // A recording already running goes on untouched.
    if (m_recorder->isRecording())
        return;
    if (RecordingSlot::Driver *driver = m_recorder->driver())
        driver->toggleRecording();
    else
        m_status->setText(L("Recording is not available here."));
}

void AppState::writeInitialVaultList(const QList<VaultConfig> &resolved)
{
    // Every configured vault goes in, reachable or not: a vault on a drive that
    // is away today must not vanish from the configuration.
    QList<VaultConfig> list;
    for (VaultConfig entry : resolved) {
        entry.icon.reset();
        entry.color.reset();
        list.append(entry);
    }
    Config next = m_config;
    next.vaults = list;
    setConfig(next);
    // A configuration file that exists but cannot be read is left alone: what the
    // user had there may still be mended by hand. The in-memory list serves until
    // the user changes a setting.
    const QString path = Config::path();
    if (QFileInfo::exists(path) && !Config::read())
        return;
    saveConfigQuietly();
}

void AppState::saveConfigQuietly()
{
    // The choice holds in memory when this fails; the file is written with the next change.
    (void)m_config.save();
}

Vault AppState::vault() const
{
    return m_context->vault();
}

QList<FileNode> AppState::rootChildren() const
{
    return m_vaults->rootChildren();
}

bool AppState::isVaultNote(const QString &path) const
{
    return m_context->isVaultNote(path);
}

void AppState::reloadTree()
{
    m_vaults->reloadTree();
}

void AppState::refreshPlanning(PlanningRefresh::Completion then, PlanningRefresh::Files changedFiles)
{
    m_planning->refreshPlanning(std::move(then), std::move(changedFiles));
}

void AppState::refreshEvents()
{
    m_dayEvents->refresh(m_config.visibleCalendarIDs.value_or(QStringList()));
}

void AppState::handleExternalChange(const QList<FileChange> &changes)
{
    m_external->handle(changes);
}

void AppState::handleDayChange()
{
    m_dayChange->handle();
}

void AppState::scheduleCalendarSync()
{
    // Only another program's change comes here: the store knows its own writes by their files.
    // An event moved from outside may no longer match its line: the next automatic pass looks at
    // every linked task again.
    m_planning->taskChanges().addAll();
    m_calendarSyncWork = m_scheduler->after(kCalendarSyncDelayMs, [this] {
        if (m_hooks.syncCalendarToVault)
            m_hooks.syncCalendarToVault();
        refreshPlanning();
    });
}

void AppState::toggleLiveRender()
{
    Config next = m_config;
    next.liveRender = !m_config.liveRender.value_or(true);
    setConfig(next);
    saveConfigQuietly();
    if (EditorView *view = m_activeEditor.get())
        view->reapplyStyling(true);
}

void AppState::installWatcher()
{
    m_watcher.reset();
    const QList<VaultRuntime> &list = m_vaults->list();
    if (list.isEmpty())
        return;
    m_watcher = std::make_unique<VaultWatcher>(
        expandTilde(list.first().vault.root()), [this](const QList<VaultWatcher::Change> &changes) {
            QList<FileChange> batch;
            batch.reserve(changes.size());
            for (const VaultWatcher::Change &c : changes)
                batch.append(FileChange { c.path, c.flags });
            handleExternalChange(batch);
        });
}

} // namespace mirvo

/*
 * Leads the user through the clean-up with one screen per phase of m_review, which holds the
 * thresholds, the candidates and the decisions. A click or key changes m_review first, then
 * showPhase() builds the screen for the phase it is in now, so the screens keep no state of their
 * own. The steppers are the exception: they store a threshold and only refresh the count line.
 * Decisions stay in memory until apply() turns them into one bulk change, whose outcome goes into
 * m_summary for resultView().
 */
#include "ui/tasks/cleanup/TaskCleanupSheet.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskModel.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "core/vault/TaskCleanup.h"
#include "core/work/Scheduler.h"
#include "ui/kit/Divider.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"
#include "ui/tasks/cleanup/CleanupDecisionButton.h"
#include "ui/tasks/cleanup/CleanupLabels.h"
#include "ui/tasks/cleanup/CleanupStepper.h"
#include "ui/tasks/cleanup/TaskCleanupCard.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Text sizes in pixels, as cleanupText() and symbolLabel() take them.
constexpr int kHeadline = 15;
constexpr int kCallout = 13;
constexpr int kCaption = 11;

QColor orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

QPushButton *pushButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press the one with the focus. With this off, Return goes to the button given to
    // makeDefault().
    button->setAutoDefault(false);
    return button;
}

// The prominent button of a screen, which Return presses.
void makeDefault(QPushButton *button)
{
    button->setDefault(true);
    QPalette accent = button->palette();
    accent.setColor(QPalette::Button, Brand::blue());
    accent.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(accent);
}

} // namespace

TaskCleanupSheet::TaskCleanupSheet(const TaskPorts &ports, QWidget *parent)
    : QDialog(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("taskCleanupSheet"));
    setWindowTitle(L("Clean up tasks"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The layout has to exist by now, since showPhase() adds the first screen to it.
    showPhase();
}

// Reads the tasks, the notes and the clock anew on each call and changes nothing. It takes the
// same inputs as the count in updateCountLine().
QList<CleanupCandidate> TaskCleanupSheet::preview() const
{
    return TaskCleanup::candidates(m_ports.tasks.all(), m_ports.index.allNotes(), m_review.overdueDays,
        m_review.staleDays, m_ports.scheduler.now());
}

void TaskCleanupSheet::start()
{
    // The list is computed here and not taken from the count line, which is only refreshed when
    // the setup screen is built or a threshold changes. Should the tasks have changed since, the
    // review gets the current ones.
    QList<CleanupCandidate> fresh = preview();
    // With no candidate the sheet stays on the setup screen. The button is disabled at a count of
    // zero, but start() can also be called directly or after the lists have changed.
    if (fresh.isEmpty())
        return;
    m_review.start(std::move(fresh));
    showPhase();
}

void TaskCleanupSheet::decide(CleanupDecision decision)
{
    // A decision belongs to the card on show, so outside the review phase the call is ignored.
    if (m_review.phase() != Phase::review)
        return;
    m_review.decide(decision);
    // Builds the screen again even when the phase stays the same: the next card, the position, the
    // progress and the tally all come from m_review.
    showPhase();
}

// Translates the decisions into bulk items. Keep adds none, so one task kept, one done and one
// deleted make two items: a status change to done and a line removal.
void TaskCleanupSheet::apply()
{
    // Without changes nothing is handed over and the phase stays as it is, in line with the
    // disabled Apply button of confirmView().
    if (!m_review.hasChanges())
        return;
    QList<TaskLineEdits::BulkItem> items;
    for (const auto &[task, decision] : m_review.changes()) {
        switch (decision) {
        case CleanupDecision::keep:
            break;
        case CleanupDecision::cancelled:
            items.append({ task, TaskLineEdits::BulkAction::setStatus(TaskStatus::cancelled) });
            break;
        case CleanupDecision::done:
            items.append({ task, TaskLineEdits::BulkAction::setStatus(TaskStatus::done) });
            break;
        case CleanupDecision::deleted:
            items.append({ task, TaskLineEdits::BulkAction::remove() });
            break;
        }
    }
    // Stored before showPhase(), because resultView() reads the summary while it builds its
    // screen.
    m_summary = m_ports.taskEdits.applyTaskBulk(items);
    m_review.finish();
    showPhase();
}

// Replaces the current screen by a new one for the phase of m_review. Whatever changes m_review in
// a way that the screen shows has to call this afterwards; the stepper handlers call
// updateCountLine() instead.
void TaskCleanupSheet::showPhase()
{
    // The old screen may be the sender of the click that got here: it goes once the click is over.
    if (m_screen) {
        m_screen->hide();
        m_screen->deleteLater();
    }
    // Both point into the setup screen, which is about to be deleted. Cleared here, they are set
    // again only by setupView(), and updateCountLine() takes a null count line as a sign that
    // there is nothing to update.
    m_countLine = nullptr;
    m_start = nullptr;
    switch (m_review.phase()) {
    case Phase::setup:
        m_screen = setupView();
        break;
    case Phase::review:
        m_screen = reviewView();
        break;
    case Phase::confirm:
        m_screen = confirmView();
        break;
    case Phase::result:
        m_screen = resultView();
        break;
    }
    m_layout->addWidget(m_screen);
    // A child added to a window that is already visible stays hidden until it is shown.
    m_screen->show();
    // The focus goes to the screen itself and not to one of its buttons, so Return passes up to
    // the dialog and its default button. screenColumn() gives the screen the focus policy for
    // this.
    m_screen->setFocus();
}

// Returns the screen and hands its layout back through column, which the caller then fills from
// top to bottom. The name becomes the object name. An empty headline adds no row, as on the review
// screen, which starts with its position line.
QWidget *TaskCleanupSheet::screenColumn(
    const char *name, int spacing, QVBoxLayout *&column, const QString &headline, const QString &symbol)
{
    auto *screen = new QWidget(this);
    screen->setObjectName(QString::fromLatin1(name));
    screen->setFocusPolicy(Qt::StrongFocus);
    column = new QVBoxLayout(screen);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    if (!headline.isEmpty())
        column->addWidget(
            symbolLabel(headline, symbol, palette().color(QPalette::WindowText), kHeadline, screen, true));
    return screen;
}

// Builds the threshold screen. The steppers start from the values in m_review and write back to
// it, so the review is the only holder of the thresholds.
QWidget *TaskCleanupSheet::setupView()
{
    QVBoxLayout *column = nullptr;
    QWidget *screen = screenColumn("setupScreen", 14, column, L("Clean up tasks"), QStringLiteral("wind"));
    const QColor text = palette().color(QPalette::WindowText);
    column->addWidget(cleanupText(L("When a task was created is nowhere in the note. All that's left as a "
                                    "clue are the due date and when the note was last touched — so the "
                                    "selection below is an estimate, not a certainty."),
        kCallout, Tones::secondary(palette()), screen, true));
    column->addWidget(makeDivider(screen));

    auto *overdue
        = new CleanupStepper(L("With a date: at least "), L(" days overdue"), TaskCleanupReview::kMinDays,
            TaskCleanupReview::kMaxDays, TaskCleanupReview::kOverdueStep, m_review.overdueDays, screen);
    overdue->setObjectName(QStringLiteral("overdueStepper"));
    // The threshold has to be stored before the count, since updateCountLine() reads it from
    // m_review.
    connect(overdue, &CleanupStepper::valueChanged, this, [this](int days) {
        m_review.overdueDays = days;
        updateCountLine();
    });
    column->addWidget(overdue);
    auto *stale
        = new CleanupStepper(L("No date: note untouched for "), L(" days"), TaskCleanupReview::kMinDays,
            TaskCleanupReview::kMaxDays, TaskCleanupReview::kStaleStep, m_review.staleDays, screen);
    stale->setObjectName(QStringLiteral("staleStepper"));
    connect(stale, &CleanupStepper::valueChanged, this, [this](int days) {
        m_review.staleDays = days;
        updateCountLine();
    });
    column->addWidget(stale);

    // Created empty; updateCountLine() gives it text and colour at the end of this method.
    m_countLine = cleanupText(QString(), kCallout, text, screen, true);
    m_countLine->setObjectName(QStringLiteral("countLine"));
    column->addWidget(m_countLine);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = pushButton(L("Cancel"), "cancel", screen);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_start = pushButton(L("Get started"), "getStarted", screen);
    makeDefault(m_start);
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    buttons->addWidget(m_start);
    column->addLayout(buttons);
    // Has to come after both m_countLine and m_start are set: the method checks only the first for
    // null and then uses the second.
    updateCountLine();
    return screen;
}

void TaskCleanupSheet::updateCountLine()
{
    if (!m_countLine)
        return;
    // Only the numbers are needed here, so this counts instead of building the list that preview()
    // returns. With 3 candidates among 40 open tasks the line reads "3 tasks to review — out of 40
    // open."
    const TaskCleanup::Count counted = TaskCleanup::count(m_ports.tasks.all(), m_ports.index.allNotes(),
        m_review.overdueDays, m_review.staleDays, m_ports.scheduler.now());
    if (counted.candidates == 0) {
        m_countLine->setText(L("No task matches that."));
        Tones::apply(*m_countLine, Tones::secondary(palette()));
    } else {
        m_countLine->setText(counted.candidates == 1
                ? L("1 task to review — out of %lld open.", counted.open)
                : L("%1$lld tasks to review — out of %2$lld open.", counted.candidates, counted.open));
        // The same label serves both cases, so the colour is set here too; otherwise it would keep
        // the secondary tone from an earlier count of zero.
        Tones::apply(*m_countLine, palette().color(QPalette::WindowText));
    }
    m_start->setEnabled(counted.candidates > 0);
}

// Builds the screen for the current candidate only. It is made anew after each decision, each step
// back and on return from the confirm screen.
QWidget *TaskCleanupSheet::reviewView()
{
    QVBoxLayout *column = nullptr;
    QWidget *screen = screenColumn("reviewScreen", 12, column);
    const CleanupCandidate *candidate = m_review.current();
    // Without a current candidate there is no card to build, and the bare screen is returned so
    // that showPhase() still has a widget to show.
    if (!candidate)
        return screen;
    const int total = int(m_review.list().size());

    auto *top = new QHBoxLayout;
    // The index counts from 0 and the text from 1. On the fifth of 12 cards the index is 4: the
    // text reads "5 of 12" while the bar below stands at 4, the cards already passed.
    QLabel *position = cleanupText(
        L("%1$lld of %2$lld", m_review.index() + 1, total), kCallout, Tones::secondary(palette()), screen);
    position->setObjectName(QStringLiteral("position"));
    top->addWidget(position);
    top->addStretch(1);
    auto *rest = new QuietButton(
        L("Keep the rest"), QStringLiteral("arrow.uturn.forward"),
        [this] {
            m_review.keepTheRest();
            showPhase();
        },
        screen);
    rest->setObjectName(QStringLiteral("keepTheRest"));
    rest->setToolTip(L("End the review here — everything else stays untouched"));
    top->addWidget(rest);
    column->addLayout(top);

    auto *progress = new QProgressBar(screen);
    // A range from 0 to 0 would turn the bar into a busy indicator, hence the maximum of at least
    // 1.
    progress->setRange(0, std::max(total, 1));
    progress->setValue(m_review.index());
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    column->addWidget(progress);

    // A copy, because the click handler outlives this method and should not depend on the
    // candidate pointer into the review.
    const VaultTask task = candidate->task;
    auto *card = new TaskCleanupCard(*candidate, screen);
    connect(card, &TaskCleanupCard::openNote, this, [this, task] { openNote(task); });
    column->addWidget(card);
    column->addStretch(1);

    auto *decisions = new QHBoxLayout;
    decisions->setSpacing(8);
    // One button per decision, each with the same stretch, so they share the width. The handler
    // captures its decision by value, as the loop variable is gone by the time of the click.
    for (const CleanupDecision d : CleanupDecision::allCases()) {
        auto *button = new CleanupDecisionButton(d, screen);
        connect(button, &QAbstractButton::clicked, this, [this, d] { decide(d); });
        decisions->addWidget(button, 1);
    }
    column->addLayout(decisions);

    auto *bottom = new QHBoxLayout;
    auto *back = new QuietButton(
        L("Back (Z)"), QStringLiteral("arrow.uturn.backward"),
        [this] {
            m_review.back();
            showPhase();
        },
        screen);
    back->setObjectName(QStringLiteral("back"));
    back->setShortcut(QKeySequence(Qt::Key_Z));
    back->setEnabled(m_review.canGoBack());
    // Greys the button out by hand when there is no step to go back to. The state needs no later
    // update, since the screen is rebuilt after each step.
    if (!back->isEnabled())
        back->setColor(Tones::tertiary(palette()));
    bottom->addWidget(back);
    bottom->addStretch(1);
    QLabel *tally = cleanupText(m_review.tally(), kCaption, Tones::tertiary(palette()), screen);
    tally->setObjectName(QStringLiteral("tally"));
    bottom->addWidget(tally);
    column->addLayout(bottom);
    return screen;
}

// Leaves the sheet for the note. Decisions taken so far are not written, because reject() does not
// go through apply().
void TaskCleanupSheet::openNote(const VaultTask &task)
{
    // A negative line index stands for no known line and opens the note without a position; 0 is a
    // valid index and is passed on.
    m_ports.note.open(task.file, task.lineIndex >= 0 ? std::optional(task.lineIndex) : std::nullopt);
    reject();
}

// One line of the confirm screen: the symbol keeps the decision's colour while the words take the
// normal text colour. The decision's word is translated first and then placed into the translated
// pattern together with the count.
QWidget *TaskCleanupSheet::row(CleanupDecision decision, int count, QWidget *parent)
{
    QWidget *label = symbolLabel(L("%1$lld × %2$@", count, L(decision.wordKey())),
        CleanupDecisionButton::symbol(decision), CleanupDecisionButton::symbolColor(decision, palette()),
        kCallout, parent, false, palette().color(QPalette::WindowText));
    // The raw value in the object name tells the rows apart.
    label->setObjectName(QStringLiteral("row-") + decision.rawValue());
    return label;
}

// Sums up the decisions before anything is written. It only reads m_review; the change itself
// starts with the Apply button.
QWidget *TaskCleanupSheet::confirmView()
{
    QVBoxLayout *column = nullptr;
    QWidget *screen = screenColumn(
        "confirmScreen", 14, column, L("This will change"), QStringLiteral("square.and.pencil"));
    QLabel *note = nullptr;
    if (m_review.hasChanges()) {
        auto *rows = new QVBoxLayout;
        rows->setSpacing(6);
        for (const CleanupDecision d :
            { CleanupDecision::cancelled, CleanupDecision::done, CleanupDecision::deleted }) {
            // A decision nobody took gets no row: 2 cancelled, 0 done and 1 deleted give two rows.
            // Keep is not in the list, as it changes nothing.
            if (const int n = m_review.count(d))
                rows->addWidget(row(d, n, screen));
        }
        column->addLayout(rows);
        if (m_review.count(CleanupDecision::deleted) > 0) {
            QLabel *warning = cleanupText(L("Deleted lines disappear from the note. If a calendar event is "
                                            "attached, it is deleted too — otherwise an event without a task "
                                            "would remain."),
                kCallout, Tones::secondary(palette()), screen, true);
            warning->setObjectName(QStringLiteral("deletionWarning"));
            column->addWidget(warning);
        }
        note = cleanupText(
            L("Nothing has been written yet."), kCallout, Tones::tertiary(palette()), screen, true);
    } else {
        note = cleanupText(L("Nothing noted — everything stays as it is."), kCallout,
            Tones::secondary(palette()), screen, true);
    }
    // Both branches above have set the note by now, so one name serves either text.
    note->setObjectName(QStringLiteral("confirmNote"));
    column->addWidget(note);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    auto *back = new QuietButton(
        L("Back to review"), QStringLiteral("arrow.uturn.backward"),
        [this] {
            m_review.returnToReview();
            showPhase();
        },
        screen);
    back->setObjectName(QStringLiteral("backToReview"));
    back->setEnabled(m_review.canReturnToReview());
    buttons->addWidget(back);
    buttons->addStretch(1);
    QPushButton *cancel = pushButton(L("Cancel"), "cancel", screen);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *applyButton = pushButton(L("Apply"), "apply", screen);
    makeDefault(applyButton);
    // Stays disabled without changes, which leaves Cancel and, where the review allows it, the way
    // back.
    applyButton->setEnabled(m_review.hasChanges());
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    buttons->addWidget(applyButton);
    column->addLayout(buttons);
    return screen;
}

QWidget *TaskCleanupSheet::resultView()
{
    QVBoxLayout *column = nullptr;
    QWidget *screen
        = screenColumn("resultScreen", 14, column, L("Finished"), QStringLiteral("checkmark.seal"));
    const QColor text = palette().color(QPalette::WindowText);
    // The summary is filled by apply(); without one the screen shows just its headline and the
    // Close button.
    if (m_summary) {
        QLabel *counts = cleanupText(
            L("%1$@, %2$@.", Lcount(m_summary->changed, "%lld task changed", "%lld tasks changed"),
                Lcount(m_summary->deleted, "%lld line deleted", "%lld lines deleted")),
            kCallout, text, screen, true);
        counts->setObjectName(QStringLiteral("resultCounts"));
        column->addWidget(counts);
        // Skipped tasks and unwritable files get a line of their own only when there are some, in
        // orange to stand out from the counts, which are shown even at zero.
        if (m_summary->skipped > 0) {
            QLabel *skipped
                = cleanupText(Lcount(m_summary->skipped,
                                  "%lld skipped: this line was no longer where expected — the note was "
                                  "edited in the meantime. It remains unchanged.",
                                  "%lld skipped: these lines were no longer where expected — the note "
                                  "was edited in the meantime. They remain unchanged."),
                    kCallout, orange(), screen, true);
            skipped->setObjectName(QStringLiteral("resultSkipped"));
            column->addWidget(skipped);
        }
        if (!m_summary->failedFiles.isEmpty()) {
            QLabel *failed
                = cleanupText(L("Not writable: %@", m_summary->failedFiles.join(QStringLiteral(", "))),
                    kCallout, orange(), screen, true);
            failed->setObjectName(QStringLiteral("resultFailed"));
            column->addWidget(failed);
        }
    }
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = pushButton(L("Close"), "close", screen);
    // Closes through reject() as Cancel does, so the dialog's result code does not tell whether
    // changes were made; summary() does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    column->addLayout(buttons);
    return screen;
}

} // namespace mirvo

#pragma once

#include "core/appstate/TaskLineEdits.h"
#include "core/tasks/CleanupCandidate.h"
#include "core/tasks/TaskCleanupReview.h"
#include "ui/tasks/TaskPorts.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace mirvo {

class CleanupStepper;

// The guided review of neglected open tasks: long-overdue ones and undated ones in notes nobody
// touched for long, oldest first, decided card by card with one key each and written in one bulk
// change only once the user confirms. Every opening starts afresh; nothing is kept.
class TaskCleanupSheet : public QDialog
{
    Q_OBJECT
public:
    using Phase = TaskCleanupReview::Phase;
    using BulkResult = TaskLineEdits::BulkResult;

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 460;

    explicit TaskCleanupSheet(const TaskPorts &ports, QWidget *parent = nullptr);

    const TaskCleanupReview &review() const { return m_review; }
    Phase phase() const { return m_review.phase(); }
    const std::optional<BulkResult> &summary() const { return m_summary; }
    // The screen of the current phase.
    QWidget *screen() const { return m_screen; }
    // The candidates for the thresholds as they are set now, from the published lists.
    QList<CleanupCandidate> preview() const;

    // "Get started": the review of a fresh preview.
    void start();
    void decide(CleanupDecision decision);
    // Hands every decision other than Keep to the bulk change in one call and shows the result.
    void apply();

private:
    void showPhase();
    QWidget *setupView();
    QWidget *reviewView();
    QWidget *confirmView();
    QWidget *resultView();
    QWidget *row(CleanupDecision decision, int count, QWidget *parent);
    // A screen's column, with its headline (a symbol and a bold text) when given one.
    QWidget *screenColumn(const char *name, int spacing, QVBoxLayout *&column, const QString &headline = {},
        const QString &symbol = {});
    void updateCountLine();
    void openNote(const VaultTask &task);

    TaskPorts m_ports;
    TaskCleanupReview m_review;
    std::optional<BulkResult> m_summary;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_screen;
    QLabel *m_countLine = nullptr;
    QPushButton *m_start = nullptr;
};

} // namespace mirvo

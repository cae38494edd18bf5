#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QTimer;

namespace mirvo {

class Scheduler;
class TranscriptionProgress;

// The card at the foot of the sidebar while a transcription runs: the stage with its percentage,
// a bar (indeterminate while preparing or inserting), and the note, the recording's length and an
// estimate of the time left, recomputed every five seconds so that the estimate moves on between
// reports. Hidden while nothing is transcribed.
class TranscriptionProgressCard : public QFrame
{
    Q_OBJECT
public:
    TranscriptionProgressCard(
        TranscriptionProgress &progress, const Scheduler &clock, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void refreshDetail();

    TranscriptionProgress &m_progress;
    const Scheduler &m_clock;
    QLabel *m_symbol = nullptr;
    QLabel *m_stage = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_detail = nullptr;
    QTimer *m_detailTimer = nullptr;
};

} // namespace mirvo

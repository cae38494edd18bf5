#pragma once

#include "recording/notes/RecordingBoxPhase.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace mirvo {

class AudioRecorder;
class CircleButton;

// The inline control of a note's recording block: a rounded panel with a status dot, a title, a
// running clock, a strip of level bars and up to four round buttons (start, pause or resume, stop,
// remove). The editor hosts it over the block's placeholder line; the recording workflow and
// transcription set its phase. While recording it polls the capture engine twenty times a second
// for the input level and the recorded length. The box never starts or stops anything itself:
// every button only calls its callback.
class RecordingBoxView : public QWidget
{
    Q_OBJECT
public:
    using Phase = RecordingBoxPhase;
    using Action = std::function<void()>;

    static constexpr int kLevelCount = 64;

    explicit RecordingBoxView(QWidget *parent = nullptr);
    ~RecordingBoxView() override;

    const Phase &phase() const { return m_phase; }
    // A phase equal to the current one changes nothing; another re-applies the buttons.
    void setPhase(const Phase &phase);

    // The engine the clock and the bars read; when it goes, the box keeps what it shows.
    void setRecorder(AudioRecorder *recorder);
    AudioRecorder *recorder() const;

    void setOnStart(Action action) { m_onStart = std::move(action); }
    void setOnPauseToggle(Action action) { m_onPauseToggle = std::move(action); }
    void setOnStop(Action action) { m_onStop = std::move(action); }
    void setOnCancel(Action action) { m_onCancel = std::move(action); }

    // The clock once from the engine, so that it shows the recorded length after a stop.
    void freezeElapsed();

    // The newest input levels, oldest first; always kLevelCount of them.
    const std::vector<float> &levels() const { return m_levels; }
    double elapsed() const { return m_elapsed; }
    bool isTicking() const { return m_ticker.isActive(); }
    // Left edge of the leftmost visible button, or the right margin when none shows.
    double controlsLeft() const { return m_controlsLeft; }
    CircleButton *startButton() const { return m_startButton; }
    CircleButton *pauseButton() const { return m_pauseButton; }
    CircleButton *stopButton() const { return m_stopButton; }
    CircleButton *cancelButton() const { return m_cancelButton; }

    // "mm:ss" below an hour, "h:mm:ss" from an hour on; whole seconds, cut not rounded.
    static QString timeString(double seconds);
    // How many level bars a span between the texts and the buttons holds; 0 for a span of 24
    // points or less.
    static int barCount(double span, int levels = kLevelCount);
    // The half height of a level's bar: grows with the square root of the level, from 1 to 13.
    static double barHalfHeight(float level);
    // The title the phase shows.
    static QString titleFor(const Phase &phase);

    // One poll of the engine: the level strip moves on by the newest level and the clock follows
    // the recorded frames. Nothing once the engine is gone.
    void tick();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    // Swallowed, so that a click on the panel between the buttons never reaches the text below.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void applyPhase();
    void startTicking();
    void stopTicking();
    void layoutButtons();
    void drawWaves(QPainter &p, double from, double to) const;
    CircleButton *makeButton(const char *label, const char *symbol, const Action RecordingBoxView::*callback);

    QPointer<AudioRecorder> m_recorder;
    Action m_onStart;
    Action m_onPauseToggle;
    Action m_onStop;
    Action m_onCancel;
    Phase m_phase = Phase::ready();
    std::vector<float> m_levels = std::vector<float>(kLevelCount, 0.0f);
    double m_elapsed = 0;
    QTimer m_ticker;
    CircleButton *m_startButton = nullptr;
    CircleButton *m_pauseButton = nullptr;
    CircleButton *m_stopButton = nullptr;
    CircleButton *m_cancelButton = nullptr;
    double m_controlsLeft = 0;
};

} // namespace mirvo

/*
 * Draws the panel of a recording block and turns its phase into visible buttons, a ticker and
 * colours. setPhase() leads to applyPhase(), which shows or hides the buttons, starts or stops the
 * ticker and has layoutButtons() place what is left. That step also sets m_controlsLeft, the edge
 * against which paintEvent() fits the texts and the bars. While the ticker runs, tick() pulls the
 * level and the length from the recorder and asks for a repaint, so painting itself reads only
 * stored values.
 */
#include "ui/recording/RecordingBoxView.h"

#include "core/i18n/Localization.h"
#include "recording/capture/AudioRecorder.h"
#include "ui/recording/CircleButton.h"
#include "ui/style/Brand.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

constexpr double kMargin = 14; // left of the dot, right of the rightmost button
// The dot covers 14 to 22, which leaves 7 between it and the texts.
constexpr double kTextLeft = 29;
constexpr double kGap = 18; // between the texts, the bars and the buttons
constexpr double kButtonGap = 8;
constexpr double kBarWidth = 3;
constexpr double kBarPitch = 6;

// Multiplies the alpha the colour already has, so a translucent colour gets fainter still instead
// of being set to a fixed value.
QColor faded(QColor c, double alpha)
{
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

QFont titleFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(11);
    f.setWeight(QFont::DemiBold);
    return f;
}

// The desktop's sans fonts (Cantarell, Noto Sans, DejaVu Sans) draw their digits at one width,
// so the clock does not jitter as it counts.
QFont clockFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(21);
    f.setWeight(QFont::Normal);
    return f;
}

// Leaves out the font's leading and rounds up, so the stacked lines sit close without cutting a
// glyph.
double lineHeight(const QFont &font)
{
    const QFontMetricsF m(font);
    return std::ceil(m.ascent() + m.descent());
}

} // namespace

RecordingBoxView::RecordingBoxView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordingBoxView"));
    setCursor(Qt::PointingHandCursor);
    resize(320, 76);
    m_ticker.setInterval(50);
    connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    m_startButton = makeButton("Start recording", "mic.fill", &RecordingBoxView::m_onStart);
    m_pauseButton = makeButton("Pause", "pause.fill", &RecordingBoxView::m_onPauseToggle);
    m_stopButton = makeButton("Stop", "stop.fill", &RecordingBoxView::m_onStop);
    m_cancelButton = makeButton("Remove", "xmark", &RecordingBoxView::m_onCancel);
    m_controlsLeft = width() - kMargin;
    // Called directly, because the phase starts as ready and setPhase() would return early for an
    // equal one.
    applyPhase();
}

RecordingBoxView::~RecordingBoxView() = default;

CircleButton *RecordingBoxView::makeButton(
    const char *label, const char *symbol, const Action RecordingBoxView::*callback)
{
    auto *button = new CircleButton(this);
    button->setObjectName(QString::fromLatin1(symbol));
    button->setActionLabel(L(label));
    button->configure(QString::fromLatin1(symbol), false);
    // The callback is looked up at the press: the editor may set it after the box was built.
    connect(button, &QAbstractButton::clicked, this, [this, callback] {
        // A button without a callback does nothing; calling an empty std::function would throw.
        if (const Action &action = this->*callback)
            action();
    });
    return button;
}

void RecordingBoxView::setRecorder(AudioRecorder *recorder)
{
    m_recorder = recorder;
}

AudioRecorder *RecordingBoxView::recorder() const
{
    return m_recorder;
}

void RecordingBoxView::setPhase(const Phase &phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    applyPhase();
}

void RecordingBoxView::applyPhase()
{
    using Kind = Phase::Kind;
    const Kind kind = m_phase.kind;
    m_startButton->setVisible(kind == Kind::ready);
    m_cancelButton->setVisible(kind == Kind::ready);
    m_pauseButton->setVisible(kind == Kind::recording || kind == Kind::paused);
    m_stopButton->setVisible(kind == Kind::recording || kind == Kind::paused);
    switch (kind) {
    case Kind::ready:
        m_startButton->configure(QStringLiteral("mic.fill"), true);
        m_cancelButton->configure(QStringLiteral("xmark"), false);
        stopTicking();
        // Only the ready phase clears the bars and the clock. Paused and working keep the last
        // values on show, and a resumed recording moves on from the old bars.
        std::fill(m_levels.begin(), m_levels.end(), 0.0f);
        m_elapsed = 0;
        break;
    case Kind::recording:
        m_pauseButton->setActionLabel(L("Pause"));
        m_pauseButton->configure(QStringLiteral("pause.fill"), false);
        m_stopButton->configure(QStringLiteral("stop.fill"), true);
        startTicking();
        break;
    case Kind::paused:
        m_pauseButton->setActionLabel(L("Resume"));
        m_pauseButton->configure(QStringLiteral("play.fill"), false);
        m_stopButton->configure(QStringLiteral("stop.fill"), true);
        stopTicking();
        break;
    case Kind::working:
        stopTicking();
        break;
    }
    // Has to follow the visibility changes above, since hidden buttons get no place in the row.
    layoutButtons();
    update();
}

void RecordingBoxView::startTicking()
{
    if (!m_ticker.isActive())
        m_ticker.start();
}

void RecordingBoxView::stopTicking()
{
    m_ticker.stop();
}

void RecordingBoxView::tick()
{
    if (!m_recorder)
        return;
    // Rotating by one brings the oldest level to the back, where the newest overwrites it: a, b, c
    // becomes b, c, a and then b, c, new. The length of the strip never changes, which drawWaves()
    // relies on for its indices.
    std::rotate(m_levels.begin(), m_levels.begin() + 1, m_levels.end());
    m_levels.back() = m_recorder->level();
    m_elapsed = m_recorder->elapsedSeconds();
    update();
}

// Unlike tick(), this leaves the bars where they are. It has to come while the recorder still
// exists, or the clock stays at the last tick.
void RecordingBoxView::freezeElapsed()
{
    if (!m_recorder)
        return;
    m_elapsed = m_recorder->elapsedSeconds();
    update();
}

QString RecordingBoxView::timeString(double seconds)
{
    // Rounds down first and then clamps, so -0.5 becomes -1 and shows as 00:00. 59.9 shows as
    // 00:59, and 3725 as 1:02:05.
    const qint64 s = std::max<qint64>(0, qint64(std::floor(seconds)));
    if (s < 3600)
        return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

int RecordingBoxView::barCount(double span, int levels)
{
    if (span <= 24)
        return 0;
    // The last bar needs no space after it, so n bars take 6n - 3 and the 3 is added back before
    // dividing. A span of 45 gives 48 / 6 = 8 bars, which fill exactly 45.
    return std::max(0, std::min(levels, int(std::floor((span + 3) / kBarPitch))));
}

double RecordingBoxView::barHalfHeight(float level)
{
    // The root lifts quiet input: level 0.04 gives 0.2 * 1.9 = 0.38 and a half height of 4.94.
    // From a level of about 0.28 on, the bar stays at 13. Silence and negative levels give 1, so a
    // bar never vanishes.
    const double grown = std::sqrt(std::max(0.0f, level)) * 1.9;
    return grown < 1 ? std::max(1.0, 13 * grown) : 13;
}

QString RecordingBoxView::titleFor(const Phase &phase)
{
    switch (phase.kind) {
    case Phase::Kind::ready:
        return L("Recording");
    case Phase::Kind::recording:
        return L("Recording…");
    case Phase::Kind::paused:
        return L("Pause");
    case Phase::Kind::working:
        return phase.text;
    }
    return {};
}

// ---- layout and drawing ------------------------------------------------------------------------

void RecordingBoxView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutButtons();
}

// Places the buttons from the right margin to the left in the order of the list, closing up over
// hidden ones. Stop and start never show together, so either takes the rightmost place. If both
// visible buttons were 30 wide in a box of 320, their left edges would be 276 and 238.
void RecordingBoxView::layoutButtons()
{
    double x = width() - kMargin;
    std::optional<double> leftmost;
    for (CircleButton *button : { m_stopButton, m_pauseButton, m_startButton, m_cancelButton }) {
        // isHidden() tells whether the button itself was hidden; isVisible() would also be false
        // while the box is not on screen yet, and nothing would be placed.
        if (button->isHidden())
            continue;
        const int d = button->diameter();
        const double left = x - d;
        button->setGeometry(int(std::lround(left)), int(std::lround((height() - d) * 0.5)), d, d);
        leftmost = left;
        x = left - kButtonGap;
    }
    // With no button visible, as in the working phase, the texts may run up to the right margin.
    m_controlsLeft = leftmost.value_or(width() - kMargin);
}

void RecordingBoxView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const bool recording = m_phase.kind == Phase::Kind::recording;

    // Half a pixel inwards, so that a line one pixel wide falls on whole pixels and is not cut at
    // the widget's edge.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(panel, 14, 14);
    p.fillPath(outline, Brand::surfaceSubtle(pal));
    p.strokePath(outline, recording ? QPen(faded(Brand::coral(), 0.55), 1.5) : QPen(Brand::hairline(pal), 1));

    const QFont title = titleFont(font());
    const QFont clock = clockFont(font());
    const double titleHeight = lineHeight(title);
    const double clockHeight = lineHeight(clock);
    const double top = std::round((height() - (titleHeight + 2 + clockHeight)) * 0.5);

    const QColor dot = recording              ? Brand::coral()
        : m_phase.kind == Phase::Kind::paused ? Brand::slate()
                                              : faded(Brand::slate(), 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QRectF(kMargin, std::round((titleHeight - 8) * 0.5 + top), 8, 8));

    // The space between the fixed text edge and the buttons; in a very narrow box it is clamped to
    // zero instead of giving a negative width.
    const double room = std::max(0.0, m_controlsLeft - kGap - kTextLeft);
    const auto drawText
        = [&](const QString &text, const QFont &font, const QColor &colour, double y, double h) {
              const QFontMetricsF m(font);
              // The width after the limit is also the return value, so the bars start behind what
              // is really drawn. The extra 0.5 when eliding keeps a text that just fits from
              // losing its end to rounding.
              const double w = std::min(m.horizontalAdvance(text), room);
              p.setFont(font);
              p.setPen(colour);
              p.drawText(QRectF(kTextLeft, y, w, h), Qt::AlignLeft | Qt::AlignTop,
                  m.elidedText(text, Qt::ElideRight, w + 0.5));
              return w;
          };
    const double titleWidth
        = drawText(titleFor(m_phase), title, recording ? Brand::coral() : Brand::slate(), top, titleHeight);
    const double clockWidth
        = drawText(timeString(m_elapsed), clock, Brand::bodyText(pal), top + titleHeight + 2, clockHeight);

    // The bars start after the wider of the two lines and so clear both.
    if (m_phase.kind != Phase::Kind::working)
        drawWaves(p, std::max(titleWidth, clockWidth) + kTextLeft + kGap, m_controlsLeft - kGap);
}

void RecordingBoxView::drawWaves(QPainter &p, double from, double to) const
{
    const double span = to - from;
    const int n = barCount(span, int(m_levels.size()));
    if (n < 1)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(m_phase.kind == Phase::Kind::recording ? Brand::coral() : faded(Brand::slate(), 0.35));
    // Centres the strip in its span. From 100 to 203 there is room for 17 bars, 99 wide; the 4
    // left over are halved and the first bar starts at 102.
    const double first = std::round(from + (span - (kBarPitch * n - kBarWidth)) * 0.5);
    const double middle = std::round(height() * 0.5);
    const std::size_t count = m_levels.size();
    for (int i = 0; i < n; ++i) {
        // Takes the last n levels, so the newest is at the right: with 10 bars of 64 levels, these
        // are indices 54 to 63.
        const double half = barHalfHeight(m_levels[count - std::size_t(n) + std::size_t(i)]);
        p.drawRoundedRect(QRectF(first + i * kBarPitch, middle - half, kBarWidth, 2 * half), 1.5, 1.5);
    }
}

void RecordingBoxView::mousePressEvent(QMouseEvent *e)
{
    // QWidget's own handler would ignore the event, and an ignored mouse event goes on to the
    // parent.
    e->accept();
}

void RecordingBoxView::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
}

void RecordingBoxView::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
}

} // namespace mirvo

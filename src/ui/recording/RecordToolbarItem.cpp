#include "ui/recording/RecordToolbarItem.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/i18n/Localization.h"
#include "core/work/Scheduler.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QDateTime>

namespace mirvo {

RecordToolbarItem::RecordToolbarItem(AppState &state, QWidget *parent)
    : QToolButton(parent)
    , m_state(&state)
{
    setObjectName(QStringLiteral("Record"));
    setAutoRaise(true);
    m_baseFont = font();
    // Often enough that the shown second never lags by more than a quarter.
    m_clock.setInterval(250);
    connect(&m_clock, &QTimer::timeout, this, [this] { refresh(); });
    connect(this, &QToolButton::clicked, this, [this] { toggle(); });
    connect(&state.recordingSlot(), &RecordingSlot::changed, this, [this] { refresh(); });
    connect(&state.note(), &OpenNote::selectedFileChanged, this, [this] { refresh(); });
    refresh();
}

QString RecordToolbarItem::clockText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

void RecordToolbarItem::refresh()
{
    if (!m_state)
        return;
    const RecordingSlot &slot = m_state->recordingSlot();
    const std::optional<QDateTime> &startedAt = slot.recordingStartedAt();
    if (startedAt) {
        QFont caption = m_baseFont;
        caption.setPointSizeF(10);
        setFont(caption);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIcon(SymbolIcons::icon(QStringLiteral("stop.circle.fill"), Brand::coral()));
        // The start time came from the state's clock; the running time is read from it too.
        setText(clockText(startedAt->secsTo(m_state->scheduler().now())));
        setToolTip(L("Stop recording (Ctrl+Alt+R)"));
        if (!m_clock.isActive())
            m_clock.start();
    } else {
        m_clock.stop();
        setFont(m_baseFont);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIcon(SymbolIcons::icon(QStringLiteral("mic"), ItemIcon::secondary(palette())));
        setText(L("Recording"));
        setToolTip(
            L("Insert recording box at the cursor (Ctrl+Alt+R) — the audio stays local next to the note"));
    }
    setEnabled(slot.isRecording() || m_state->note().selectedFile().has_value());
}

void RecordToolbarItem::toggle()
{
    if (!m_state)
        return;
    if (RecordingSlot::Driver *driver = m_state->recordingSlot().driver())
        driver->toggleRecordingEntry();
}

} // namespace mirvo

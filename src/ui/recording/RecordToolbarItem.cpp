/*
 * Keeps a tool button in step with the recording state through one function, refresh(), which sets
 * the whole look anew from the slot and the note. The slot's change signal, a new file selection
 * and the timer all end there, and the timer runs only while a recording does. A click goes the
 * other way: toggle() asks the slot's driver and leaves the button alone, which follows once the
 * slot reports a change.
 */
#include "ui/recording/RecordToolbarItem.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/i18n/Localization.h"
#include "recording/capture/AudioRecorder.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/recording/RecordingBoxView.h"
#include "ui/recording/RecordingServices.h"
#include "ui/style/Brand.h"

namespace mirvo {

RecordToolbarItem::RecordToolbarItem(
    RecordingSlot &slot, OpenNote &note, RecordingServices *services, QWidget *parent)
    : QToolButton(parent)
    , m_slot(&slot)
    , m_note(&note)
    , m_services(services)
{
    setObjectName(QStringLiteral("Record"));
    setAutoRaise(true);
    // Taken before the first refresh(), since the recording look shrinks the font and the idle
    // look has to restore it.
    m_baseFont = font();
    // Often enough that the shown second never lags by more than a quarter.
    m_clock.setInterval(250);
    connect(&m_clock, &QTimer::timeout, this, [this] { refresh(); });
    connect(this, &QToolButton::clicked, this, [this] { toggle(); });
    connect(&slot, &RecordingSlot::changed, this, [this] { refresh(); });
    connect(&note, &OpenNote::selectedFileChanged, this, [this] { refresh(); });
    refresh();
}

void RecordToolbarItem::refresh()
{
    // Both are guarded pointers; once either object is gone the button keeps its last look.
    if (!m_slot || !m_note)
        return;
    const RecordingSlot &slot = *m_slot;
    if (slot.isRecording()) {
        QFont caption = m_baseFont;
        caption.setPointSizeF(10);
        setFont(caption);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIcon(SymbolIcons::icon(QStringLiteral("stop.circle.fill"), Brand::coral()));
        // What the recording holds, not the time since its start: a pause or an input that went
        // away stops this clock as it stops the box's.
        setText(RecordingBoxView::timeString(m_services ? m_services->recorder().elapsedSeconds() : 0));
        setToolTip(L("Stop recording (Ctrl+Alt+R)"));
        // refresh() also runs for signals between ticks, and start() on a running timer would
        // begin its interval again.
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
    // A running recording keeps the button enabled even without a selected file, so it can still
    // be stopped.
    setEnabled(slot.isRecording() || m_note->selectedFile().has_value());
}

void RecordToolbarItem::toggle()
{
    if (!m_slot)
        return;
    if (RecordingSlot::Driver *driver = m_slot->driver())
        driver->toggleRecordingEntry();
}

} // namespace mirvo

#pragma once

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace mirvo {

class OpenNote;
class RecordingServices;
class RecordingSlot;

// The toolbar's record button: "Recording" with a microphone while nothing records (a waiting
// recording box at the cursor), a coral stop symbol and the running recording's clock while one
// runs (stops it). The clock is the recorded length, as the recording box shows it. Disabled
// while no file is selected and nothing records.
class RecordToolbarItem : public QToolButton
{
    Q_OBJECT
public:
    // Follows the running recording in `slot` and the selected file in `note`; its clock reads the
    // engine of `services` (none: the clock stays at zero).
    RecordToolbarItem(
        RecordingSlot &slot, OpenNote &note, RecordingServices *services, QWidget *parent = nullptr);

private:
    void refresh();
    void toggle();

    QPointer<RecordingSlot> m_slot;
    QPointer<OpenNote> m_note;
    QPointer<RecordingServices> m_services;
    QFont m_baseFont;
    // Moves the clock on while a recording runs.
    QTimer m_clock;
};

} // namespace mirvo

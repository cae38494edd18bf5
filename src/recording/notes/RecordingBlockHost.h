#pragma once

#include "recording/notes/RecordingBoxPhase.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvo {

// What the recording workflow needs of the live editor: the lines of a note's recording block and
// the one inline recording box the editor hosts over its placeholder line. The editor text view
// implements it; everything runs on the main thread.
class RecordingBlockHost
{
public:
    virtual ~RecordingBlockHost() = default;

    // The transcript token of the hosted box; none when the editor hosts no box.
    virtual std::optional<QString> recordingBoxToken() const = 0;
    // Puts the caret at the end of the box's placeholder line (no selection) and scrolls it into
    // view; false when the line is gone.
    virtual bool revealRecordingBoxLine() = 0;
    // At the selection: the ready line for the token, the caret after it, the box shown ready.
    // Nothing when the view refuses the change.
    virtual void insertReadyRecordingBlock(const QString &token) = 0;
    // At the selection: the recording heading with the start time and the placeholder for the
    // token, the caret after it; no box.
    virtual void insertRecordingBlock(const QString &token, const QDateTime &startedAt) = 0;
    // Turns the hosted box's ready line into the recording heading and placeholder and the box to
    // recording; nothing without a box or its line.
    virtual void markRecordingBoxStarted(const QDateTime &startedAt) = 0;
    // The hosted box's phase; nothing without a box.
    virtual void setRecordingBoxPhase(const RecordingBoxPhase &phase) = 0;
    // The box's clock stops at the recorded length; nothing without a box.
    virtual void freezeRecordingBoxElapsed() = 0;
};

} // namespace mirvo

#pragma once

#include "recording/library/RecordingStatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvo {

// One recording in the library: the audio file, its note, where it lies and what it holds.
struct RecordingItem
{
    QString url; // the audio file; also its identity
    std::optional<QString> note; // none for an orphan
    QString folder; // display label of its folder; may be empty
    QDateTime date; // creation date, else modification date, else the distant past
    std::optional<double> duration; // seconds; none when the file cannot be read
    qint64 bytes = 0; // 0 when unknown
    RecordingStatus status = RecordingStatus::pending;

    const QString &id() const { return url; }
    // "m:ss" or "h:mm:ss"; "–" without a duration.
    QString durationText() const;
    // The date as the rows show it, in the user's locale.
    QString dateText() const;

    static QDateTime distantPast();
    bool operator==(const RecordingItem &) const = default;
};

} // namespace mirvo

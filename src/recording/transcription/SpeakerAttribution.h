#pragma once

#include "recording/transcription/SpeakerSegment.h"
#include "recording/transcription/WhisperOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo::SpeakerAttribution {

// The transcript as paragraphs that begin with a bold speaker label ("**Speaker 1:** …"), each
// segment given the speaker who overlaps it most; speakers are numbered in the order they first
// speak. None when no segment overlaps any span.
std::optional<QString> attributeSpeakers(
    const QList<TranscriptSegment> &transcript, const QList<SpeakerSegment> &spans);

// The names on a note's attendee line ("Teilnehmer: Anna, Ben" or "Attendees: …", bold allowed)
// among its first 30 lines; none without such a line.
QStringList attendees(const QString &noteText);

// What the speaker count prompt starts with: the number of attendees, at least 2.
int defaultSpeakerCount(const QString &noteText);

// The count the user typed: a whole number 1 to 20, blanks and a leading sign allowed.
std::optional<int> parseSpeakerCount(const QString &typed);

} // namespace mirvo::SpeakerAttribution

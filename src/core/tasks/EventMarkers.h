#pragma once

#include <QRegularExpression>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace mirvo {

// The HTML comments that tie a text to a calendar event: "<!-- evt:ID -->" behind a task line
// that has a time block, "<!-- evtnote:KEY -->" in a note written for an event. Each is read as
// the expression `<!--\s*KEYWORD([^\s]+)\s*-->` reads it, one match after the other.
struct EventMarker
{
    qsizetype start = 0; // the "<" of "<!--"
    qsizetype end = 0; // past the closing "-->"
    QStringView id; // never empty, never holds white space
};
using EventMarkers = QVarLengthArray<EventMarker, 4>;

namespace EventMarkerScan {

// Every marker with the keyword ("evt:", "evtnote:") in the text, in order, read by hand; no value
// when a text with a "<!--" holds a character whose class the scanner does not know for certain
// (a wide space, a control character, a surrogate without its partner). A text without "<!--"
// costs one search for "<".
std::optional<EventMarkers> scan(QStringView text, QLatin1StringView keyword);

// The same; where the scanner is unsure, from the pattern above for the keyword, which
// `expression` hands out. It is asked for only then: most processes never compile it and never
// page in the expression library.
EventMarkers find(QStringView text, QLatin1StringView keyword, const QRegularExpression &(*expression)());

} // namespace EventMarkerScan

} // namespace mirvo

#include "core/tasks/EventMarkers.h"

#include "core/tasks/SpaceClass.h"
#include "core/text/Text.h"

namespace mirvo::EventMarkerScan {

namespace {

// Markers may run over line breaks in a note's text, so those count as white space here.
Is space(QStringView text, qsizetype i)
{
    return spaceClass(text[i].unicode(), true);
}

// Moves `i` past white space; false when a character's class is unknown.
bool skipSpaces(QStringView text, qsizetype &i)
{
    for (; i < text.size(); ++i) {
        const Is s = space(text, i);
        if (s == Is::no)
            return true;
        if (s == Is::unsure)
            return false;
    }
    return true;
}

enum class Read { marker, none, unsure };

// The marker whose "<!--" is at `at`. The identifier is the longest run of characters other than
// white space for which "-->" follows, after white space or at once: the expression's greedy
// group gives back characters from the end of the run until the rest matches.
Read markerAt(QStringView text, qsizetype at, QLatin1StringView keyword, EventMarker &out)
{
    qsizetype i = at + 4;
    if (!skipSpaces(text, i))
        return Read::unsure;
    if (!text.sliced(i).startsWith(keyword))
        return Read::none;
    const qsizetype idStart = i + keyword.size();
    qsizetype runEnd = idStart;
    for (; runEnd < text.size(); ++runEnd) {
        const Is s = space(text, runEnd);
        if (s == Is::unsure)
            return Read::unsure;
        if (s == Is::yes)
            break;
    }
    if (runEnd == idStart)
        return Read::none;
    qsizetype close = runEnd;
    if (!skipSpaces(text, close))
        return Read::unsure;
    qsizetype idEnd = runEnd;
    if (!text.sliced(close).startsWith(u"-->")) {
        // "-->" inside the run itself, the last one that leaves an identifier before it.
        close = text.sliced(idStart + 1, runEnd - idStart - 1).lastIndexOf(u"-->");
        if (close < 0)
            return Read::none;
        close += idStart + 1;
        idEnd = close;
    }
    out = { at, close + 3, text.sliced(idStart, idEnd - idStart) };
    return Read::marker;
}

} // namespace

std::optional<EventMarkers> scan(QStringView text, QLatin1StringView keyword)
{
    EventMarkers found;
    bool opened = false;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', from)) {
        from = at + 1;
        if (!text.sliced(at).startsWith(u"<!--"))
            continue;
        opened = true;
        EventMarker marker;
        switch (markerAt(text, at, keyword, marker)) {
        case Read::unsure:
            return std::nullopt;
        case Read::none:
            break;
        case Read::marker:
            found.append(marker);
            from = marker.end;
            break;
        }
    }
    // The expression steps over a surrogate without its partner: found or not, such a text is
    // left to it once it holds a "<!--". Without one nothing can match, and most texts hold none.
    if (opened && hasLoneSurrogate(text))
        return std::nullopt;
    return found;
}

EventMarkers find(QStringView text, QLatin1StringView keyword, const QRegularExpression &(*expression)())
{
    if (auto scanned = scan(text, keyword))
        return *std::move(scanned);
    EventMarkers found;
    auto it = expression().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.append({ m.capturedStart(0), m.capturedEnd(0), m.capturedView(1) });
    }
    return found;
}

} // namespace mirvo::EventMarkerScan

/*
 * Picks one web address out of an event, from its URL field or else from its notes. Both
 * candidates are parsed strictly and must pass openable, so a field that fails the check does not
 * end the search but leaves it to the notes.
 */
#include "core/calendar/MeetingLinks.h"

namespace mirvo {

namespace {

// A link ends at the first blank, line break, closing parenthesis, angle bracket or quote.
constexpr const char *kTail = R"([^\s)>"']+)";

bool openable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https");
}

} // namespace

const QList<QRegularExpression> &MeetingLinks::meetingLinkRegexes()
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const char *head : { R"(https://teams\.microsoft\.com/)", R"(https://[a-z0-9.]*zoom\.us/)",
                 R"(https://meet\.google\.com/)" }) {
            // The tail needs at least one character, so a bare service address without a meeting
            // path does not match.
            QRegularExpression pattern(QString::fromLatin1(head) + QString::fromLatin1(kTail),
                QRegularExpression::CaseInsensitiveOption);
            if (pattern.isValid())
                list.append(pattern);
        }
        return list;
    }();
    return patterns;
}

std::optional<QUrl> MeetingLinks::meetingURL(const platform::CalendarEvent &event)
{
    if (!event.url.isEmpty()) {
        const QUrl url(event.url, QUrl::StrictMode);
        if (openable(url))
            return url;
    }
    if (event.notes.isEmpty())
        return std::nullopt;
    // Pattern order outranks position in the text: a Teams link wins over a Zoom link that stands
    // before it. Each pattern offers its first match and no later one.
    for (const QRegularExpression &pattern : meetingLinkRegexes()) {
        const QRegularExpressionMatch match = pattern.match(event.notes);
        if (!match.hasMatch())
            continue;
        const QUrl url(match.captured(0), QUrl::StrictMode);
        if (openable(url))
            return url;
    }
    return std::nullopt;
}

} // namespace mirvo

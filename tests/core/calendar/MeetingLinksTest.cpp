/*
 * Checks which link of a calendar event is offered as its meeting. The URL field comes first and
 * may hold any http or https address; otherwise the notes are searched for https links of Teams,
 * Zoom and Meet, in that order of rank. The location is not looked at. A table runs whole events
 * through meetingURL(), and a second test looks at the patterns themselves.
 */
#include "core/calendar/MeetingLinks.h"

#include <gtest/gtest.h>

using mirvo::MeetingLinks;

namespace {

struct LinkRow
{
    const char *name;
    // Wins over a meeting link in the notes when its scheme is http or https, whatever the host.
    const char *url; // the event's URL field
    const char *notes;
    const char *location;
    const char *expected; // "" for no link
};

class MeetingURL : public testing::TestWithParam<LinkRow>
{
};

TEST_P(MeetingURL, FindsTheLinkToOpen)
{
    const LinkRow &row = GetParam();
    // The other fields keep their defaults: title and times play no part in these rows.
    mirvo::platform::CalendarEvent event;
    event.url = QString::fromUtf8(row.url);
    event.notes = QString::fromUtf8(row.notes);
    event.location = QString::fromUtf8(row.location);
    const std::optional<QUrl> url = MeetingLinks::meetingURL(event);
    // No link becomes an empty string, so one comparison serves rows with and without a result.
    EXPECT_EQ(url ? url->toString().toStdString() : std::string(), row.expected);
}

// Rank goes before position: in ZoomBeforeMeet the Meet link stands first in the notes, yet Zoom
// is taken. Within one service the first link in the text wins, so EndsAtQuote gives j/5 and not
// j/6. The characters that end a link here are blanks, line breaks, quotes, a closing parenthesis
// and a closing angle bracket.
INSTANTIATE_TEST_SUITE_P(Table, MeetingURL,
    testing::Values(LinkRow { "UrlFieldAnyWebAddress", "https://example.org/agenda",
                        "https://meet.google.com/abc-defg-hij", "", "https://example.org/agenda" },
        LinkRow {
            "UrlFieldPlainHttp", "http://intranet.example/room", "", "", "http://intranet.example/room" },
        // Anything but http or https is not handed to the system: the notes are searched as if the
        // field were empty.
        LinkRow { "UrlFieldFileFallsThrough", "file:///etc/passwd",
            "Join: https://meet.google.com/abc-defg-hij", "", "https://meet.google.com/abc-defg-hij" },
        LinkRow { "UrlFieldJavascriptIsNoLink", "javascript:alert(1)", "", "", "" },
        LinkRow { "UrlFieldMailtoIsNoLink", "mailto:anna@example.org", "", "", "" },
        LinkRow { "TeamsBeforeZoomWhateverTheirOrder", "",
            "Zoom: https://us02web.zoom.us/j/123456?pwd=abc\n\nTeams:\n"
            "https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0?context=%7b%7d\nEnd",
            // QUrl writes percent escapes in upper case; the link is the same.
            "", "https://teams.microsoft.com/l/meetup-join/19%3Ameeting_x%40thread.v2/0?context=%7B%7D" },
        LinkRow { "ZoomBeforeMeet", "", "https://meet.google.com/abc-defg-hij or https://zoom.us/j/987", "",
            "https://zoom.us/j/987" },
        // Found whatever the case; the host and scheme are case-blind and QUrl writes them in lower
        // case, while the meeting's password keeps its capitals.
        LinkRow { "ZoomCompanySubdomainInCapitals", "", "Dial in: HTTPS://ACME.Zoom.US/j/42?pwd=XyZ", "",
            "https://acme.zoom.us/j/42?pwd=XyZ" },
        LinkRow { "EndsAtClosingParenthesis", "", "(https://meet.google.com/abc-defg-hij) tomorrow", "",
            "https://meet.google.com/abc-defg-hij" },
        LinkRow { "EndsAtAngleBracket", "", "<https://meet.google.com/xyz-abcd-efg>", "",
            "https://meet.google.com/xyz-abcd-efg" },
        LinkRow { "EndsAtQuote", "", "href=\"https://zoom.us/j/5\" and 'https://zoom.us/j/6'", "",
            "https://zoom.us/j/5" },
        LinkRow { "EndsAtBlank", "", "https://meet.google.com/abc-defg-hij please be on time", "",
            "https://meet.google.com/abc-defg-hij" },
        LinkRow { "PlainHttpInNotesIsNoMeeting", "", "http://meet.google.com/abc-defg-hij", "", "" },
        LinkRow { "OtherHostsInNotesAreNoMeeting", "", "https://example.org/meeting", "", "" },
        LinkRow { "LocationIsNotSearched", "", "", "https://meet.google.com/abc-defg-hij", "" },
        LinkRow { "NothingAtAll", "", "", "", "" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MeetingLinks, ThreePatternsTeamsZoomMeet)
{
    // The position in the list is the rank that the table above relies on, so a new pattern has to
    // be placed with care.
    const QList<QRegularExpression> &patterns = MeetingLinks::meetingLinkRegexes();
    // Stops the test here if the count differs, as the indexes below would run past the end of a
    // shorter list.
    ASSERT_EQ(patterns.size(), 3);
    EXPECT_TRUE(patterns[0].match("https://teams.microsoft.com/l/x").hasMatch());
    EXPECT_TRUE(patterns[1].match("https://zoom.us/j/1").hasMatch());
    EXPECT_TRUE(patterns[2].match("https://meet.google.com/a").hasMatch());
    // The dots are dots: no look-alike host.
    EXPECT_FALSE(patterns[2].match("https://meetxgoogle.com/a").hasMatch());
    // An unescaped dot would match the x and take zoomxus for zoom.us.
    EXPECT_FALSE(patterns[1].match("https://zoomxus/j/1").hasMatch());
}

} // namespace

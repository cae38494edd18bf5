/*
 * Checks which names are read from the attendee line of a note, one row per text. The names follow
 * the first colon, are split at commas and trimmed, and empty entries drop out.
 */
#include "core/text/NoteAttendees.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct AttendeeRow
{
    const char *name;
    const char *text;
    QStringList names;
};

class NoteAttendeeLine : public ::testing::TestWithParam<AttendeeRow>
{
};

TEST_P(NoteAttendeeLine, NamesAfterTheFirstColon)
{
    EXPECT_EQ(NoteAttendees::in(QString::fromUtf8(GetParam().text)), GetParam().names);
}

QString lines(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += "line\n";
    return out;
}

const std::string late29 = (lines(29) + "Attendees: Anna").toStdString();
const std::string late30 = (lines(30) + "Attendees: Anna").toStdString();

const AttendeeRow attendeeRows[] = {
    { "boldGerman", "# M\n**Teilnehmer:** Anna, Ben Ott ,, Cem\n", { "Anna", "Ben Ott", "Cem" } },
    { "englishAnyCase", "ATTENDEES: Anna", { "Anna" } },
    { "firstLineWins", "Teilnehmer: A\nAttendees: B", { "A" } },
    { "colonInAName", "Teilnehmer: Dr: Who, B", { "Dr: Who", "B" } },
    { "noColon", "Teilnehmer Anna", {} },
    { "notAtTheStart", "Die Teilnehmer: Anna", {} },
    { "line30", late29.c_str(), { "Anna" } },
    { "line31", late30.c_str(), {} },
    { "none", "", {} },
};

INSTANTIATE_TEST_SUITE_P(Rows, NoteAttendeeLine, ::testing::ValuesIn(attendeeRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

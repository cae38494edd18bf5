#include "core/appstate/MeetingNotes.h"

namespace mirvo {

MeetingNotes::MeetingNotes(StateContext &context)
    : m_context(context)
{ }

std::optional<QString> MeetingNotes::noteForEvent(const Event &) const
{
    return std::nullopt;
}

void MeetingNotes::upgradeLegacyMarker(const Event &)
{ }

std::optional<QString> MeetingNotes::createMeetingNote(const Event &, const std::optional<QString> &)
{
    return std::nullopt;
}

QList<QString> MeetingNotes::templateFiles()
{
    return {};
}

std::optional<QString> MeetingNotes::dailyNoteTemplateURL() const
{
    return std::nullopt;
}

bool MeetingNotes::hasEventBacklink(const Event &) const
{
    return false;
}

void MeetingNotes::removeEventBacklink(const Event &)
{ }

} // namespace mirvo

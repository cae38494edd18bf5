#include "ui/settings/CalendarSetupCard.h"

namespace mirvo {

CalendarSetupCard::CalendarSetupCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    (void)m_state;
}

} // namespace mirvo

#include "ui/tasks/cleanup/TaskCleanupSheet.h"

namespace mirvo {

TaskCleanupSheet::TaskCleanupSheet(AppState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("taskCleanupSheet"));
    setFixedSize(560, 460);
}

} // namespace mirvo

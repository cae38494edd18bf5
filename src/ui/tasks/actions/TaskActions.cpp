#include "ui/tasks/actions/TaskActions.h"

#include <QMenu>

namespace mirvo::TaskActions {

QMenu *menu(AppState &, const VaultTask &, QWidget *view, const QRect &)
{
    return new QMenu(view);
}

void openDatePicker(AppState &, const VaultTask &, QWidget *, const QRect &)
{ }

} // namespace mirvo::TaskActions

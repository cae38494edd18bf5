#include "ui/tasks/NewTaskSheetOpener.h"

#include "core/appstate/AppState.h"
#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"

namespace mirvo::NewTaskSheetOpener {

namespace {
Opener &registered()
{
    static Opener opener;
    return opener;
}
} // namespace

void setOpener(Opener opener)
{
    registered() = std::move(opener);
}

void open(AppState &state, QWidget *parent, const Request &request, std::function<void()> closed)
{
    if (const Opener &opener = registered()) {
        opener(state, parent, request, std::move(closed));
        return;
    }
    state.status().setText(L("New tasks are created from a task line for now."));
    if (closed)
        closed();
}

} // namespace mirvo::NewTaskSheetOpener

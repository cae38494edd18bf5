/*
 * Sends each request to the registered opener or, when that is empty, to the real sheet.
 */
#include "ui/tasks/NewTaskSheetOpener.h"

#include "ui/tasks/sheet/NewTaskSheet.h"

namespace mirvo::NewTaskSheetOpener {

namespace {
Opener &registered()
{
    // Made on first use, so it does not depend on the order in which statics are initialised.
    static Opener opener;
    return opener;
}
} // namespace

void setOpener(Opener opener)
{
    registered() = std::move(opener);
}

void open(const NewTaskPorts &ports, QWidget *parent, const Request &request, std::function<void()> closed)
{
    if (const Opener &opener = registered()) {
        opener(ports, parent, request, std::move(closed));
        return;
    }
    NewTaskSheet::present(ports, parent, request.status, request.slot, std::move(closed));
}

} // namespace mirvo::NewTaskSheetOpener

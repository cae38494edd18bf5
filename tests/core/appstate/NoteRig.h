#pragma once

#include "../work/ManualScheduler.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"

namespace mirvo::test {

// The open note with the few parts it reports to, over a clock the test moves.
struct NoteRig
{
    ManualScheduler clock;
    StatusModel status;
    WatcherPause pause { clock };
    Navigation navigation;
    ActiveEditor editor;
    OpenNote note { clock, status, pause, navigation, editor };
};

} // namespace mirvo::test

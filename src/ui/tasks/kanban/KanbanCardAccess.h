#pragma once

namespace mirvo {

class KanbanCardList;

// The painted cards of a lane on the accessibility bus: the lane's card list is a list whose items
// are its cards, each named after its task's title, with the actions a pointer has (press opens the
// task's note, the menu action opens the task's menu at the card). The task's menu, while it is
// open, is the list's last child, so that a screen reader reaches it from the window like every
// other widget: a popup has no place of its own in the application's tree.
namespace KanbanCardAccess {

// Makes the card lists' interfaces from now on; once is enough, more calls change nothing.
void install();
// The list's cards or its open menu changed: the items handed out before are dropped.
void reset(KanbanCardList &list);

} // namespace KanbanCardAccess

} // namespace mirvo

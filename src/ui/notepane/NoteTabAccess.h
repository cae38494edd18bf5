#pragma once

namespace mirvo {

class NoteTabBar;

// The note tabs on the accessibility bus. The strip paints its tabs itself, so it is told to
// assistive technology as a page tab list whose children are one page tab per shown tab (named
// by the note, selected while its note is shown, pressed to show it), each with its close button
// as a child, and the overflow button.
class NoteTabAccess
{
public:
    // Installs the interface factory for NoteTabBar, once per process.
    static void install();
    // Tells the bus that the tabs or the selection changed.
    static void notifyChanged(NoteTabBar *bar);
};

} // namespace mirvo

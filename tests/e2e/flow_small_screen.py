"""A small screen (1024 × 600): the new window lies wholly on the screen, its menu bar, mode
switch, sidebar and panes within reach; so do planning mode and every pane of the settings
window with its Speichern and Abbrechen. Both windows' frames (title bar and borders) lie on the
screen too."""

from mirvo_e2e import framed_geometry, run_flow

WIDTH, HEIGHT = 1024, 600


def on_screen(s, acc):
    x, y, w, h = s.extents(acc)
    return x >= 0 and y >= 0 and x + w <= WIDTH and y + h <= HEIGHT


def frame_on_screen(s, title):
    """Waits until the window titled `title` lies on the screen with its title bar and borders."""
    s.wait_for(lambda: frame_inside(framed_geometry(s, title)),
               "the frame of %s on the screen, at %r" % (title, framed_geometry(s, title)))


def frame_inside(frame):
    if not frame:
        return False
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= WIDTH and y + h <= HEIGHT


def all_on_screen(s, within, what):
    """Every showing button and menu item under `within` lies on the screen."""
    outside = []
    for role in ("push button", "menu item", "page tab", "check box", "toggle button"):
        for acc in s.find_all(role, None, within=within):
            x, y, w, h = s.extents(acc)
            if w > 0 and h > 0 and not on_screen(s, acc):
                outside.append("%s %r at %d,%d %dx%d" % (role, acc.get_name(), x, y, w, h))
    assert not outside, "%s: off the screen:\n%s" % (what, "\n".join(outside))


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n")
    window = s.launch()
    s.wait_for(lambda: on_screen(s, window), "the window wholly on the screen, at %r" % (s.extents(window),))
    frame_on_screen(s, "Mirvo")
    s.find("menu item", "Datei", within=window)
    all_on_screen(s, window, "the main window")
    s.open_from_sidebar("Inbox.md")
    s.wait_for(lambda: "Milch kaufen" in s.text_of(s.largest("text")), "Inbox in the editor")
    all_on_screen(s, window, "the main window with a note")
    s.screenshot("small-screen-notes")

    s.menu("Ansicht", "Planung")
    s.wait_for(lambda: s.find_all("check box", "Woche", within=window), "planning mode")
    all_on_screen(s, window, "planning mode")
    s.screenshot("small-screen-planning")

    s.menu("Mirvo", "Einstellungen …")
    settings = s.find("dialog", "Einstellungen")
    s.wait_for(lambda: on_screen(s, settings), "the settings window on the screen, at %r" % (s.extents(settings),))
    frame_on_screen(s, "Einstellungen")
    panes = [p.get_name() for p in s.find_all("list item", None, within=settings)]
    assert panes, s.dump(settings)
    for name in panes:
        s.click(s.find("list item", name, within=settings))
        for button in ("Speichern", "Abbrechen"):
            s.wait_for(lambda: on_screen(s, s.find("push button", button, within=settings)),
                       "%s on the screen in the pane %s" % (button, name))
        frame_on_screen(s, "Einstellungen")
        s.screenshot("small-screen-settings-" + name.lower().replace(" ", "-"))
    s.click(s.find("push button", "Abbrechen", within=settings))
    s.gone("dialog", "Einstellungen")


run_flow(flow, screen="%dx%d" % (WIDTH, HEIGHT))

"""Every control a person can press has a name on the accessibility bus, in the interface's
language: the whole tree of the main window with a note open in two tabs, the settings window's
panes, the menu bar's menus and the popups opened from the window (the note's properties menu, the
task list's sort menu). The note tabs are page tabs there, each with its close button."""

from mirvo_e2e import run_flow

# Roles a person presses, switches or types into; each needs a name that says what it does.
NAMED = {
    "push button", "toggle button", "check box", "radio button", "menu item", "check menu item",
    "radio menu item", "page tab", "combo box", "spin button", "slider", "tree", "tree table",
    "table", "list",
}


def unnamed(s, root):
    """The showing accessibles under root that need a name and have none, as readable lines."""
    found = []

    def visit(acc):
        role = acc.get_role_name()
        states = s.states(acc)
        if "showing" not in states:
            return False
        needs = role in NAMED or (role in ("text", "entry", "password text") and "editable" in states)
        if needs and not (acc.get_name() or "").strip():
            x, y, w, h = s.extents(acc)
            parent = acc.get_parent()
            found.append("%s at %d,%d %dx%d in %s %r" % (role, x, y, w, h, parent.get_role_name(), parent.get_name()))
        return False

    root.clear_cache()
    s._walk(root, visit, showing=True)
    return found


def expect_named(s, root, where):
    missing = unnamed(s, root)
    assert not missing, "unnamed controls in %s:\n  %s" % (where, "\n  ".join(missing))


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n")
    s.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n\n- [ ] Entwurf fertig 📅 2026-12-20\n")
    s.launch()
    s.open_from_sidebar("Inbox.md")
    s.open_from_sidebar("Roadmap.md", folder="Projekte")
    s.wait_for(lambda: "Entwurf fertig" in s.text_of(s.largest("text")), "Roadmap in the editor")

    # The tabs are on the bus as page tabs, the shown one selected, each with its close button.
    tabs = s.find("page tab list", None, within=s.window)
    inbox = s.find("page tab", "Inbox", within=tabs)
    roadmap = s.find("page tab", "Roadmap", within=tabs)
    s.wait_for(lambda: "selected" in s.states(roadmap) and "selected" not in s.states(inbox), "Roadmap's tab selected")
    s.find("push button", "„Roadmap“ schließen", within=tabs)
    s.click(inbox)
    s.wait_for(lambda: "Milch kaufen" in s.text_of(s.largest("text")), "a click on Inbox's tab shows Inbox")
    s.wait_for(lambda: "selected" in s.states(inbox), "Inbox's tab selected")

    # The editor, the sidebar's tree and the search fields say what they are.
    s.find("text", "Notiz", within=s.window)
    s.find(None, "Seitenleiste", within=s.window)
    s.screenshot("accessibility-window")
    expect_named(s, s.window, "the main window")

    # Every menu of the bar, opened.
    for title in ("Mirvo", "Datei", "Bearbeiten", "Ansicht", "Format", "Hilfe"):
        item = s.find("menu item", title, within=s.window)
        s.click(item)
        menu = s.find("popup menu", None, within=item)
        s.wait_for(lambda: s.find_all("menu item", None, within=menu), "the items of the menu %s" % title)
        expect_named(s, menu, "the menu %s" % title)
        s.key("Escape")
        s.wait_for(lambda: "showing" not in s.states(menu), "the menu %s closed" % title)

    # The note's properties menu, from its "…" button.
    s.click(s.find("push button", "Eigenschaften dieser Notiz", within=s.window))
    props = s.find("popup menu", None)
    s.wait_for(lambda: s.find_all("menu item", None, within=props), "the properties menu's items")
    expect_named(s, props, "the properties menu")
    s.key("Escape")

    # The planning mode's task list and its sort menu.
    s.menu("Ansicht", "Planung")
    sort = s.find("push button", "Sortieren", within=s.window)
    s.click(sort)
    menu = s.find("popup menu", None)
    s.wait_for(lambda: s.find_all("menu item", None, within=menu), "the sort menu's items")
    expect_named(s, menu, "the sort menu")
    s.key("Escape")
    s.screenshot("accessibility-planning")
    expect_named(s, s.window, "the planning mode")

    # The settings window, pane by pane.
    s.menu("Mirvo", "Einstellungen …")
    settings = s.find("dialog", "Einstellungen")
    expect_named(s, settings, "the settings window")
    panes = s.find_all("list item", None, within=settings) + s.find_all("table cell", None, within=settings)
    for pane in panes:
        name = pane.get_name()
        s.click(pane)
        expect_named(s, settings, "the settings pane %r" % name)


run_flow(flow, timeout=200)

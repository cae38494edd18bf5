"""At twice the scale (QT_SCALE_FACTOR=2, a 2880 × 1800 screen) and at one and a half, the
window's symbols are drawn for the screen's pixels: the sort button keeps its two symbols side by
side within its frame, the sidebar's folder icon is sharp, and a note's emoji fits its row. The
screenshots are for a person to look at; the test checks the sort button's size on the bus."""

from mirvo_e2e import run_flow


def look(s, scale, name):
    s.env["QT_SCALE_FACTOR"] = scale
    # The bus gives places in the window's own (unscaled) pixels: the flow goes by the keyboard
    # and the command line rather than by pointing.
    s.launch(s.path("Notizen/Inbox.md"))
    s.wait_for(lambda: "Milch kaufen" in s.text_of(s.largest("text")), "Inbox in the editor")
    s.screenshot(name + "-notes")
    s.key("ctrl+2")
    sort = s.find("push button", "Sortieren", within=s.window)
    x, y, w, h = s.extents(sort)
    # Two symbols of a line's height side by side, and the button's own margins.
    assert w >= 2 * h - 8, "the sort button is narrower than its two symbols: %dx%d" % (w, h)
    s.screenshot(name + "-planning")
    s.quit_app()


def flow(s):
    s.write("Notizen/Inbox.md", "---\nemoji: 🚀\n---\n# Inbox\n\nMilch kaufen\n- [ ] Entwurf fertig\n")
    s.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n")
    look(s, "2", "scale-2")
    look(s, "1.5", "scale-1.5")


run_flow(flow, timeout=220, screen="2880x1800")

"""The cover banner's buttons take a click anywhere on them, also on their lower part, over which
the note's emoji row is pulled: "Titelbild ändern" opens the picker, "Entfernen" takes the cover
out of the note."""

from mirvo_e2e import run_flow

NOTE = "---\ncover: color:ink\nemoji: \U0001F331\n---\n\n# Reise\n\nPacken\n"


def lower_part(s, button):
    """A point in the button's lowest quarter, where the emoji row lies over the banner."""
    x, y, w, h = s.extents(button)
    return (w // 2, h - max(2, h // 4))


def flow(s):
    s.write("Notizen/Reise.md", NOTE)
    s.launch(s.path("Notizen/Reise.md"))
    change = s.find("push button", "Titelbild ändern", within=s.window)
    s.screenshot("cover-buttons")

    s.click(change, offset=lower_part(s, change))
    s.find("dialog", "Titelbild wählen")
    s.key("Escape")
    s.gone("dialog", "Titelbild wählen")

    remove = s.find("push button", "Entfernen", within=s.window)
    s.click(remove, offset=lower_part(s, remove))
    s.wait_for(lambda: s.read("Notizen/Reise.md") == "---\nemoji: \U0001F331\n---\n\n# Reise\n\nPacken\n",
               "the cover taken out of the note")
    s.gone("push button", "Titelbild ändern")


run_flow(flow)

"""The status text shows once: with a note open, a save's "Gespeichert: …" stands in the footer's
row beside the note's path and is not drawn a second time over it by the footer's other page."""

import re

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\nMilch kaufen\n")
    s.launch()
    s.open_from_sidebar("Inbox.md")
    editor = s.wait_for(lambda: "Milch kaufen" in s.text_of(s.largest("text")) and s.largest("text"), "Inbox in the editor")
    s.click(editor)
    s.key("ctrl+End")
    s.type_text(" und Brot")
    s.key("ctrl+s")
    s.wait_for(lambda: "und Brot" in s.read("Notizen/Inbox.md"), "the note saved")
    saved = re.compile("^Gespeichert: ")
    s.find("label", saved, within=s.window)
    shown = s.find_all("label", saved, within=s.window)
    assert len(shown) == 1, ["%r at %r" % (a.get_name(), s.extents(a)) for a in shown]
    s.find("push button", re.compile("Inbox.md$"), within=s.window)
    s.screenshot("status-once")


run_flow(flow)

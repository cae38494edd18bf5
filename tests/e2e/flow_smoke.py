"""The window starts on a small vault, shows itself on the accessibility bus, and its "New note"
button in the empty editor pane asks for the new note's name when pressed."""

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n- [ ] Milch kaufen\n")
    s.launch()
    s.click(s.find("push button", "Neue Notiz", within=s.window))
    s.find("text", None, within=s.find("dialog", None))


run_flow(flow)

"""A new note from the sidebar's "Neue Notiz": the name typed into the question becomes a file in
the vault's main folder, the note opens, and what is typed into it is saved there."""

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n")
    s.launch()
    s.click(s.find("push button", "Neue Notiz", within=s.window))
    question = s.find("dialog", "Neue Notiz")
    name = s.find("text", None, within=question)
    s.wait_for(lambda: "focused" in s.states(name), "the name field focused")
    s.type_text("Einkauf")
    s.click(s.find("push button", "Erstellen", within=question))
    s.gone("dialog", "Neue Notiz")
    s.wait_for(lambda: s.read("Notizen/Einkauf.md") != "", "the new file in the vault")
    s.find("table cell", "Einkauf.md", within=s.window)

    field = s.largest("text")
    s.click(field)
    s.key("ctrl+End")
    s.type_text("Äpfel")
    s.wait_for(lambda: s.read("Notizen/Einkauf.md") == "# Einkauf\n\nÄpfel", "the typed word saved under the note's title")
    assert s.read("Notizen/Inbox.md") == "# Inbox\n"


run_flow(flow)

"""A note is opened from the sidebar's tree with the pointer, and what is typed into it reaches the
file on disk without any further command."""

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\nMilch kaufen\n")
    s.write("Notizen/Projekte/Roadmap.md", "# Roadmap\n")
    s.launch()
    s.open_from_sidebar("Inbox.md")
    field = s.largest("text")
    s.wait_for(lambda: "Milch kaufen" in s.text_of(field), "the note's text in the editor")
    s.click(field)
    s.key("ctrl+End")
    s.type_text("Brot und Käse")
    s.wait_for(lambda: "Brot und Käse" in s.read("Notizen/Inbox.md"), "the typed words in the file")
    # Typed on the empty line after the last one: the words end the file, the rest keeps its bytes.
    s.wait_for(lambda: s.read("Notizen/Inbox.md") == "# Inbox\n\nMilch kaufen\nBrot und Käse",
               "the file to hold exactly the note's text")
    assert s.read("Notizen/Projekte/Roadmap.md") == "# Roadmap\n"


run_flow(flow)

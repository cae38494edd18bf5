"""Tabs: notes opened one after another from the sidebar each keep a tab; the View menu switches
between them and the File menu closes the shown one, after which its neighbour is shown."""

from mirvo_e2e import run_flow


def shown_text(s):
    return s.text_of(s.largest("text"))


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\nMilch kaufen\n")
    s.write("Notizen/Roadmap.md", "# Roadmap\n\nEntwurf fertig\n")
    s.launch()
    s.open_from_sidebar("Inbox.md")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Inbox in the editor")
    s.open_from_sidebar("Roadmap.md")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "Roadmap in the editor")
    s.screenshot("tabs-two-open")

    s.menu("Ansicht", "Vorheriger Tab")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "the previous tab, Inbox, shown again")
    s.menu("Ansicht", "Nächster Tab")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "the next tab, Roadmap, shown again")

    s.menu("Datei", "Tab schließen")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Inbox shown once Roadmap's tab is closed")
    # Closing a tab leaves the files alone.
    assert s.read("Notizen/Roadmap.md") == "# Roadmap\n\nEntwurf fertig\n"


run_flow(flow)

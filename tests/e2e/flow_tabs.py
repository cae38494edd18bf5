"""Tabs: notes opened one after another from the sidebar each keep a tab; the View menu switches
between them and the File menu closes the shown one, after which its neighbour is shown."""

from mirvo_e2e import run_flow


def open_from_tree(s, name):
    s.click(s.find("table cell", name, within=s.window))


def shown_text(s):
    return s.text_of(s.largest("text"))


def menu(s, bar_item, item):
    s.click(s.find("menu item", bar_item, within=s.window))
    s.click(s.find("menu item", item))


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\nMilch kaufen\n")
    s.write("Notizen/Roadmap.md", "# Roadmap\n\nEntwurf fertig\n")
    s.launch()
    if not s.find_all("table cell", "Inbox.md", within=s.window):
        s.double_click(s.find("table cell", "Notizen", within=s.window))
    open_from_tree(s, "Inbox.md")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Inbox in the editor")
    open_from_tree(s, "Roadmap.md")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "Roadmap in the editor")
    s.screenshot("tabs-two-open")

    menu(s, "Ansicht", "Vorheriger Tab")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "the previous tab, Inbox, shown again")
    menu(s, "Ansicht", "Nächster Tab")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "the next tab, Roadmap, shown again")

    menu(s, "Datei", "Tab schließen")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Inbox shown once Roadmap's tab is closed")
    # Closing a tab leaves the files alone.
    assert s.read("Notizen/Roadmap.md") == "# Roadmap\n\nEntwurf fertig\n"


run_flow(flow)

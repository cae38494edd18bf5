"""The Kanban board through the accessibility bus alone: every button of the board has a name, a
folded lane is a named button, a card is an item with its task's title, and a card's right-click
menu and its submenus are on the bus, so that "Status" → "Erledigt" chosen from the items found
there (with the pointer) ticks the task's line in its note."""

from mirvo_e2e import run_flow


def board(s):
    """The row of lanes: the parent of the lane whose header reads "OFFEN"."""
    header = s.find("label", "OFFEN", within=s.window).get_parent()
    return header.get_parent().get_parent()


def press(acc):
    """Does the accessible's press action, as a screen reader does."""
    names = [acc.get_action_name(i) for i in range(acc.get_n_actions())]
    assert "Press" in names, "no press action in %r" % names
    acc.do_action(names.index("Press"))


def flow(s):
    s.write("Notizen/Projekt.md", "# Projekt\n\n- [ ] Angebot schreiben\n- [x] Entwurf prüfen\n")
    s.launch()
    s.click(s.find("table cell", "Aufgaben", within=s.window))
    lanes = board(s)

    # Hidden until the pointer is over the header, the lane's buttons still carry their names; the
    # folded lanes ("Erledigt", "Abgebrochen" at first) are buttons named after their lane.
    unnamed = [b for b in s.find_all("push button", None, within=lanes, showing=False) if not b.get_name()]
    assert not unnamed, "%d push buttons of the board without a name:\n%s" % (len(unnamed), s.dump(lanes, hidden=True))
    s.find("push button", "Aufgabe anlegen: Offen", within=lanes, showing=False)

    # What a screen reader does: press the folded lane, then the lane's fold button, over the bus.
    press(s.find("push button", "Erledigt", within=lanes))
    s.find("label", "ERLEDIGT", within=lanes)
    press(s.find("push button", "Spalte einklappen", within=lanes, showing=False))
    s.find("push button", "Erledigt", within=lanes)
    s.gone("label", "ERLEDIGT", within=lanes)

    # The card is an item named after its task; its menu opens with a right click on it.
    card = s.find("list item", "Angebot schreiben", within=s.window)
    s.click(card, button=3)
    status = s.find("menu item", "Status")
    s.screenshot("kanban-access-menu")
    s.click(status)
    s.click(s.find("menu item", "Erledigt"))
    after = "# Projekt\n\n- [x] Angebot schreiben\n- [x] Entwurf prüfen\n"
    s.wait_for(lambda: s.read("Notizen/Projekt.md") == after, "the task done on disk")
    s.gone("menu item", "Status")


run_flow(flow)

"""The Kanban board of the task overview: a card dragged with the pointer onto another lane gives
its task that lane's status on disk, as the checkbox of a task line or as the status word in a
task note's front matter, and the card then stands in that lane. A click on a card opens its note
at the task's line."""

from mirvo_e2e import run_flow


def lane(s, title):
    """The lane under the header `title`: (the lane, its list of cards)."""
    header = s.find("label", title, within=s.window).get_parent()
    lane = header.get_parent()
    return lane, s._children(lane)[-1]


def count(s, title):
    header = s.find("label", title, within=s.window).get_parent()
    return [c.get_name() for c in s._children(header) if c.get_role_name() == "label"][-1]


def first_card(s, title):
    # The cards are drawn, not widgets: the first one starts at the top of the lane's card list.
    x, y, w, h = s.extents(lane(s, title)[1])
    return (x + 30, y + 20)


def flow(s):
    s.write("Notizen/Projekt.md", "# Projekt\n\nEinleitung\n\n- [ ] Angebot schreiben\n- [/] Entwurf prüfen\n")
    s.write("Notizen/Aufgaben/Steuer.md",
            "---\ntyp: aufgabe\nstatus: wartet\nangelegt: 2026-11-02\n---\n\n# Steuer\n")
    s.launch()
    # The overview's "Aufgaben" comes before the task-note folder of that name.
    s.click(s.find("table cell", "Aufgaben", within=s.window))
    s.find("push button", "Aufräumen", within=s.window)
    s.screenshot("kanban-before")

    # A click on a card opens its note with the caret on the task's line.
    s.click(first_card(s, "IN ARBEIT"))
    field = s.largest("text")
    s.wait_for(lambda: "Entwurf prüfen" in s.text_of(field), "the card's note in the editor")

    def caret_line():
        text = s.text_of(field)
        return text.split("\n")[text[:field.get_caret_offset()].count("\n")]

    s.wait_for(lambda: caret_line() == "- [/] Entwurf prüfen", "the caret on the card's line")
    s.click(s.find("table cell", "Aufgaben", within=s.window))

    drags = [
        # (lane of the dragged card, lane dropped on, file, its text afterwards)
        ("OFFEN", "IN ARBEIT", "Notizen/Projekt.md",
         "# Projekt\n\nEinleitung\n\n- [/] Angebot schreiben\n- [/] Entwurf prüfen\n"),
        ("DELEGIERT / WARTET", "OFFEN", "Notizen/Aufgaben/Steuer.md",
         "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-11-02\n---\n\n# Steuer\n"),
    ]
    for source, target, path, after in drags:
        moved = count(s, target)
        s.drag(first_card(s, source), lane(s, target)[0])
        try:
            s.wait_for(lambda: s.read(path) == after, "%s after the drag from %s to %s" % (path, source, target))
        except AssertionError as e:
            raise AssertionError("%s\nwanted:\n%s\nfound:\n%s" % (e, after, s.read(path)))
        s.wait_for(lambda: int(count(s, target)) == int(moved) + 1, "the card in the lane %s" % target)
    assert count(s, "DELEGIERT / WARTET") == "0"
    s.screenshot("kanban-after")


run_flow(flow)

"""The Kanban board by keyboard: Tab reaches a lane's header buttons, which show while the focus
is in their lane though the pointer is elsewhere, and Space on "Aufgabe anlegen: Offen" opens the
new-task sheet."""

from mirvo_e2e import run_flow


def focused(s, acc):
    return "focused" in s.states(acc)


def flow(s):
    s.write("Notizen/Projekt.md", "# Projekt\n\n- [ ] Angebot schreiben\n")
    s.launch()
    s.click(s.find("table cell", "Aufgaben", within=s.window))
    add = s.find("push button", "Aufgabe anlegen: Offen", within=s.window, showing=False)
    # The pointer rests on the sidebar, away from the board.
    s.move_to(20, s.extents(s.window)[1] + s.extents(s.window)[3] - 20)
    for _ in range(60):
        if focused(s, add):
            break
        s.key("Tab")
    s.wait_for(lambda: focused(s, add), "Tab on the lane's add button")
    s.screenshot("kanban-keys-focus")
    s.key("space")
    s.find("dialog", "Neue Aufgabe")
    s.key("Escape")
    s.gone("dialog", "Neue Aufgabe")


run_flow(flow)

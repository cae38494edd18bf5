"""The new-task sheet shows every chip row whole: its chips wrap to a second row, and when a
chip widens (the note option turned on) the sheet grows with the rows instead of cutting them."""

import os

from mirvo_e2e import below, inside, new_window, run_flow
from mirvo_e2e import window_geometry as geometry
from mirvo_e2e import window_ids as windows


def rows_whole(s, sheet):
    note = s.find("push button", lambda n: n in ("+ Notiz", "Mit Notiz"), within=sheet)
    chips = note.get_parent()
    for chip in s.find_all("push button", within=chips):
        assert inside(s, chip, chips), "the chip %r %s is cut off its rows %s" % (
            chip.get_name(), s.extents(chip), s.extents(chips))
    assert inside(s, chips, sheet), "the chip rows %s are cut off the sheet %s" % (s.extents(chips), s.extents(sheet))
    assert below(s, chips, s.find("push button", "Erstellen", within=sheet))
    return note


def open_popover(s, chip, what):
    before = windows(s)
    s.click(chip)
    popover = new_window(s, before, what)
    return popover, geometry(s, popover)


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n")
    s.launch()
    s.click(s.find("push button", "Neue Aufgabe", within=s.window))
    sheet = s.find("dialog", "Neue Aufgabe")
    s.type_text("Angebot schreiben")
    rows_whole(s, sheet)

    # A date and a time: the chips widen and the repeat chip joins them.
    popover, (x, y, w, h) = open_popover(s, s.find("push button", "+ Datum", within=sheet), "the date popover")
    s.click_at(x + 16 + 20, y + 16 + 8)  # its first quick day, today
    s.wait_for(lambda: popover not in windows(s), "the date popover closed")
    popover, (x, y, w, h) = open_popover(s, s.find("push button", "+ Uhrzeit", within=sheet), "the time popover")
    s.click_at(x + w - 12 - 20, y + h - 12 - 8)  # its Apply, in the bottom-right corner
    s.find("push button", "+ Wiederholen", within=sheet)
    s.screenshot("new-task-chip-rows")
    rows_whole(s, sheet)
    s.click(s.find("push button", "Erstellen", within=sheet))
    s.wait_for(lambda: "Angebot schreiben" in s.read("Notizen/Inbox.md") + "".join(
        open(os.path.join(d, f), encoding="utf-8").read() for d, _, fs in os.walk(s.vault) for f in fs if f.endswith(".md")),
        "the task written")


run_flow(flow)

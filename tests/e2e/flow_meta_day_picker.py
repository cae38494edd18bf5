"""The task meta editor's date popover stays within the panel it belongs to, and a day picked in
its month grid is the answer: the popover closes, so the panel's "Übernehmen" can be clicked at
once and writes the day."""

import datetime

import mirvo_e2e
from mirvo_e2e import new_window, run_flow
from mirvo_e2e import window_geometry as geometry
from mirvo_e2e import window_ids as windows

CELL_W, CELL_H, CELL_GAP, PADDING = 28, 22, 2, 16  # the day grid's cells, the popover's padding


def flow(s):
    day = datetime.date.today() + datetime.timedelta(days=4)
    s.write("Notizen/Plan.md", "# Plan\n\n- [ ] Angebot schreiben >%s !hoch\n" % day.isoformat())
    s.launch(s.path("Notizen/Plan.md"))
    field = s.largest("text")
    s.wait_for(lambda: day.isoformat() in s.text_of(field), "the task line in the editor")
    at = s.text_of(field).index(">" + day.isoformat())
    box = field.get_text_iface().get_character_extents(at + 3, mirvo_e2e.Atspi.CoordType.SCREEN)
    s.click_at(box.x + box.width // 2, box.y + box.height // 2)
    apply = s.find("push button", "Übernehmen")
    time_chip = s.find("push button", "+ Uhrzeit")
    chips = time_chip.get_parent()
    cx, cy, cw, ch = s.extents(chips)

    before = windows(s)
    s.click(s.find_all("push button", within=chips)[0])  # the date chip, the row's first
    popover = new_window(s, before, "the date popover")
    x, y, w, h = geometry(s, popover)
    s.screenshot("meta-day-picker-open")
    assert x + w <= cx + cw, "the date popover (%d..%d) reaches past the panel's chip row (%d..%d)" % (
        x, x + w, cx, cx + cw)

    # The grid's fifth week, third day: weeks start on Monday in the German interface.
    first = day.replace(day=1)
    start = first - datetime.timedelta(days=first.weekday())
    picked = start + datetime.timedelta(days=4 * 7 + 2)
    grid_top = y + h - PADDING - (6 * CELL_H + 5 * CELL_GAP)
    s.click_at(x + PADDING + 2 * (CELL_W + CELL_GAP) + CELL_W // 2, grid_top + 4 * (CELL_H + CELL_GAP) + CELL_H // 2)
    s.wait_for(lambda: popover not in windows(s), "the date popover closed after the pick")
    s.screenshot("meta-day-picker-picked")
    s.click(apply)
    s.wait_for(lambda: ">%s" % picked.isoformat() in s.read("Notizen/Plan.md"), "the picked day written")


run_flow(flow)

"""The task meta editor grows with its chips: a task with a long priority label gets a time, the
time chip widens and the priority chip wraps to a second row, which the panel makes room for
instead of hiding it under the preview; Apply then writes the time."""

import datetime
import re

import mirvo_e2e
from mirvo_e2e import below, inside, new_window, run_flow
from mirvo_e2e import window_geometry as geometry
from mirvo_e2e import window_ids as windows


def open_meta_editor(s, marker):
    """Clicks the chip of the task tail that starts with `marker` in the open note."""
    field = s.largest("text")
    s.wait_for(lambda: marker in s.text_of(field), "the task line in the editor")
    at = s.text_of(field).index(marker)
    box = field.get_text_iface().get_character_extents(at + 3, mirvo_e2e.Atspi.CoordType.SCREEN)
    s.click_at(box.x + box.width // 2, box.y + box.height // 2)
    return s.find("push button", "Übernehmen")


def flow(s):
    # A day that the date chip names with its weekday and date, the chip's widest form.
    day = (datetime.date.today() + datetime.timedelta(days=4)).isoformat()
    s.write("Notizen/Plan.md", "# Plan\n\n- [ ] Angebot schreiben >%s !höchste\n" % day)
    s.launch(s.path("Notizen/Plan.md"))
    open_meta_editor(s, ">" + day)
    assert s.extents(s.find("push button", "Höchste"))[1] == s.extents(s.find("push button", "+ Uhrzeit"))[1]
    before = windows(s)
    s.click(s.find("push button", "+ Uhrzeit"))
    x, y, w, h = geometry(s, new_window(s, before, "the time popover"))
    # Its Apply button sits in the bottom-right corner, inside 12 pixels of padding.
    s.click_at(x + w - 12 - 20, y + h - 12 - 8)
    time_chip = s.find("push button", lambda n: n.startswith("09:00 · 60"))
    priority = s.find("push button", "Höchste")
    s.wait_for(lambda: s.extents(priority)[1] > s.extents(time_chip)[1], "the priority chip on a second row")
    s.screenshot("meta-chip-wrap")
    chips = priority.get_parent()
    preview = s.find("label", re.compile(r"^!höchst")).get_parent()
    assert inside(s, priority, chips), "the priority chip %s is cut off its row %s" % (
        s.extents(priority), s.extents(chips))
    assert below(s, chips, preview), "the chips %s run into the preview %s" % (s.extents(chips), s.extents(preview))
    apply = s.find("push button", "Übernehmen")
    assert below(s, preview, apply)
    s.click(apply)
    s.wait_for(lambda: "!höchste >%s 09:00-10:00" % day in s.read("Notizen/Plan.md"), "the time written")


run_flow(flow)

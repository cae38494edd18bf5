"""The meta editor opened from a task's date chip in the note: "Ohne Datum" takes the day and the
times off the task's line on disk and leaves the rest of the note as it was."""

import mirvo_e2e
from mirvo_e2e import plan_day, popup, run_flow


def flow(s):
    day = plan_day(s)
    s.write("Notizen/Inbox.md",
            "# Inbox\n\n- [ ] Bericht schreiben >%s 14:00-15:00\n- [ ] Milch kaufen\n" % day.isoformat())
    s.launch(s.path("Notizen/Inbox.md"))
    # The timed task has no block yet: the window asks once whether to write such tasks into the
    # calendar; not here.
    s.click(s.find("push button", "Aufgaben nicht automatisch eintragen"))
    s.gone("push button", "Aufgaben nicht automatisch eintragen")

    field = s.largest("text")
    text = s.wait_for(lambda: ">" in s.text_of(field) and s.text_of(field), "the task line in the editor")
    # The chip is drawn over the line's date: a click on its first characters opens the editor.
    # (The bindings are loaded once the buses run: mirvo_e2e.Atspi, not imported by name.)
    e = field.get_text_iface().get_character_extents(text.index(">") + 3, mirvo_e2e.Atspi.CoordType.SCREEN)
    s.click_at(e.x + 2, e.y + e.height // 2)
    popup(s)
    s.screenshot("plan-meta")
    s.click(s.find("push button", "Ohne Datum"))
    s.wait_for(lambda: s.read("Notizen/Inbox.md") == "# Inbox\n\n- [ ] Bericht schreiben\n- [ ] Milch kaufen\n",
               "the task line without its day and times")


run_flow(flow)

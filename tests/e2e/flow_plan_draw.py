"""A new time drawn with the pointer on the day timeline's empty hours opens the new-task sheet for
that time; the task created there is a line with its day and times in a note, and its block in the
calendar folder covers the drawn time."""

import glob
import os

from mirvo_e2e import block, khal_day, plan_day, run_flow, timeline_next_day, write_event


def task_lines(s, title):
    found = []
    for path in glob.glob(os.path.join(s.vault, "**", "*.md"), recursive=True):
        with open(path, encoding="utf-8") as f:
            found += [line for line in f.read().splitlines() if title in line]
    return found


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen-1", "Treffen", day, "10:00", "11:00")
    s.write("Notizen/Inbox.md", "# Inbox\n")
    s.launch()
    timeline_next_day(s)
    # The 10:00 block is the ruler: its height is the timeline's hour. From 14:00 to 15:30.
    x, y, w, hour = s.extents(block(s, "Treffen"))
    s.drag((x + w // 2, y + 4 * hour + 2), (x + w // 2, y + 5 * hour + hour // 2 + 2))
    sheet = s.find("dialog", "Neue Aufgabe")
    s.screenshot("plan-draw-sheet")
    title = s.find("text", "Titel", within=sheet)
    s.wait_for(lambda: "focused" in s.states(title), "the title field focused")
    s.type_text("Angebot schreiben")
    s.click(s.find("push button", "Erstellen", within=sheet))
    s.gone("dialog", "Neue Aufgabe")

    line = s.wait_for(lambda: task_lines(s, "Angebot schreiben"), "the task's line in a note")
    assert line[0].startswith("- [ ] Angebot schreiben >%s 14:00-15:30" % day.isoformat()), line
    s.wait_for(lambda: "14:00-15:30 Angebot schreiben" in khal_day(s, day), "the drawn time's block in the calendar")
    block(s, "Angebot schreiben")
    s.screenshot("plan-draw")


run_flow(flow)

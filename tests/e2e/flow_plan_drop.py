"""A task without a time dragged from the task list onto the day timeline: its line in the note
gets the day and the time where it was dropped and is under way, and its block of the default
length is in the calendar folder."""

import re

from mirvo_e2e import block, khal_day, plan_day, run_flow, timeline_next_day, write_event


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen-1", "Treffen", day, "10:00", "11:00")
    s.write("Notizen/Inbox.md", "# Inbox\n- [ ] Milch kaufen\n")
    s.launch()
    s.click(s.find("push button", "Eingang", within=s.window))
    timeline_next_day(s)
    x, y, w, hour = s.extents(block(s, "Treffen"))
    # The list's rows are drawn, not widgets: the task is the first row, under the heading
    # "EINGANG", at the top of the list beside its scroll bar.
    lists = [a for a in s.find_all("scroll bar", None, within=s.window) if s.extents(a)[1] < y - hour]
    if not lists:
        raise AssertionError("the task list is not on the screen")
    lx, ly, lw, lh = s.extents(lists[0])
    s.screenshot("plan-drop-before")
    # Dropped at 16:00: six hours below the ruler block's top.
    s.drag((lx - 200, ly + 53), (x + w // 2, y + 6 * hour + 4), steps=16)

    def line():
        text = s.read("Notizen/Inbox.md")
        return "Milch kaufen >%s 16:00" % day.isoformat() in text and text

    text = s.wait_for(line, "the dropped task's day and time in its line")
    # A blocked open task is under way; the block's identifier is kept in the line.
    assert re.search(r"^- \[/\] Milch kaufen >%s 16:00-17:00 <!-- evt:[^ ]+ -->$" % day.isoformat(), text, re.M), text
    s.wait_for(lambda: "16:00-17:00 Milch kaufen" in khal_day(s, day), "the dropped task's block in the calendar")
    s.screenshot("plan-drop")


run_flow(flow)

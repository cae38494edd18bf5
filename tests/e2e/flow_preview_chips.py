"""The chips of a task block's preview open popovers of their own, pop-ups over the preview's
pop-up: a length picked in the time popover is the block's length in the calendar folder and on
the task line, and a priority picked from the priority list is the line's new priority."""

from mirvo_e2e import block, khal_day, plan_day, popup, run_flow, timeline_next_day, write_event


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen", "Treffen", day, "10:00", "11:00")
    s.write("Notizen/Plan.md", "- [ ] Treffen >%s 10:00-11:00 !hoch <!-- evt:treffen -->\n" % day.isoformat())
    s.launch()
    timeline_next_day(s)

    s.click(block(s, "Treffen"))
    popup(s)
    s.click(s.find("push button", "10:00–11:00"))
    s.click(s.find("push button", "90"))
    s.screenshot("preview-time-popover")
    s.click(s.find("push button", "Übernehmen"))
    s.wait_for(lambda: khal_day(s, day) == ["10:00-11:30 Treffen"], "the longer block in the calendar folder")
    line = "- [ ] Treffen !%s >" + day.isoformat() + " 10:00-11:30 <!-- evt:treffen -->\n"
    s.wait_for(lambda: s.read("Notizen/Plan.md") == line % "hoch", "the longer time on the task line")

    s.click(s.find("push button", "Hoch"))
    s.screenshot("preview-priority-list")
    s.click(s.find(None, "Niedrig"))
    s.wait_for(lambda: s.read("Notizen/Plan.md") == line % "niedrig", "the new priority on the task line")


run_flow(flow)

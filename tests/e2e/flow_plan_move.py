"""A block on the day timeline dragged an hour down with the pointer: the event in the calendar
folder starts and ends an hour later, as khal reads it, and keeps its length."""

from mirvo_e2e import block, khal_day, plan_day, run_flow, timeline_next_day, write_event


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen-1", "Treffen", day, "10:00", "11:00")
    write_event(s, "mittag-1", "Mittag", day, "12:00", "13:00")
    s.launch()
    timeline_next_day(s)
    treffen = block(s, "Treffen")
    x, y, w, h = s.extents(treffen)
    # The block is an hour high: its height is the timeline's hour.
    s.drag((x + w // 2, y + h // 2), (x + w // 2, y + h // 2 + h))
    s.wait_for(lambda: khal_day(s, day) == ["11:00-12:00 Treffen", "12:00-13:00 Mittag"],
               "Treffen an hour later in the calendar folder")
    s.screenshot("plan-move")


run_flow(flow)

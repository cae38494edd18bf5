"""A block's lower edge dragged down on the day timeline: the event ends later in the calendar
folder and starts as before; a drag of the block's body afterwards moves the longer block whole."""

from mirvo_e2e import block, khal_day, plan_day, run_flow, timeline_next_day, write_event


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen-1", "Treffen", day, "10:00", "11:00")
    s.launch()
    timeline_next_day(s)
    x, y, w, hour = s.extents(block(s, "Treffen"))
    # The handle is the block's lowest few pixels; half an hour more.
    s.drag((x + w // 2, y + hour - 3), (x + w // 2, y + hour - 3 + hour // 2))
    s.wait_for(lambda: khal_day(s, day) == ["10:00-11:30 Treffen"], "Treffen ending half an hour later")

    def longer():
        e = s.extents(block(s, "Treffen"))
        return e[3] > hour + hour // 3 and e

    x, y, w, h = s.wait_for(longer, "the block drawn longer")
    s.drag((x + w // 2, y + h // 3), (x + w // 2, y + h // 3 + hour))
    s.wait_for(lambda: khal_day(s, day) == ["11:00-12:30 Treffen"], "the longer Treffen moved whole")
    s.screenshot("plan-resize")


run_flow(flow)

"""A block clicked on the day timeline opens its preview, which edits the event in place: a new
title typed into it is the event's title in the calendar folder, at the same time."""

from mirvo_e2e import block, khal_day, plan_day, popup, run_flow, timeline_next_day, write_event


def flow(s):
    day = plan_day(s)
    write_event(s, "treffen-1", "Treffen", day, "10:00", "11:00")
    s.launch()
    timeline_next_day(s)
    s.click(block(s, "Treffen"))
    # The preview's first field, the title, is reached with Tab as from the keyboard.
    popup(s)
    s.screenshot("plan-preview")
    s.key("Tab")
    s.key("ctrl+a")
    s.type_text("Planung")
    s.key("Return")
    s.wait_for(lambda: khal_day(s, day) == ["10:00-11:00 Planung"], "the new title in the calendar folder")
    s.key("Escape")
    block(s, "Planung")


run_flow(flow)

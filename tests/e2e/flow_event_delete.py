"""Blocks are deleted and unscheduled from their preview: a click on a block opens its preview, a
click on "Löschen" or "Ausplanen" there asks, and the answer acts on the calendar folder (read
back through khal) and on the task line, although the question closed the preview's pop-up."""

import datetime

from mirvo_e2e import block, khal_day, plan_day, popup, run_flow, timeline_next_day, write_event


def weekly(s, uid, title, day, start, end):
    """A series of three weekly events from `day`."""
    write_event(s, uid, title, day, start, end)
    path = "calendars/Lokal/mirvo/%s.ics" % uid
    s.write(path, s.read(path).replace("SUMMARY:", "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:"))


def answer(s, title, action, reply):
    """Opens the block's preview, presses `action` in it and `reply` in the question."""
    s.click(block(s, title))
    popup(s)
    s.click(s.find("push button", action))
    question = s.find("alert", None)
    s.screenshot("event-delete-" + title.lower())
    s.click(s.find("push button", reply, within=question))
    s.gone("alert", None)


def flow(s):
    day = plan_day(s)
    week = datetime.timedelta(days=7)
    write_event(s, "einzeln", "Einzeln", day, "09:00", "09:30")
    weekly(s, "serie", "Serie", day, "10:00", "10:30")
    weekly(s, "reihe", "Reihe", day, "11:00", "11:30")
    write_event(s, "fokus", "Fokus", day, "12:00", "12:30")
    s.write("Notizen/Plan.md", "- [ ] Fokus >%s 12:00-12:30 <!-- evt:fokus -->\n" % day.isoformat())
    s.launch()
    timeline_next_day(s)
    block(s, "Fokus")

    answer(s, "Einzeln", "Löschen", "Löschen")
    s.wait_for(lambda: "09:00-09:30 Einzeln" not in khal_day(s, day), "the single event deleted")

    answer(s, "Serie", "Löschen", "Nur dieser Termin")
    s.wait_for(lambda: "10:00-10:30 Serie" not in khal_day(s, day), "the occurrence deleted")
    assert "10:00-10:30 Serie" in khal_day(s, day + week), "the next occurrence stays"

    answer(s, "Reihe", "Löschen", "Alle künftigen Termine")
    s.wait_for(lambda: "11:00-11:30 Reihe" not in khal_day(s, day + week), "the later occurrences deleted")
    assert "11:00-11:30 Reihe" not in khal_day(s, day), "this occurrence deleted too"

    answer(s, "Fokus", "Ausplanen", "Aus dem Kalender entfernen")
    s.wait_for(lambda: s.read("Notizen/Plan.md") == "- [ ] Fokus >%s\n" % day.isoformat(),
               "the task line without its time")
    s.wait_for(lambda: khal_day(s, day) == [], "the task's block gone from the calendar")


run_flow(flow)

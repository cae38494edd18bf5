"""Planning mode's week with two overlapping task blocks on its last day: each block, about 63
pixels wide, shows its title cut with "…" below its buttons, and a block's preview, near the
screen's right edge, opens to the block's left instead of over it."""

import datetime

from mirvo_e2e import new_window, run_flow
from mirvo_e2e import window_geometry as geometry
from mirvo_e2e import window_ids as windows


def ics(uid, title, day, start, end):
    d = day.strftime("%Y%m%d")
    return (
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//mirvo e2e//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n"
        "DTSTAMP:20260101T000000Z\r\nDTSTART:%sT%s00\r\nDTEND:%sT%s00\r\nSUMMARY:%s\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n" % (uid, d, start, d, end, title)
    )


def flow(s):
    today = datetime.date.today()
    sunday = today + datetime.timedelta(days=6 - today.weekday())
    day = sunday.isoformat()
    s.write("calendars/Lokal/mirvo/displayname", "Mirvo\n")
    s.write("calendars/Lokal/mirvo/a.ics", ics("uid-a", "Angebot schreiben", sunday, "1000", "1100"))
    s.write("calendars/Lokal/mirvo/b.ics", ics("uid-b", "Kunden anrufen", sunday, "1030", "1130"))
    s.write("Notizen/Plan.md", "# Plan\n\n- [ ] Angebot schreiben >%s 10:00-11:00 <!-- evt:uid-a -->\n"
            "- [ ] Kunden anrufen >%s 10:30-11:30 <!-- evt:uid-b -->\n" % (day, day))
    s.launch()
    s.click(s.find("check box", "Planung", within=s.window))
    header = s.find("push button", "So. %d." % sunday.day, within=s.window)
    hx, hy, hw, hh = s.extents(header)

    def blocks():
        titled = s.find_all(None, lambda n: n in ("Angebot schreiben", "Kunden anrufen"), within=s.window)
        found = [b for b in titled
                 if hx <= s.extents(b)[0] < hx + hw and 40 <= s.extents(b)[3] <= 48 and s.extents(b)[2] < hw / 2]
        return sorted(found, key=lambda b: s.extents(b)[0]) if len(found) == 2 else None

    first = s.wait_for(blocks, "the two blocks side by side in Sunday's column")[-1]
    bx, by, bw, bh = s.extents(first)
    s.screenshot("week-narrow-blocks")

    before = windows(s)
    s.click_at(bx + bw // 2, by + bh - 14)  # below the buttons and the title, above the handle
    preview = new_window(s, before, "the event preview")
    x, y, w, h = geometry(s, preview)
    s.screenshot("week-preview-right-edge")
    assert x + w <= bx, "the preview (%d..%d) covers its block (%d..%d)" % (x, x + w, bx, bx + bw)


run_flow(flow)

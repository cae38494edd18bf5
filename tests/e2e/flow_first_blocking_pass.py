"""The first start in a vault of thousands of tasks, twelve of them timed on the next day: the window
asks before it writes them. Agreed to, every one of the twelve gets its block in the calendar
folder, where khal reads it, and its marker in its line, while the window goes on answering: a note
opened from the sidebar meanwhile shows in the editor."""

import re

from mirvo_e2e import khal_day, plan_day, run_flow

TIMED = 12


def flow(s):
    day = plan_day(s)
    for n in range(5):
        s.write("Notizen/Liste %d.md" % n,
                "# Liste %d\n" % n + "".join("- [ ] Aufgabe %d-%d\n" % (n, i) for i in range(1000)))
    s.write("Notizen/Plan.md", "# Plan\n" + "".join(
        "- [ ] Termin %d >%s %02d:00-%02d:30\n" % (i, day.isoformat(), 8 + i, 8 + i) for i in range(TIMED)))
    s.launch()
    question = s.find("alert", "Aufgaben aus deinen Notizen in den Kalender eintragen?", timeout=90)
    assert s.find_all("label", lambda n: n.startswith("%d Aufgaben in deinen Notizen" % TIMED), within=question)
    s.click(s.find("push button", "Eintragen", within=question))

    s.open_from_sidebar("Liste 3.md", folder="Notizen")
    s.wait_for(lambda: "Aufgabe 3-999" in s.text_of(s.largest("text")), "the opened note in the editor")

    def linked():
        text = s.read("Notizen/Plan.md")
        return len(re.findall(r"^- \[ \] Termin \d+ >\S+ \d\d:00-\d\d:30 <!-- evt:[^ ]+ -->$", text, re.M)) == TIMED

    s.wait_for(linked, "every timed task's line with its block's marker", timeout=120)
    blocks = s.wait_for(lambda: len(khal_day(s, day)) == TIMED and khal_day(s, day), "the twelve blocks in khal")
    for i in range(TIMED):
        assert "%02d:00-%02d:30 Termin %d" % (8 + i, 8 + i, i) in blocks, blocks
    assert "<!-- evt:" not in s.read("Notizen/Liste 0.md")
    s.screenshot("first-blocking-pass")


run_flow(flow)

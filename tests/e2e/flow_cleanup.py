"""The clean-up of the task overview: the long-overdue tasks of a note are shown oldest first, each
decided with its key or its button (z takes the last decision back); nothing is written until
"Übernehmen", which then marks the done and the cancelled ones in the note, removes the deleted
line and leaves the kept task and the task that is not overdue as they were."""

import datetime
import zoneinfo

from mirvo_e2e import run_flow

TZ = "Europe/Berlin"


def day(offset):
    today = datetime.datetime.now(zoneinfo.ZoneInfo(TZ)).date()
    return (today + datetime.timedelta(days=offset)).isoformat()


def flow(s):
    # Oldest first: Steuer (200 days overdue), Regal (150), Keller (100), Fenster (60).
    lines = {
        "keller": "- [ ] Keller räumen >%s" % day(-100),
        "steuer": "- [ ] Steuerbescheid prüfen >%s" % day(-200),
        "morgen": "- [ ] Zahnarzt anrufen >%s" % day(1),
        "fenster": "- [ ] Fenster putzen >%s" % day(-60),
        "regal": "- [ ] Regal aufbauen >%s" % day(-150),
    }
    order = ("keller", "steuer", "morgen", "fenster", "regal")
    note = "Notizen/Haushalt.md"
    before = "# Haushalt\n\n" + "\n".join(lines[k] for k in order) + "\n"
    s.write(note, before)
    s.launch()
    # The overview's "Aufgaben" comes before any folder of that name.
    s.click(s.find("table cell", "Aufgaben", within=s.window))
    s.click(s.find("push button", "Aufräumen", within=s.window))
    sheet = s.find("dialog", "Aufgaben aufräumen")
    s.find("label", "4 Aufgaben zu sichten – von 5 offenen.", within=sheet)
    s.click(s.find("push button", "Los geht's", within=sheet))

    def card(title):
        s.find("label", title, within=sheet)

    card("Steuerbescheid prüfen")
    s.key("e")  # done
    card("Regal aufbauen")
    s.key("a")  # cancelled, then taken back with z
    s.find("label", "1 abgebrochen · 1 erledigt", within=sheet)
    s.key("z")
    card("Regal aufbauen")
    s.find("label", "1 erledigt", within=sheet)
    s.click(s.find("push button", "Löschen", within=sheet))
    card("Keller räumen")
    s.key("a")  # cancelled
    card("Fenster putzen")
    s.screenshot("cleanup-last-card")
    s.key("b")  # keep
    s.find("label", "Das wird geändert", within=sheet)
    assert s.read(note) == before, "the clean-up wrote before it was applied:\n" + s.read(note)

    s.click(s.find("push button", "Übernehmen", within=sheet))
    s.find("label", "Fertig", within=sheet)
    expected = before.replace(lines["steuer"], lines["steuer"].replace("[ ]", "[x]"))
    expected = expected.replace(lines["keller"], lines["keller"].replace("[ ]", "[-]"))
    expected = expected.replace(lines["regal"] + "\n", "")
    s.wait_for(lambda: s.read(note) == expected, "the decisions in the note")
    s.screenshot("cleanup-finished")
    s.click(s.find("push button", "Schließen", within=sheet))
    s.gone("dialog", "Aufgaben aufräumen")


run_flow(flow, tz=TZ)

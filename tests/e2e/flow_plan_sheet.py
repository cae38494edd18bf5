"""The new-task sheet from the planning panel's "Neue Aufgabe": the title typed and "Erstellen"
pressed make an open task line in today's daily note; "Abbrechen" makes none."""

import glob
import os

from mirvo_e2e import plan_day, run_flow


def lines_with(s, title):
    found = []
    for path in glob.glob(os.path.join(s.vault, "**", "*.md"), recursive=True):
        with open(path, encoding="utf-8") as f:
            found += [(os.path.relpath(path, s.vault), line) for line in f.read().splitlines() if title in line]
    return found


def open_sheet(s):
    s.click(s.find("push button", "Neue Aufgabe", within=s.window))
    sheet = s.find("dialog", "Neue Aufgabe")
    title = s.find("text", "Titel", within=sheet)
    s.wait_for(lambda: "focused" in s.states(title), "the title field focused")
    return sheet


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n")
    s.launch()

    sheet = open_sheet(s)
    s.type_text("Nicht anlegen")
    s.click(s.find("push button", "Abbrechen", within=sheet))
    s.gone("dialog", "Neue Aufgabe")

    sheet = open_sheet(s)
    print(s.dump(sheet))
    s.type_text("Steuererklärung abgeben")
    s.screenshot("plan-sheet")
    s.click(s.find("push button", "Erstellen", within=sheet))
    s.gone("dialog", "Neue Aufgabe")
    found = s.wait_for(lambda: lines_with(s, "Steuererklärung"), "the task's line in a note")
    today = plan_day(s, 0).isoformat()
    assert len(found) == 1 and found[0][1] == "- [ ] Steuererklärung abgeben", found
    assert today in found[0][0], found
    assert not lines_with(s, "Nicht anlegen"), lines_with(s, "Nicht anlegen")


run_flow(flow)

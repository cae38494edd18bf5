"""The first start: no configuration yet, the sidebar offers to start with an example. Pressed, it
makes the example vault, saves it as the vault in the configuration and opens its welcome note;
choosing the calendar for time blocks and agreeing to the question that follows puts the example's
timed task into the calendar folder, where khal reads it."""

import json
import os

from mirvo_e2e import run_flow


def flow(s):
    s.launch(config=False)
    s.click(s.find("push button", "Mit einem Beispiel starten", within=s.window))

    def vault():
        path = json.loads(s.read("conf/config.json") or "{}").get("vaultPath")
        return path if path and os.path.isfile(os.path.join(path, "Welcome to Mirvo.md")) else None

    example = s.wait_for(vault, "the example vault saved as the vault")
    s.wait_for(lambda: "Welcome to Mirvo" in s.text_of(s.largest("text")), "the welcome note in the editor")
    s.find("table cell", "Welcome to Mirvo.md", within=s.window)
    s.screenshot("onboarding-example")

    s.click(s.find("push button", "Übernehmen", within=s.window))
    # The example's tasks are already in its notes: the app asks before it writes them.
    question = s.find("alert", "Aufgaben aus deinen Notizen in den Kalender eintragen?")
    assert s.find_all("label", lambda n: n.startswith("1 Aufgabe in deinen Notizen"), within=question)
    s.click(s.find("push button", "Eintragen", within=question))
    s.wait_for(lambda: "Have a coffee and read this note" in s.khal("list", "today", "2d"),
               "the example's timed task in the calendar")
    assert "Have a coffee" in open(os.path.join(example, "Welcome to Mirvo.md"), encoding="utf-8").read()


run_flow(flow)

"""The settings window applies a change only with "Speichern": a switch turned and cancelled
leaves the configuration file as it was, the same switch turned and saved is in the file."""

import json

from mirvo_e2e import run_flow


def open_settings(s):
    s.menu("Mirvo", "Einstellungen …")
    return s.find("dialog", "Einstellungen")


def flow(s):
    s.launch()
    config = "conf/config.json"
    before = s.read(config)

    window = open_settings(s)
    shared = s.find("check box", "Als geteilt behandeln", within=window)
    s.click(shared)
    s.wait_for(lambda: "checked" in s.states(shared), "the switch turned on")
    s.click(s.find("push button", "Abbrechen", within=window))
    s.gone("dialog", "Einstellungen")
    assert s.read(config) == before, "cancelled settings changed the file:\n" + s.read(config)

    window = open_settings(s)
    shared = s.find("check box", "Als geteilt behandeln", within=window)
    assert "checked" not in s.states(shared), "the cancelled change shows again"
    s.click(shared)
    s.wait_for(lambda: "checked" in s.states(shared), "the switch turned on")
    s.click(s.find("push button", "Speichern", within=window))
    s.gone("dialog", "Einstellungen")

    def saved_shared():
        vaults = json.loads(s.read(config) or "{}").get("vaults") or []
        return [v.get("manualShared") for v in vaults if v.get("path") == s.vault] == [True]

    s.wait_for(saved_shared, "the vault saved as shared in the file")


run_flow(flow)

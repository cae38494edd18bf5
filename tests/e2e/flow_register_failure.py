"""A failed registration in the settings' "KI-Anbindung" pane is told in the settings window
where the person clicked, not only on the main window's status line: Claude Desktop's file holds
no JSON object, "Eintragen…" and "Eintragen" in the question leave it as it is and say why below
the Claude Desktop row."""

import re

from mirvo_e2e import run_flow


def flow(s):
    claude = ".config/Claude/claude_desktop_config.json"
    s.write(claude, "[]")
    s.launch()
    s.menu("Mirvo", "Einstellungen …")
    settings = s.find("dialog", "Einstellungen")
    s.click(s.find("list item", "KI-Anbindung", within=settings))
    s.click(s.find("push button", "Eintragen…", within=settings))
    s.click(s.find("push button", "Eintragen"))
    told = s.find("label", re.compile("^Eintragen fehlgeschlagen: "), within=settings)
    assert "JSON" in told.get_name(), told.get_name()
    s.screenshot("register-failure")
    assert s.read(claude) == "[]", s.read(claude)


run_flow(flow)

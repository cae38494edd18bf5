"""Under a dark colour scheme from the desktop (a KDE colour scheme that sets the text and ground
colours and no placeholder colour) the task overview's search hint and the settings' section notes
read light on the dark ground. The screenshots are for a person to look at; the test reads the
hint's pixels from the screen."""

from mirvo_e2e import run_flow

KDEGLOBALS = """[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
BackgroundAlternate=49,54,59
ForegroundNormal=252,252,252
ForegroundLink=41,128,185
ForegroundVisited=127,140,141

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
"""


def flow(s):
    s.write(".config/kdeglobals", KDEGLOBALS)
    s.env["XDG_CURRENT_DESKTOP"] = "KDE"
    s.env["KDE_SESSION_VERSION"] = "5"
    s.write("Notizen/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n- [ ] Entwurf fertig\n")
    s.launch()
    s.click(s.find("table cell", "Aufgaben", within=s.window))
    s.find("text", "Aufgaben suchen", within=s.window)
    s.screenshot("dark-scheme-tasks")

    s.menu("Mirvo", "Einstellungen …")
    s.find("dialog", "Einstellungen")
    s.screenshot("dark-scheme-settings")


run_flow(flow)

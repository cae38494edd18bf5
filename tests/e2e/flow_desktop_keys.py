"""Keys a person on a Linux desktop with a German keyboard expects: Alt+D opens the "Datei" menu,
F10 opens the menu bar's first menu, Ctrl+Bild↓ and Ctrl+Bild↑ switch between the note tabs, and
"Mirvo ausblenden" hides the window in a way that starting Mirvo again brings it back."""

import subprocess

from mirvo_e2e import run_flow


def shown_text(s):
    return s.text_of(s.largest("text"))


def mapped_windows(s):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mirvo$"], env=s.env,
                         capture_output=True, text=True).stdout
    return out.split()


def flow(s):
    s.write("Notizen/Inbox.md", "# Inbox\n\nMilch kaufen\n")
    s.write("Notizen/Roadmap.md", "# Roadmap\n\nEntwurf fertig\n")
    s.launch()
    s.open_from_sidebar("Inbox.md")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Inbox in the editor")
    s.open_from_sidebar("Roadmap.md")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "Roadmap in the editor")
    s.click(s.largest("text"))

    s.key("alt+d")
    s.find("menu item", "Neue Notiz …")
    s.screenshot("desktop-keys-alt-d")
    s.key("Escape")
    s.gone("menu item", "Neue Notiz …")

    s.key("F10")
    s.find("menu item", "Einstellungen …")
    s.key("Escape")
    s.gone("menu item", "Einstellungen …")

    s.click(s.largest("text"))
    s.key("ctrl+Prior")
    s.wait_for(lambda: "Milch kaufen" in shown_text(s), "Ctrl+PgUp shows the previous tab, Inbox")
    s.key("ctrl+Next")
    s.wait_for(lambda: "Entwurf fertig" in shown_text(s), "Ctrl+PgDown shows the next tab, Roadmap")

    assert mapped_windows(s), "the main window is not on the screen"
    s.menu("Mirvo", "Mirvo ausblenden")
    s.wait_for(lambda: not mapped_windows(s), "the window hidden")
    again = subprocess.run([s.binary, "app"], env=s.env, cwd=s.home, timeout=60, capture_output=True, text=True)
    assert again.returncode == 0, again.stdout + again.stderr
    s.wait_for(lambda: mapped_windows(s), "the window back after starting Mirvo again")
    assert s.app_running()


run_flow(flow)

"""A diagnostics archive that cannot be saved is told in the settings window where the person
clicked, not only on the main window's status line: "Diagnose speichern …" in the "Info" pane, a
destination in a folder that does not exist, and the reason shows below the button; nothing is
written."""

import os
import re

from mirvo_e2e import run_flow


def save_as(s, dialog, path):
    """Types the whole path into the save dialog's file name field and confirms it."""
    s.click(s.find("text", None, within=dialog))
    s.key("ctrl+a")
    s.type_text(path)
    s.key("Return")


def press_save(s, settings):
    """Scrolls the pane down to "Diagnose speichern …", below the fold, and clicks it."""
    button = s.find("push button", "Diagnose speichern …", within=settings)
    bar_top = s.extents(s.find("push button", "Abbrechen", within=settings))[1]
    x, y, w, h = s.extents(settings)
    s.move_to(x + w * 2 // 3, y + h // 2)
    s.wait_for(lambda: s.extents(button)[1] + s.extents(button)[3] < bar_top - 12 or s._xdo("click", "5"),
               "the button scrolled into view")
    s.click(button)


def flow(s):
    s.launch()
    s.menu("Mirvo", "Einstellungen …")
    settings = s.find("dialog", "Einstellungen")
    s.click(s.find("list item", "Info", within=settings))
    press_save(s, settings)
    dialog = s.find("dialog", "Diagnose sichern")
    missing = s.path("fehlt/Diagnose.zip")
    save_as(s, dialog, missing)
    s.gone("dialog", "Diagnose sichern")
    told = s.find("label", re.compile("^Diagnose nicht gesichert: "), within=settings)
    # In view: the pane scrolled to it, above the window's buttons.
    bar_top = s.extents(s.find("push button", "Abbrechen", within=settings))[1]
    s.wait_for(lambda: s.extents(settings)[1] < s.extents(told)[1]
               and s.extents(told)[1] + s.extents(told)[3] < bar_top, "the reason in view")
    s.screenshot("diagnostics-failure")
    assert not os.path.exists(os.path.dirname(missing)), "a folder was made for the archive"
    # Saving again where it works takes the reason away.
    press_save(s, settings)
    save_as(s, s.find("dialog", "Diagnose sichern"), s.path("Diagnose.zip"))
    s.gone("dialog", "Diagnose sichern")
    s.wait_for(lambda: os.path.exists(s.path("Diagnose.zip")), "the archive saved")
    s.gone("label", re.compile("^Diagnose nicht gesichert: "), within=settings)


run_flow(flow)

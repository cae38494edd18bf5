"""The interface language decides, not the system's locale: on an English (US) desktop with German
chosen in the settings, the dates are German too (the week's day buttons in planning mode)."""

import re

from mirvo_e2e import run_flow

GERMAN_DAY = re.compile(r"^(Mo|Di|Mi|Do|Fr|Sa|So)\. \d{1,2}\.$")
ENGLISH_DAY = re.compile(r"^(Mon|Tue|Wed|Thu|Fri|Sat|Sun)")


def flow(s):
    # The choice of the About pane, as it stores it.
    s.write(".config/mirvo/defaults.ini", "[General]\nAppleLanguages=de\n")
    s.write("Notizen/Liste.md", "# Liste\n\nMilch kaufen\n")
    s.launch(s.path("Notizen/Liste.md"))
    field = s.largest("text")
    s.wait_for(lambda: "Milch kaufen" in s.text_of(field), "the note in the editor")

    s.menu("Ansicht", "Planung")
    days = s.wait_for(lambda: s.find_all("push button", GERMAN_DAY), "the week's days named in German")
    assert len(days) == 7, [d.get_name() for d in days]
    assert not s.find_all("push button", ENGLISH_DAY), s.dump()
    s.screenshot("interface-language-week")


run_flow(flow, lang="en_US.UTF-8")

"""Find in a note whose match lies in a folded transcript: Ctrl+F and the word typed into the find
field select the match, and the transcript unfolds so that the match shows on the screen."""

import mirvo_e2e
from mirvo_e2e import run_flow

NOTE = ("# Besprechung\n\nVorher\n\n## Transkript\nSprecher 1: Hallo zusammen.\n"
        "Sprecher 2: Das Budget steht.\n<!-- /transkript -->\n\nNachher\n")


def shown(s, field, at):
    """Whether the character at `at` of the note's text is laid out inside the text field."""
    x, y, w, h = s.extents(field)
    r = field.get_text_iface().get_character_extents(at, mirvo_e2e.Atspi.CoordType.SCREEN)
    return r.height > 0 and x <= r.x < x + w and y <= r.y < y + h


def flow(s):
    s.write("Notizen/Besprechung.md", NOTE)
    s.launch(s.path("Notizen/Besprechung.md"))
    field = s.largest("text")
    s.wait_for(lambda: "Budget" in s.text_of(field), "the note in the editor")
    text = s.text_of(field)
    at = text.index("Budget")
    s.wait_for(lambda: not shown(s, field, at), "the transcript folded")
    s.click(field)
    s.key("ctrl+f")
    s.wait_for(lambda: [t for t in s.find_all("text") if "focused" in s.states(t) and t != field],
               "the find field focused")
    s.type_text("Budget")
    s.find("label", "1/1")
    s.wait_for(lambda: shown(s, field, at), "the match shown on the screen, its transcript unfolded")
    s.screenshot("find-in-transcript")


run_flow(flow)

"""Format commands on the selected word of an open note, from the menu bar's Format menu and from
the keyboard: each wraps the word in its marks in the file."""

from mirvo_e2e import run_flow


def select_last_word(s, field):
    s.click(field)
    s.key("ctrl+End", "ctrl+shift+Left")


def flow(s):
    s.write("Notizen/Liste.md", "# Liste\n\nMilch kaufen\n")
    s.launch(s.path("Notizen/Liste.md"))
    field = s.largest("text")
    s.wait_for(lambda: "Milch kaufen" in s.text_of(field), "the note in the editor")

    s.click(field)
    s.key("ctrl+End")
    s.type_text("Brot")
    select_last_word(s, field)
    s.menu("Format", "Fett")
    s.wait_for(lambda: s.read("Notizen/Liste.md").endswith("\n**Brot**"), "the word set bold in the file")

    s.key("End")
    s.type_text(" Butter")
    select_last_word(s, field)
    s.key("ctrl+i")
    s.wait_for(lambda: s.read("Notizen/Liste.md") == "# Liste\n\nMilch kaufen\n**Brot** *Butter*",
               "the next word set italic by its shortcut")


run_flow(flow)

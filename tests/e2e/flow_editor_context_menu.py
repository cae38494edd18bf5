"""The note editor's context menu, opened with the right mouse button, speaks the interface
language, Qt's own commands included, and its commands act on the note: "Alles auswählen" then
typing replaces the whole text on disk."""

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Liste.md", "Milch kaufen\n")
    s.launch(s.path("Notizen/Liste.md"))
    field = s.largest("text")
    s.wait_for(lambda: "Milch" in s.text_of(field), "the note in the editor")
    s.click(field, button=3, offset=(40, 12))
    for name in ("Rückgängig", "Ausschneiden", "Kopieren", "Einfügen"):
        s.find("menu item", name)
    s.screenshot("editor-context-menu")
    s.click(s.find("menu item", "Alles auswählen"))
    s.gone("menu item", "Alles auswählen")
    s.type_text("Brot")
    s.wait_for(lambda: s.read("Notizen/Liste.md").strip() == "Brot", "the note's whole text replaced")


run_flow(flow)

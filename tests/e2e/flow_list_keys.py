"""A list written the way a person types it: the checkbox shorthand becomes a task, Return
continues the list, Tab puts the new item under the one above, Return on the empty item ends the
list, a numbered item counts on, and Backspace after a new task's box takes its whole prefix."""

from mirvo_e2e import run_flow


def flow(s):
    s.write("Notizen/Liste.md", "# Liste\n")
    s.launch()
    s.open_from_sidebar("Liste.md")
    field = s.largest("text")
    s.wait_for(lambda: "Liste" in s.text_of(field), "the note's text in the editor")
    s.click(field)
    s.key("ctrl+End")
    s.type_text("-[]Milch")
    s.key("Return", "Tab")
    s.type_text("Brot")
    s.key("Return", "Return")
    s.type_text("1. eins")
    s.key("Return")
    s.type_text("zwei")
    s.key("Return", "Return")
    s.type_text("-[]")
    s.key("BackSpace")
    s.type_text("Ende")
    s.wait_for(lambda: s.read("Notizen/Liste.md") == "# Liste\n- [ ] Milch\n  - [ ] Brot\n1. eins\n2. zwei\nEnde",
               "the list in the file as the keys shaped it")


run_flow(flow)

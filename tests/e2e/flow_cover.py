"""The cover picker, opened from a note's header: a colour pressed becomes the note's cover in its
front matter and closes the picker; "Lokales Bild wählen …" opens a file dialog over the picker,
and the picture chosen there becomes the cover."""

import os
import struct
import zlib

from mirvo_e2e import run_flow


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def open_picker(s):
    s.click(s.find("push button", "Titelbild hinzufügen", within=s.window))
    return s.find("dialog", "Titelbild wählen")


def flow(s):
    s.write("Notizen/Reise.md", "# Reise\n\nPacken\n")
    s.write("Notizen/Berge.md", "# Berge\n")
    picture = s.path("Bilder/gipfel.png")
    os.makedirs(os.path.dirname(picture))
    with open(picture, "wb") as f:
        f.write(png(96, 32, (40, 90, 160)))
    s.launch(s.path("Notizen/Reise.md"))

    picker = open_picker(s)
    s.click(s.find("push button", "Koralle", within=picker))
    s.wait_for(lambda: s.read("Notizen/Reise.md") == "---\ncover: color:coral\n---\n\n# Reise\n\nPacken\n",
               "the colour as the note's cover")
    s.gone("dialog", "Titelbild wählen")
    s.find("push button", "Titelbild ändern", within=s.window)
    s.screenshot("cover-colour")

    s.open_from_sidebar("Berge.md")
    s.wait_for(lambda: "Berge" in s.text_of(s.largest("text")), "Berge in the editor")
    picker = open_picker(s)
    s.click(s.find("push button", "Lokales Bild wählen …", within=picker))
    # The file dialog's own words follow Qt's translation; its name field is the focused text.
    dialog = s.find("dialog", lambda name: name != "Titelbild wählen")
    field = s.find("text", lambda name: True, within=dialog)
    s.wait_for(lambda: "focused" in s.states(field), "the file name field focused")
    s.type_text(picture)
    s.key("Return")

    def cover():
        text = s.read("Notizen/Berge.md")
        return text.startswith("---\ncover: ") and not text.startswith("---\ncover: color:") and text

    text = s.wait_for(cover, "the picture as the note's cover")
    assert text.endswith("---\n\n# Berge\n"), text
    s.gone("dialog", None)
    s.screenshot("cover-picture")


run_flow(flow)

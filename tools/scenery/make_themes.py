#!/usr/bin/python3
"""Writes the shipped sceneries: data/themes/<name>.thm and <name>.3dl.

The files are written exactly as the game writes them back after loading a theme (every key in
its order, CR LF line ends), so loading a shipped theme leaves it unchanged.

Object places are in hundredths of a scene unit. The table top is the square of 4.5 units round
the origin at y = 0 (its centre 0.03 towards -z); the floor is at y = -2.5, the walls at
x = +11 (left), x = -11 (right) and z = +11 (front). The players sit at -z (the human), +x, +z
and -x. Turns are in degrees: 90 brings an object's front (-z) round to +x.
"""

import os

FLOOR = -250  # the floor's height, in hundredths
TABLE_Z = -3  # the table's centre lies 0.03 towards -z


def rgb(r, g, b):
    """A Windows colour value: red in the low byte."""
    return r | (g << 8) | (b << 16)


def texture(name):
    return "themes\\textures\\" + name


# Every key in the order the game writes it: (section, key, field).
KEYS = [
    ("Background", "Ceiling Color", "ceiling_color"),
    ("Background", "Ceiling Texture File", "ceiling_texture"),
    ("Background", "Left Wall Color", "left_wall_color"),
    ("Background", "Left Wall Texture File", "left_wall_texture"),
    ("Background", "Right Wall Color", "right_wall_color"),
    ("Background", "Right Wall Texture File", "right_wall_texture"),
    ("Background", "Front Wall Color", "front_wall_color"),
    ("Background", "Front Wall Texture File", "front_wall_texture"),
    ("Background", "Floor Color", "floor_color"),
    ("Background", "Floor Texture File", "floor_texture"),
    ("Information", "Text Color", "info_text_color"),
    ("Information", "Border Color", "info_border_color"),
    ("Information", "Background Color", "info_background_color"),
    ("Information", "Font Size", "info_font_size"),
    ("Table", "Table Color", "table_color"),
    ("Table", "Texture File", "table_texture"),
    ("Table", "Display Table", "display_table"),
    ("Domino", "Marked Face Color", "face_color"),
    ("Domino", "Border Color", "domino_border_color"),
    ("Domino", "Back Color", "back_color"),
    ("Domino", "Back Border Color", "back_border_color"),
    ("Domino", "Dots Color", "dots_color"),
    ("Domino", "Central Point Color", "central_point_color"),
    ("Domino", "Marked Face Texture File", "face_texture"),
    ("Domino", "Back Texture File", "back_texture"),
    ("Domino", "Dots Texture File", "dots_texture"),
    ("Domino", "Central Point Texture File", "central_point_texture"),
    ("Domino", "Display Central Point", "display_central_point"),
    ("Selected Domino", "Text Color", "selected_domino_color"),
    ("Moved Domino", "Text Color", "moved_domino_color"),
    ("Text", "Normal Text Color", "normal_text_color"),
    ("Text", "Highlighten Text Color", "highlight_text_color"),
    ("Text", "Font Size", "text_font_size"),
]


def obj(file, x, z, colour, texture_file="", y=FLOOR, turn=0, scale=100):
    return {"file": file, "x": x, "y": y, "z": z, "turn": turn, "pitch": 0, "roll": 0, "scale": scale,
            "color": colour, "texture": texture_file}


def chairs(colour, texture_file=""):
    """One chair at each side of the table, facing it, just clear of the table's edge."""
    d = 340
    return [
        obj("chair.3ds", 0, TABLE_Z + d, colour, texture_file),
        obj("chair.3ds", d, TABLE_Z, colour, texture_file, turn=-90),
        obj("chair.3ds", -d, TABLE_Z, colour, texture_file, turn=90),
        obj("chair.3ds", 0, TABLE_Z - d, colour, texture_file, turn=180),
    ]


WOOD = rgb(150, 96, 56)

STANDARD = {
    "name": "Standard Theme",
    "ceiling_color": rgb(236, 226, 206),
    "ceiling_texture": "",
    "left_wall_color": rgb(172, 96, 64),
    "left_wall_texture": texture("wallpaper.jpg"),
    "right_wall_color": rgb(172, 96, 64),
    "right_wall_texture": texture("wallpaper.jpg"),
    "front_wall_color": rgb(172, 96, 64),
    "front_wall_texture": texture("wallpaper.jpg"),
    "floor_color": rgb(176, 122, 72),
    "floor_texture": texture("wood.jpg"),
    "info_text_color": rgb(52, 34, 20),
    "info_border_color": rgb(132, 76, 38),
    "info_background_color": rgb(250, 242, 224),
    "info_font_size": 9,
    "table_color": rgb(52, 136, 80),
    "table_texture": texture("felt.jpg"),
    "display_table": True,
    "face_color": rgb(250, 246, 234),
    "domino_border_color": rgb(206, 196, 174),
    "back_color": rgb(168, 44, 56),
    "back_border_color": rgb(112, 28, 38),
    "dots_color": rgb(26, 22, 20),
    "central_point_color": rgb(214, 172, 66),
    "face_texture": texture("domino face.jpg"),
    "back_texture": texture("domino back.jpg"),
    "dots_texture": "",
    "central_point_texture": "",
    "display_central_point": True,
    "selected_domino_color": rgb(255, 150, 40),
    "moved_domino_color": rgb(96, 204, 96),
    "normal_text_color": rgb(255, 240, 208),
    "highlight_text_color": rgb(255, 204, 64),
    "text_font_size": 10,
    "objects": [
        obj("rug.3ds", 0, TABLE_Z, rgb(176, 72, 60), texture("rug.jpg")),
        obj("table base.3ds", 0, TABLE_Z, rgb(120, 74, 40), texture("wood grain.jpg")),
        *chairs(WOOD, texture("wood grain.jpg")),
        obj("sideboard.3ds", 0, 1010, rgb(96, 56, 32), texture("wood grain.jpg")),
        obj("vase.3ds", 180, 1000, rgb(58, 92, 150), y=FLOOR + 306, scale=40),
        obj("lamp.3ds", -700, 820, rgb(184, 146, 74)),
        obj("lamp shade.3ds", -700, 820, rgb(255, 234, 186)),
        obj("vase.3ds", 680, 740, rgb(236, 232, 224), texture("marble.jpg")),
        obj("plant pot.3ds", 460, 960, rgb(178, 92, 56)),
        obj("plant.3ds", 460, 960, rgb(64, 132, 64)),
    ],
}

BEACH = {
    "name": "en la playa",
    "ceiling_color": rgb(214, 232, 246),
    "ceiling_texture": "",
    "left_wall_color": rgb(214, 232, 246),
    "left_wall_texture": texture("sea and sky.jpg"),
    "right_wall_color": rgb(214, 232, 246),
    "right_wall_texture": texture("sea and sky.jpg"),
    "front_wall_color": rgb(214, 232, 246),
    "front_wall_texture": texture("sea and sky.jpg"),
    "floor_color": rgb(228, 206, 162),
    "floor_texture": texture("sand.jpg"),
    "info_text_color": rgb(20, 50, 92),
    "info_border_color": rgb(232, 112, 82),
    "info_background_color": rgb(250, 248, 236),
    "info_font_size": 9,
    "table_color": rgb(240, 240, 232),
    "table_texture": texture("tiles.jpg"),
    "display_table": True,
    "face_color": rgb(252, 250, 242),
    "domino_border_color": rgb(210, 206, 196),
    "back_color": rgb(40, 80, 150),
    "back_border_color": rgb(24, 50, 100),
    "dots_color": rgb(20, 30, 52),
    "central_point_color": rgb(232, 112, 82),
    "face_texture": texture("domino face.jpg"),
    "back_texture": texture("domino back waves.jpg"),
    "dots_texture": "",
    "central_point_texture": "",
    "display_central_point": True,
    "selected_domino_color": rgb(255, 140, 0),
    "moved_domino_color": rgb(0, 176, 124),
    "normal_text_color": rgb(16, 44, 96),
    "highlight_text_color": rgb(216, 52, 28),
    "text_font_size": 10,
    "objects": [
        obj("table base.3ds", 0, TABLE_Z, rgb(244, 244, 238)),
        *chairs(rgb(44, 132, 164)),
        obj("parasol pole.3ds", 600, 620, rgb(246, 244, 236), texture("wood grain.jpg")),
        obj("parasol.3ds", 600, 620, rgb(236, 96, 72), texture("canvas.jpg")),
        obj("palm trunk.3ds", -680, 780, rgb(156, 124, 90), texture("bark.jpg"), turn=30),
        obj("palm leaves.3ds", -680, 780, rgb(72, 144, 62), turn=30),
        obj("palm trunk.3ds", 860, 960, rgb(156, 124, 90), texture("bark.jpg"), turn=200, scale=115),
        obj("palm leaves.3ds", 860, 960, rgb(72, 144, 62), turn=200, scale=115),
        obj("palm trunk.3ds", -300, 1000, rgb(156, 124, 90), texture("bark.jpg"), turn=120, scale=85),
        obj("palm leaves.3ds", -300, 1000, rgb(80, 152, 70), turn=120, scale=85),
        obj("plant pot.3ds", 260, 930, rgb(188, 100, 60)),
        obj("plant.3ds", 260, 930, rgb(96, 156, 112)),
    ],
}

THEMES = [STANDARD, BEACH]


def number(value):
    """Whole numbers without a decimal part, others with "." as the game writes them."""
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def theme_lines(theme):
    lines = []
    section = None
    for sec, key, field in KEYS:
        if sec != section:
            lines.append(f"[{sec}]")
            section = sec
        value = theme[field]
        if isinstance(value, bool):
            value = "1" if value else "0"
        lines.append(f"{key}={value}")
    return lines


def object_lines(theme):
    lines = [theme["name"] + " : 3D Objects", ""]
    for o in theme["objects"]:
        fields = [o["file"]] + [number(o[k]) for k in ("x", "y", "z", "turn", "pitch", "roll", "scale")]
        fields += [str(o["color"]), o["texture"]]
        lines.append(":".join(fields))
    return lines


def write_crlf(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def main():
    folder = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "themes"))
    objects = os.path.join(folder, "objects")
    for theme in THEMES:
        for o in theme["objects"]:
            if not os.path.isfile(os.path.join(objects, o["file"])):
                raise SystemExit(f"{theme['name']}: {o['file']} is not in {objects}; run make_objects.py first")
        write_crlf(os.path.join(folder, theme["name"] + ".thm"), theme_lines(theme))
        write_crlf(os.path.join(folder, theme["name"] + ".3dl"), object_lines(theme))
        print(f"{theme['name']}: {len(theme['objects'])} objects")


if __name__ == "__main__":
    main()

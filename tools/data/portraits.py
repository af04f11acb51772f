"""Illustrated portraits drawn from a few parameters, as SVG text.

A face is an ellipse with ears, eyes, brows, nose and a smile, framed by one of several hair
styles, over a neck and shoulders in the player's clothes, on a plain background with a soft
halo. `turn` draws the head turned a little: -1 towards the viewer's left (the player who sits
on the right of the table looks at its centre), +1 towards the right, 0 facing the viewer.
"""

from dataclasses import dataclass

WIDTH = 128
HEIGHT = 160


@dataclass(frozen=True)
class Look:
    skin: str
    hair: str  # hair colour
    hair_style: str  # short, long, bun, curly, bald, bob, wavy
    eyes: str
    clothes: str
    collar: str  # shirt, sweater, dress
    background: str
    face_width: float = 29.0  # half width of the face
    face_height: float = 37.0  # half height of the face
    glasses: bool = False
    beard: bool = False
    moustache: bool = False
    earrings: str = ""  # colour, or empty for none
    cheeks: str = "#e89a8a"


def _shade(colour, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1)."""
    r, g, b = (int(colour[i : i + 2], 16) for i in (1, 3, 5))
    if factor < 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def _hair_back(look, cx, cy, t):
    """Hair that lies behind the face (long styles)."""
    w, h = look.face_width, look.face_height
    hair, dark = look.hair, _shade(look.hair, 0.8)
    if look.hair_style == "long":
        return (
            f'<path d="M{cx - w - 7:.1f},{cy - 8} Q{cx - w - 12:.1f},{cy + 40} {cx - w - 4:.1f},{cy + 58} '
            f'L{cx + w + 4:.1f},{cy + 58} Q{cx + w + 12:.1f},{cy + 40} {cx + w + 7:.1f},{cy - 8} Z" '
            f'fill="{dark}"/>'
        )
    if look.hair_style == "bob":
        return (
            f'<path d="M{cx - w - 8:.1f},{cy - 10} Q{cx - w - 12:.1f},{cy + 26} {cx - w + 4:.1f},{cy + 28} '
            f'L{cx + w - 4:.1f},{cy + 28} Q{cx + w + 12:.1f},{cy + 26} {cx + w + 8:.1f},{cy - 10} Z" '
            f'fill="{dark}"/>'
        )
    if look.hair_style == "bun":
        return f'<circle cx="{cx - 2 * t:.1f}" cy="{cy - h - 8:.1f}" r="13" fill="{hair}"/>'
    if look.hair_style == "curly":
        parts = []
        for i in range(11):
            a = i / 10.0
            x = cx - w - 6 + a * (2 * w + 12)
            y = cy - 4 - (1 - (2 * a - 1) ** 2) * (h + 4)
            parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="11" fill="{hair}"/>')
        return "".join(parts)
    return ""


def _hair_front(look, cx, cy, t):
    """Hair that lies over the top of the head."""
    w, h = look.face_width, look.face_height
    hair = look.hair
    style = look.hair_style
    top = cy - h
    if style == "bald":
        return (
            f'<path d="M{cx - w - 1:.1f},{cy - 4} Q{cx - w - 3:.1f},{cy - 20} {cx - w + 6:.1f},{cy - 24} '
            f'L{cx - w + 8:.1f},{cy - 6} Z" fill="{hair}"/>'
            f'<path d="M{cx + w + 1:.1f},{cy - 4} Q{cx + w + 3:.1f},{cy - 20} {cx + w - 6:.1f},{cy - 24} '
            f'L{cx + w - 8:.1f},{cy - 6} Z" fill="{hair}"/>'
        )
    if style == "curly":
        return (
            f'<path d="M{cx - w - 2:.1f},{cy - 6} Q{cx - w:.1f},{top - 10:.1f} {cx:.1f},{top - 8:.1f} '
            f'Q{cx + w:.1f},{top - 10:.1f} {cx + w + 2:.1f},{cy - 6} '
            f'Q{cx + 8 * t:.1f},{top + 4:.1f} {cx - w - 2:.1f},{cy - 6} Z" fill="{hair}"/>'
        )
    part = cx - 8 + 6 * t
    fringe = {
        "short": top + 10,
        "long": top + 14,
        "bun": top + 9,
        "bob": top + 16,
        "wavy": top + 13,
    }.get(style, top + 10)
    side = {"short": cy - 10, "long": cy + 6, "bun": cy - 8, "bob": cy + 4, "wavy": cy + 2}.get(style, cy - 8)
    path = (
        f'<path d="M{cx - w - 3:.1f},{side:.1f} Q{cx - w - 4:.1f},{top - 6:.1f} {cx:.1f},{top - 7:.1f} '
        f'Q{cx + w + 4:.1f},{top - 6:.1f} {cx + w + 3:.1f},{side:.1f} '
        f'Q{cx + w - 2:.1f},{fringe:.1f} {part + 6:.1f},{fringe - 4:.1f} '
        f'Q{part:.1f},{fringe + 2:.1f} {cx - w + 4:.1f},{fringe:.1f} '
        f'Q{cx - w:.1f},{fringe + 6:.1f} {cx - w - 3:.1f},{side:.1f} Z" fill="{hair}"/>'
    )
    shine = (
        f'<path d="M{cx - 14 + 4 * t:.1f},{top - 2:.1f} Q{cx + 4 * t:.1f},{top - 6:.1f} {cx + 12 + 4 * t:.1f},{top - 1:.1f}" '
        f'stroke="{_shade(hair, 1.35)}" stroke-width="2" fill="none" stroke-linecap="round"/>'
    )
    return path + shine


def _body(look, cx):
    clothes, dark = look.clothes, _shade(look.clothes, 0.75)
    skin = look.skin
    neck = f'<rect x="{cx - 10}" y="100" width="20" height="22" fill="{_shade(skin, 0.85)}"/>'
    shoulders = (
        f'<path d="M6,{HEIGHT} Q8,126 34,120 L{cx - 10},114 Q{cx},124 {cx + 10},114 L94,120 '
        f'Q120,126 122,{HEIGHT} Z" fill="{clothes}"/>'
    )
    if look.collar == "shirt":
        collar = (
            f'<path d="M{cx - 12},114 L{cx},130 L{cx - 4},136 L{cx - 16},120 Z" fill="#f4f4f0"/>'
            f'<path d="M{cx + 12},114 L{cx},130 L{cx + 4},136 L{cx + 16},120 Z" fill="#f4f4f0"/>'
            f'<circle cx="{cx}" cy="142" r="1.6" fill="{dark}"/><circle cx="{cx}" cy="152" r="1.6" fill="{dark}"/>'
        )
    elif look.collar == "sweater":
        collar = f'<path d="M{cx - 13},114 Q{cx},128 {cx + 13},114" stroke="{dark}" stroke-width="5" fill="none"/>'
    else:
        collar = f'<path d="M{cx - 16},116 Q{cx},138 {cx + 16},116 Z" fill="{_shade(skin, 0.92)}"/>'
    return neck + shoulders + collar


def _face(look, cx, cy, t):
    w, h = look.face_width, look.face_height
    skin, shadow = look.skin, _shade(look.skin, 0.85)
    fx = cx + 6 * t  # where the features sit on a turned head
    parts = []
    # Ears: the one on the far side of a turned head hides behind the face.
    if t <= 0:
        parts.append(f'<ellipse cx="{cx + w - 1 + 2 * t:.1f}" cy="{cy + 4}" rx="6" ry="9" fill="{shadow}"/>')
    if t >= 0:
        parts.append(f'<ellipse cx="{cx - w + 1 + 2 * t:.1f}" cy="{cy + 4}" rx="6" ry="9" fill="{shadow}"/>')
    if look.earrings:
        for ex in ([cx + w - 1 + 2 * t] if t <= 0 else []) + ([cx - w + 1 + 2 * t] if t >= 0 else []):
            parts.append(f'<circle cx="{ex:.1f}" cy="{cy + 15}" r="3" fill="{look.earrings}"/>')
    parts.append(f'<ellipse cx="{cx + 2 * t:.1f}" cy="{cy}" rx="{w}" ry="{h}" fill="{skin}"/>')
    if look.beard:
        parts.append(
            f'<path d="M{cx - w + 3 + 2 * t:.1f},{cy + 4} Q{cx - w + 6:.1f},{cy + h + 6:.1f} {fx:.1f},{cy + h + 4:.1f} '
            f'Q{cx + w - 6:.1f},{cy + h + 6:.1f} {cx + w - 3 + 2 * t:.1f},{cy + 4} '
            f'Q{fx:.1f},{cy + 30:.1f} {cx - w + 3 + 2 * t:.1f},{cy + 4} Z" fill="{_shade(look.hair, 0.85)}"/>'
        )
    # Eyes with white, iris and a light spot.
    for side in (-1, 1):
        ex = fx + side * 11 - 1.5 * t * (1 if side * t > 0 else 0)
        ey = cy - 2
        parts.append(f'<ellipse cx="{ex:.1f}" cy="{ey}" rx="6" ry="4.5" fill="#ffffff"/>')
        parts.append(f'<circle cx="{ex + 1.5 * t:.1f}" cy="{ey}" r="3.2" fill="{look.eyes}"/>')
        parts.append(f'<circle cx="{ex + 1.5 * t:.1f}" cy="{ey}" r="1.5" fill="#1a1a1a"/>')
        parts.append(f'<circle cx="{ex + 1.5 * t + 1:.1f}" cy="{ey - 1:.1f}" r="0.9" fill="#ffffff"/>')
        parts.append(
            f'<path d="M{ex - 7:.1f},{ey - 8:.1f} Q{ex:.1f},{ey - 12:.1f} {ex + 7:.1f},{ey - 8:.1f}" '
            f'stroke="{_shade(look.hair, 0.9)}" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
        )
        parts.append(f'<ellipse cx="{ex - side * 2:.1f}" cy="{cy + 13}" rx="5" ry="3" fill="{look.cheeks}" opacity="0.45"/>')
    if look.glasses:
        for side in (-1, 1):
            ex = fx + side * 11
            parts.append(
                f'<rect x="{ex - 8:.1f}" y="{cy - 8}" width="16" height="12" rx="4" fill="none" '
                f'stroke="#2b2b2b" stroke-width="1.8"/>'
            )
        parts.append(f'<path d="M{fx - 3:.1f},{cy - 3} L{fx + 3:.1f},{cy - 3}" stroke="#2b2b2b" stroke-width="1.8"/>')
    # Nose and smile.
    nx = fx + 3 * t
    parts.append(
        f'<path d="M{nx:.1f},{cy + 2} Q{nx + (4 * t if t else 4):.1f},{cy + 11} {nx - (t if t else 1):.1f},{cy + 12}" '
        f'stroke="{_shade(skin, 0.7)}" stroke-width="1.8" fill="none" stroke-linecap="round"/>'
    )
    if look.moustache:
        parts.append(
            f'<path d="M{fx - 11:.1f},{cy + 19} Q{fx:.1f},{cy + 12} {fx + 11:.1f},{cy + 19} '
            f'Q{fx:.1f},{cy + 16} {fx - 11:.1f},{cy + 19} Z" fill="{_shade(look.hair, 0.75)}"/>'
        )
    parts.append(
        f'<path d="M{fx - 9:.1f},{cy + 20} Q{fx:.1f},{cy + 29} {fx + 9:.1f},{cy + 20} Q{fx:.1f},{cy + 24} {fx - 9:.1f},{cy + 20} Z" '
        f'fill="#a8404a"/>'
    )
    return "".join(parts)


def portrait_svg(look: Look, turn: int = 0) -> str:
    cx, cy = 64, 68
    halo = _shade(look.background, 1.35)
    body = [
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{look.background}"/>',
        f'<circle cx="{cx}" cy="{cy - 4}" r="58" fill="{halo}"/>',
        _hair_back(look, cx + 2 * turn, cy, turn),
        _body(look, cx),
        _face(look, cx, cy, turn),
        _hair_front(look, cx + 2 * turn, cy, turn),
    ]
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">' + "".join(body) + "</svg>"
    )

#!/usr/bin/python3
"""Writes the scenery objects of data/themes/objects/ as 3DS files.

Sizes are in scene units (a domino is 0.24 long, the table top 4.5 wide and 2.5 above the
floor). Each object stands with its origin on the floor under its centre, y up, its front
towards -z. An object takes one colour in a theme, so things of two colours are two objects
placed at the same spot (the lamp and its shade, a palm's trunk and its leaves ...).
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mesh3ds import Mesh, box, cylinder, encode_3ds, hexahedron, lathe, sphere, strip, tube  # noqa: E402

# Where the table slab is: its top 2.49 above the floor, its underside 2.29, 4.5 wide.
TABLE_UNDERSIDE = 2.29
TABLE_HALF = 2.25


# Furniture of the warm room

def table_base():
    """Four turned legs and the apron under the table top."""
    mesh = Mesh()
    leg = lathe(
        [(0, 0), (0.12, 0), (0.13, 0.08), (0.10, 0.22), (0.11, 0.45), (0.15, 0.62), (0.11, 0.8),
         (0.12, 1.3), (0.15, 1.75), (0.16, 1.85), (0.16, TABLE_UNDERSIDE), (0, TABLE_UNDERSIDE)],
        segments=16, creases=(1, 10))
    inset = TABLE_HALF - 0.3
    for sx in (-1, 1):
        for sz in (-1, 1):
            mesh.add(leg.moved(sx * inset, 0, sz * inset))
    extent = ((-TABLE_HALF, 0, -TABLE_HALF), (TABLE_HALF, TABLE_UNDERSIDE, TABLE_HALF))
    apron_low = TABLE_UNDERSIDE - 0.34
    t = 0.05
    for s in (-1, 1):
        mesh.add(box(-inset, inset, apron_low, TABLE_UNDERSIDE, s * inset - t, s * inset + t, extent))
        mesh.add(box(s * inset - t, s * inset + t, apron_low, TABLE_UNDERSIDE, -inset, inset, extent))
    return mesh


def chair():
    """A dining chair: seat 1.5 above the floor, a slatted back leaning a little."""
    mesh = Mesh()
    extent = ((-0.95, 0, -0.9), (0.95, 3.7, 1.1))
    seat_low, seat_high = 1.36, 1.5
    leg = 0.14
    # Front legs, straight.
    for sx in (-1, 1):
        x = sx * 0.8
        mesh.add(box(x - leg / 2, x + leg / 2, 0, seat_low, -0.82, -0.82 + leg, extent))
    # Back legs run on up into the posts of the back, leaning back above the seat.
    for sx in (-1, 1):
        x0, x1 = sx * 0.8 - leg / 2, sx * 0.8 + leg / 2
        z_floor, z_seat, z_top = 0.72, 0.72, 0.98
        mesh.add(box(x0, x1, 0, seat_low, z_floor, z_floor + leg, extent))
        mesh.add(hexahedron([(x0, seat_low, z_seat), (x1, seat_low, z_seat), (x1, seat_low, z_seat + leg),
                             (x0, seat_low, z_seat + leg), (x0, 3.65, z_top), (x1, 3.65, z_top),
                             (x1, 3.65, z_top + leg), (x0, 3.65, z_top + leg)], extent))
    # Seat with a rounded front edge look: a slab and a thinner lip.
    mesh.add(box(-0.92, 0.92, seat_low, seat_high, -0.88, 0.88, extent))
    mesh.add(box(-0.9, 0.9, seat_low - 0.12, seat_low, -0.86, -0.78, extent))
    # Stretchers between the legs.
    for sx in (-1, 1):
        mesh.add(box(sx * 0.8 - 0.04, sx * 0.8 + 0.04, 0.42, 0.52, -0.7, 0.72, extent))
    mesh.add(box(-0.75, 0.75, 0.5, 0.58, -0.05, 0.03, extent))

    def lean(y):
        return 0.72 + (0.98 - 0.72) * (y - seat_low) / (3.65 - seat_low)

    # Top rail, middle rail and three slats, following the lean of the posts.
    for y0, y1 in ((3.2, 3.6), (2.15, 2.3)):
        z0, z1 = lean(y0) + 0.02, lean(y1) + 0.02
        mesh.add(hexahedron([(-0.75, y0, z0), (0.75, y0, z0), (0.75, y0, z0 + 0.1), (-0.75, y0, z0 + 0.1),
                             (-0.75, y1, z1), (0.75, y1, z1), (0.75, y1, z1 + 0.1), (-0.75, y1, z1 + 0.1)],
                            extent))
    for x in (-0.4, 0.0, 0.4):
        y0, y1 = 2.3, 3.2
        z0, z1 = lean(y0) + 0.04, lean(y1) + 0.04
        mesh.add(hexahedron([(x - 0.09, y0, z0), (x + 0.09, y0, z0), (x + 0.09, y0, z0 + 0.06),
                             (x - 0.09, y0, z0 + 0.06), (x - 0.09, y1, z1), (x + 0.09, y1, z1),
                             (x + 0.09, y1, z1 + 0.06), (x - 0.09, y1, z1 + 0.06)], extent))
    return mesh


def rug():
    """A thin rug for under the table and the chairs."""
    half = 4.7
    return box(-half, half, 0, 0.03, -half, half, ((-half, 0, -half), (half, 0.03, half)))


def sideboard():
    """A low cabinet of three doors on short feet, its doors towards -z."""
    mesh = Mesh()
    extent = ((-3.15, 0, -0.85), (3.15, 3.1, 0.85))
    for sx in (-1, 1):
        for sz in (-1, 1):
            mesh.add(lathe([(0, 0), (0.1, 0), (0.14, 0.2), (0.16, 0.32), (0, 0.32)], 12, creases=(1, 3))
                     .moved(sx * 2.8, 0, sz * 0.55))
    mesh.add(box(-3.0, 3.0, 0.32, 2.9, -0.75, 0.75, extent))
    mesh.add(box(-3.12, 3.12, 2.9, 3.06, -0.84, 0.84, extent))
    mesh.add(box(-3.04, 3.04, 0.32, 0.44, -0.79, 0.79, extent))
    knob = sphere(0.07, 10, 5)
    for i in range(3):
        x0 = -2.9 + i * 1.95
        x1 = x0 + 1.85
        mesh.add(box(x0, x1, 0.55, 2.8, -0.79, -0.75, extent))
        mesh.add(box(x0 + 0.18, x1 - 0.18, 0.75, 2.6, -0.82, -0.79, extent))
        knob_x = x1 - 0.3 if i < 2 else x0 + 0.3
        mesh.add(knob.transformed(lambda x, y, z, kx=knob_x: (x + kx, y + 1.6, z * 1.0 - 0.86)))
    return mesh


SHADE_LOW = 4.55


def floor_lamp():
    """Base and stem of a standing lamp; the shade is an object of its own."""
    top = SHADE_LOW + 0.3
    mesh = lathe([(0, 0), (0.85, 0), (0.88, 0.05), (0.8, 0.12), (0.45, 0.2), (0.15, 0.3), (0.09, 0.4), (0, 0.4)],
                 28, creases=(1, 2))
    mesh.add(cylinder(0.065, 0.38, top, 12))
    mesh.add(lathe([(0, top - 0.1), (0.09, top - 0.1), (0.15, top + 0.05), (0.15, top + 0.25), (0.05, top + 0.35),
                    (0, top + 0.35)], 12, creases=(1, 4)))
    # Three arms that hold the shade's rim.
    for k in range(3):
        a = 2 * math.pi * k / 3
        end = (1.12 * math.sin(a), SHADE_LOW + 0.1, 1.12 * math.cos(a))
        mesh.add(tube([(0, top + 0.15, 0), (0.5 * end[0], top, 0.5 * end[2]), end], [0.025, 0.025, 0.025], 6))
    return mesh


def lamp_shade():
    """A drum shade, open at both ends and seen from inside as well."""
    y = SHADE_LOW
    profile = [(1.2, y + 0.05), (1.17, y + 0.4), (1.05, y + 1.0), (0.8, y + 1.45)]
    shade = lathe(profile, 32).two_sided()
    rim = lathe([(1.14, y), (1.24, y), (1.24, y + 0.1), (1.14, y + 0.1), (1.14, y)], 32, creases=(1, 2, 3))
    return shade.add(rim)


def floor_vase():
    """A tall amphora vase with an open mouth."""
    outer = [(0, 0), (0.4, 0), (0.46, 0.06), (0.5, 0.2), (0.66, 0.6), (0.8, 1.1), (0.83, 1.35), (0.76, 1.75),
             (0.55, 2.15), (0.34, 2.45), (0.3, 2.6), (0.34, 2.78), (0.42, 2.88), (0.43, 2.93), (0.37, 2.93),
             (0.3, 2.82), (0.24, 2.6), (0.24, 2.3), (0, 2.3)]
    return lathe(outer, 36, creases=(1, 13, 14, 17))


def plant_pot():
    """A tapered pot with a rolled rim and earth inside."""
    return lathe([(0, 0), (0.52, 0), (0.56, 0.06), (0.78, 1.35), (0.88, 1.38), (0.9, 1.62), (0.84, 1.66),
                  (0.76, 1.62), (0.74, 1.5), (0, 1.5)], 32, creases=(1, 2, 3, 4, 5, 6, 8))


def leaf(base, heading, rise, length, width, droop, stations=9):
    """One long blade leaving `base`, rising at `rise` radians in the direction `heading` and
    bending down by `droop` towards its tip."""
    spine, widths, sides = [], [], []
    h = (math.sin(heading), 0.0, math.cos(heading))
    side = (math.cos(heading), 0.0, -math.sin(heading))
    x, y, z = base
    step = length / (stations - 1)
    for i in range(stations):
        t = i / (stations - 1)
        spine.append((x, y, z))
        widths.append(width * math.sin(math.pi * min(0.12 + t, 1.0)) * (1.0 - 0.75 * t))
        sides.append(side)
        angle = rise - droop * t * t
        x += h[0] * step * math.cos(angle)
        z += h[2] * step * math.cos(angle)
        y += step * math.sin(angle)
    return strip(spine, widths, sides, fold=0.35).two_sided()


def plant():
    """Long arching leaves growing out of the pot's earth, 1.5 above the floor."""
    rng = random.Random(7)
    mesh = Mesh()
    count = 18
    for k in range(count):
        heading = 2 * math.pi * (k + rng.uniform(-0.3, 0.3)) / count
        inner = k % 3 == 0
        mesh.add(leaf((0.1 * math.sin(heading), 1.5, 0.1 * math.cos(heading)), heading,
                      rise=math.radians(80 if inner else rng.uniform(55, 70)),
                      length=rng.uniform(2.0, 2.4) if inner else rng.uniform(1.6, 2.2),
                      width=0.16, droop=math.radians(30 if inner else rng.uniform(70, 110))))
    return mesh


# The beach

PALM_HEIGHT = 6.4


def palm_spine():
    """The trunk's path: up, leaning towards +x, bending back a little near the top."""
    points = []
    for i in range(21):
        t = i / 20
        points.append((0.7 * t * t - 0.2 * t ** 3, PALM_HEIGHT * t, 0.08 * math.sin(math.pi * t)))
    return points


def palm_trunk():
    """A ringed trunk with a flared foot, and three coconuts under the crown."""
    spine = palm_spine()
    path, radii = [], []
    for i, point in enumerate(spine):
        t = i / (len(spine) - 1)
        r = 0.24 + 0.24 * (1 - t) ** 6 + 0.05 * (1 - t)
        if 0 < i < len(spine) - 1:
            # Each ring overlaps the next: the scales of an old palm.
            below = spine[i - 1]
            path.append(tuple(p + 0.04 * (b - p) for p, b in zip(point, below)))
            radii.append(r * 1.12)
        path.append(point)
        radii.append(r)
    mesh = tube(path, radii, 8)
    top = spine[-1]
    crown = sphere(0.3, 8, 5).moved(top[0], top[1] - 0.35, top[2])
    mesh.add(crown)
    for k in range(3):
        a = 2 * math.pi * k / 3 + 0.4
        mesh.add(sphere(0.16, 8, 4).moved(top[0] + 0.28 * math.sin(a), top[1] - 0.55, top[2] + 0.28 * math.cos(a)))
    return mesh


def frond(base, heading, rise, length, droop, leaflets=12):
    """A palm frond: a stalk arching out and down, with narrow leaflets on both sides."""
    mesh = Mesh()
    stations = leaflets + 1
    spine = []
    h = (math.sin(heading), 0.0, math.cos(heading))
    side = (math.cos(heading), 0.0, -math.sin(heading))
    x, y, z = base
    step = length / (stations - 1)
    for i in range(stations):
        t = i / (stations - 1)
        spine.append((x, y, z))
        angle = rise - droop * t
        x += h[0] * step * math.cos(angle)
        z += h[2] * step * math.cos(angle)
        y += step * math.sin(angle)
    mesh.add(strip(spine, [0.04 * (1 - 0.7 * i / stations) for i in range(stations)], [side] * stations,
                   fold=0.0).two_sided())
    leaflet = Mesh()
    for i in range(2, stations - 1):
        t = i / (stations - 1)
        root = spine[i]
        direction = [a - r for a, r in zip(spine[i + 1], root)]
        norm = math.sqrt(sum(c * c for c in direction))
        direction = [c / norm for c in direction]
        reach = 0.95 * math.sin(math.pi * (0.15 + 0.85 * t)) + 0.12
        for s in (-1, 1):
            # A narrow diamond sweeping forwards and hanging down a little.
            out = [s * side[0] * 0.8 + direction[0] * 0.55, -0.35, s * side[2] * 0.8 + direction[2] * 0.55]
            tip = tuple(r + reach * o for r, o in zip(root, out))
            near = tuple(r + 0.4 * reach * o + 0.07 * d for r, o, d in zip(root, out, direction))
            far = tuple(r + 0.4 * reach * o - 0.07 * d + (0, 0.05, 0)[k]
                        for k, (r, o, d) in enumerate(zip(root, out, direction)))
            a = leaflet.vertex(root, (0.5, 0.0))
            b = leaflet.vertex(near, (0.0, 0.4))
            c = leaflet.vertex(tip, (0.5, 1.0))
            d = leaflet.vertex(far, (1.0, 0.4))
            leaflet.quad(a, b, c, d, 1)
    mesh.add(leaflet.two_sided())
    return mesh


def palm_leaves():
    """The crown of fronds at the top of the trunk."""
    rng = random.Random(11)
    top = palm_spine()[-1]
    mesh = Mesh()
    count = 9
    for k in range(count):
        heading = 2 * math.pi * (k + rng.uniform(-0.25, 0.25)) / count
        rise = math.radians(rng.uniform(20, 45))
        mesh.add(frond((top[0], top[1] - 0.1, top[2]), heading, rise, rng.uniform(2.9, 3.5),
                       droop=math.radians(rng.uniform(70, 95))))
    # Two young fronds standing up in the middle.
    for heading in (0.8, 3.9):
        mesh.add(frond((top[0], top[1], top[2]), heading, math.radians(70), 1.9, math.radians(40), 8))
    return mesh


PARASOL_TOP = 6.4
PARASOL_EDGE_Y = 5.2
PARASOL_RADIUS = 3.4
PARASOL_PANELS = 8


def parasol_rib_end(k):
    a = 2 * math.pi * k / PARASOL_PANELS
    return (PARASOL_RADIUS * math.sin(a), PARASOL_EDGE_Y, PARASOL_RADIUS * math.cos(a))


def parasol_pole():
    """The stand, the pole, the ribs under the canopy and their stretchers."""
    mesh = lathe([(0, 0), (0.95, 0), (0.95, 0.12), (0.7, 0.22), (0.2, 0.3), (0.14, 0.55), (0, 0.55)], 24,
                 creases=(1, 2, 3))
    mesh.add(cylinder(0.075, 0.5, PARASOL_TOP + 0.05, 12))
    mesh.add(sphere(0.12, 10, 5).moved(0, PARASOL_TOP + 0.02, 0))
    mesh.add(cylinder(0.13, 4.0, 4.25, 12))
    for k in range(PARASOL_PANELS):
        end = parasol_rib_end(k)
        start = (0.0, PARASOL_TOP - 0.15, 0.0)
        rib = [tuple(s + (e - s) * t for s, e in zip(start, end)) for t in (0.0, 0.5, 1.0)]
        rib = [(x, y - 0.06 - 0.08 * math.sin(math.pi * i / 2), z) for i, (x, y, z) in enumerate(rib)]
        mesh.add(tube(rib, [0.03, 0.03, 0.025], 6))
        middle = rib[1]
        mesh.add(tube([(0.0, 4.2, 0.0), middle], [0.022, 0.022], 6))
    return mesh


def parasol_canopy():
    """Eight panels sagging a little between the ribs, with a scalloped valance; the picture
    runs once round, one eighth per panel."""
    mesh = Mesh()
    rows = 6
    columns = 6

    def point(k, s, t):
        """Panel k, s across it (0..1), t from the top (0) to the edge (1)."""
        a = 2 * math.pi * (k + s) / PARASOL_PANELS
        sag = 0.12 * math.sin(math.pi * s) * math.sin(math.pi * min(t * 1.2, 1.0))
        r = PARASOL_RADIUS * t * (1 - 0.06 * math.sin(math.pi * s))
        y = PARASOL_TOP - (PARASOL_TOP - PARASOL_EDGE_Y) * (t ** 0.8) - sag
        return (r * math.sin(a), y, r * math.cos(a))

    for k in range(PARASOL_PANELS):
        grid = [[mesh.vertex(point(k, i / columns, j / rows), ((k + i / columns) / PARASOL_PANELS, 1 - j / rows))
                 for j in range(rows + 1)] for i in range(columns + 1)]
        for i in range(columns):
            for j in range(rows):
                mesh.quad(grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j], 1)
        # Valance: a short skirt with a rounded bottom edge under each panel.
        skirt = []
        for i in range(columns + 1):
            s = i / columns
            top = point(k, s, 1.0)
            depth = 0.22 + 0.18 * math.sin(math.pi * s)
            u = (k + s) / PARASOL_PANELS
            skirt.append((mesh.vertex(top, (u, 0.02)), mesh.vertex((top[0], top[1] - depth, top[2]), (u, 0.0))))
        for (a_top, a_low), (b_top, b_low) in zip(skirt, skirt[1:]):
            mesh.quad(a_top, b_top, b_low, a_low, 2)
    return mesh.two_sided(back_group=4)


OBJECTS = [
    # file name, 3DS object name, builder
    ("table base.3ds", "table base", table_base),
    ("rug.3ds", "rug", rug),
    ("chair.3ds", "chair", chair),
    ("sideboard.3ds", "sideboard", sideboard),
    ("lamp.3ds", "lamp", floor_lamp),
    ("lamp shade.3ds", "lamp shade", lamp_shade),
    ("vase.3ds", "vase", floor_vase),
    ("plant pot.3ds", "plant pot", plant_pot),
    ("plant.3ds", "plant", plant),
    ("palm trunk.3ds", "palm trunk", palm_trunk),
    ("palm leaves.3ds", "fronds", palm_leaves),
    ("parasol pole.3ds", "pole", parasol_pole),
    ("parasol.3ds", "parasol", parasol_canopy),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "themes", "objects")
    out = os.path.normpath(out)
    os.makedirs(out, exist_ok=True)
    for file_name, object_name, build in OBJECTS:
        mesh = build()
        if mesh.signed_volume() < -1e-6:
            raise SystemExit(f"{file_name}: faces turned inwards")
        data = encode_3ds(object_name, mesh)
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(data)
        (x0, y0, z0), (x1, y1, z1) = mesh.bounds()
        print(f"{file_name:18} {len(mesh.faces):5} triangles  {len(data):7} bytes  "
              f"x {x0:5.2f}..{x1:5.2f}  y {y0:5.2f}..{y1:5.2f}  z {z0:5.2f}..{z1:5.2f}")


if __name__ == "__main__":
    main()

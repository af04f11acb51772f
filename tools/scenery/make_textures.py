#!/usr/bin/python3
"""Paints the scenery pictures of data/themes/textures/ as JPEG files.

Everything is computed from seeded noise, so every run gives the same pictures. The floor,
felt, tile, marble and wood pictures tile without a seam both ways, in case a view repeats them;
the wall pictures tile from side to side. The view spreads a picture once over each face of the
room (the floor is 22 x 22 scene units, a wall 22 or 11 wide and 12 high, the table 4.5 square),
so the floor and wall pictures are drawn at that scale.
"""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageOps

QUALITY = 88


# Seamless noise

def periodic(image, operation):
    """Applies an operation to a 3 x 3 tiling and keeps the middle, so the result tiles. The
    operation may change the size (by a whole factor)."""
    w, h = image.size
    big = Image.new(image.mode, (3 * w, 3 * h))
    for i in range(3):
        for j in range(3):
            big.paste(image, (i * w, j * h))
    result = operation(big)
    w, h = result.size[0] // 3, result.size[1] // 3
    return result.crop((w, h, 2 * w, 2 * h))


def noise(size, cells, seed):
    """Smooth value noise: a grid of cells x cells random values blown up to `size`."""
    rng = random.Random(seed)
    grid = Image.frombytes("L", cells, rng.randbytes(cells[0] * cells[1]))
    w, h = size
    return periodic(grid, lambda big: big.resize((3 * w, 3 * h), Image.BICUBIC))


def fractal(size, cells, octaves, seed, persistence=0.5):
    """Octaves of noise, each twice as fine and `persistence` times as strong."""
    result = None
    weight_sum = 0.0
    weight = 1.0
    for k in range(octaves):
        layer = noise(size, (cells[0] << k, cells[1] << k), seed * 31 + k)
        weight_sum += weight
        result = layer if result is None else Image.blend(result, layer, weight / weight_sum)
        weight *= persistence
    return ImageOps.autocontrast(result, cutoff=0.5)


def grain(size, seed, radius):
    """Per-pixel noise, softened."""
    rng = random.Random(seed)
    image = Image.frombytes("L", size, rng.randbytes(size[0] * size[1]))
    return periodic(image, lambda big: big.filter(ImageFilter.GaussianBlur(radius)))


def lut(image, function):
    return image.point([max(0, min(255, int(round(function(v))))) for v in range(256)])


def save(image, name, folder):
    path = os.path.join(folder, name)
    image.convert("RGB").save(path, "JPEG", quality=QUALITY, optimize=True)
    return path


# Floors, walls, tables

def wood(size=512, columns=32, seed=1, light=(226, 178, 118), mid=(190, 132, 78), dark=(138, 88, 48)):
    """Boards running up the picture, of staggered lengths, each of its own tone and grain."""
    w = h = size
    streaks = Image.blend(noise((w, h), (64, 4), seed), noise((w, h), (128, 16), seed + 1), 0.35)
    rings = lut(fractal((w, h), (16, 2), 3, seed + 2), lambda v: 128 + 127 * math.sin(v * 0.3))
    figure = ImageOps.autocontrast(Image.blend(streaks, rings, 0.3), cutoff=1)
    colour = ImageOps.colorize(figure, dark, light, mid=mid)
    rng = random.Random(seed + 3)
    board = w // columns
    edge = tuple(int(v * 0.45) for v in dark)
    result = Image.new("RGB", (w, h))
    for c in range(columns):
        x = c * board
        # Pieces stacked up the column, each with its own stretch of grain and its own shade,
        # then the column is rolled so that the joints fall anywhere.
        column = Image.new("RGB", (board, h))
        draw = ImageDraw.Draw(column)
        y = 0
        while y < h:
            length = min(rng.randrange(h // 4, h * 3 // 4), h - y)
            grain_x, grain_y = rng.randrange(w), rng.randrange(h)
            piece = ImageChops.offset(colour, -grain_x, -grain_y).crop((0, 0, board, length))
            shade = rng.uniform(0.9, 1.05)
            column.paste(piece.point(lambda v, s=shade: min(255, int(v * s))), (0, y))
            draw.line((0, y, board - 1, y), fill=edge)
            y += length
        draw.line((0, 0, 0, h), fill=edge)
        result.paste(ImageChops.offset(column, 0, rng.randrange(h)), (x, 0))
    return result


def wood_grain(size=256, seed=13):
    """Fine straight grain without boards, for furniture: the picture runs up the object."""
    streaks = Image.blend(noise((size, size), (48, 3), seed), noise((size, size), (96, 8), seed + 1), 0.4)
    rings = lut(fractal((size, size), (6, 1), 3, seed + 2), lambda v: 128 + 127 * math.sin(v * 0.28))
    figure = ImageOps.autocontrast(Image.blend(streaks, rings, 0.3), cutoff=1)
    return ImageOps.colorize(figure, (150, 100, 58), (232, 190, 134), mid=(196, 146, 92))


def rug(size=512, seed=14):
    """A woven rug: a red field with a lattice of small diamonds and a central medallion,
    framed by a dark blue border with a running band of cream and gold."""
    scale = 2
    big = size * scale
    red, dark, cream, gold = (156, 40, 42), (34, 42, 82), (232, 216, 180), (206, 156, 70)
    image = Image.new("RGB", (big, big), red)
    draw = ImageDraw.Draw(image)
    c = big / 2
    step = big / 16
    for i in range(17):
        for j in range(17):
            x, y = i * step, j * step
            d = step * 0.22
            colour = gold if (i + j) % 2 == 0 else cream
            draw.polygon([(x, y - d), (x + d, y), (x, y + d), (x - d, y)], fill=colour)
    for radius, colour in ((0.3, dark), (0.27, cream), (0.24, red), (0.16, gold), (0.12, dark), (0.05, cream)):
        r = big * radius
        draw.polygon([(c, c - r), (c + r * 1.3, c), (c, c + r), (c - r * 1.3, c)], fill=colour)
    border = big * 0.1
    draw.rectangle((0, 0, big, big), outline=dark, width=int(border))
    draw.rectangle((border * 0.35, border * 0.35, big - border * 0.35, big - border * 0.35), outline=cream,
                   width=2 * scale)
    draw.rectangle((border, border, big - border, big - border), outline=gold, width=3 * scale)
    for k in range(24):
        t = (k + 0.5) / 24
        for x, y in ((t * big, border * 0.65), (t * big, big - border * 0.65), (border * 0.65, t * big),
                     (big - border * 0.65, t * big)):
            d = border * 0.18
            draw.polygon([(x, y - d), (x + d, y), (x, y + d), (x - d, y)], fill=gold)
    image = image.resize((size, size), Image.LANCZOS)
    weave = Image.blend(grain((size, size), seed, 0.5), fractal((size, size), (8, 8), 3, seed + 1), 0.5)
    weave = weave.point(lambda v: 214 + v // 6)
    return ImageChops.multiply(image, Image.merge("RGB", (weave, weave, weave)))


def felt(size=512, seed=2):
    fibres = grain((size, size), seed, 0.8)
    mottle = fractal((size, size), (8, 8), 3, seed + 1)
    figure = ImageOps.autocontrast(Image.blend(fibres, mottle, 0.3), cutoff=1)
    return ImageOps.colorize(figure, (34, 104, 58), (92, 178, 114), mid=(58, 142, 84))


def sand(size=512, seed=3):
    fine = grain((size, size), seed, 0.6)
    ripples = lut(fractal((size, size), (3, 12), 3, seed + 1), lambda v: 128 + 60 * math.sin(v * 0.3))
    drift = fractal((size, size), (8, 8), 4, seed + 2)
    figure = ImageOps.autocontrast(Image.blend(Image.blend(fine, ripples, 0.35), drift, 0.3), cutoff=1)
    image = ImageOps.colorize(figure, (184, 156, 112), (246, 232, 200), mid=(222, 198, 154))
    rng = random.Random(seed + 3)
    draw = ImageDraw.Draw(image)
    for _ in range(size * 3):
        x, y = rng.randrange(size), rng.randrange(size)
        tone = rng.choice([(150, 124, 92), (120, 104, 88), (250, 246, 236)])
        draw.point((x, y), fill=tone)
    return image


def tiles(size=512, count=8, seed=4):
    """Glazed white tiles with a light blue pattern: a ring, a small flower in the middle and
    quarter circles in the corners that meet the next tiles' to make circles."""
    scale = 4
    big = size * scale
    cell = big // count
    grout = 3 * scale
    grout_colour = (214, 208, 194)
    image = Image.new("RGB", (big, big), grout_colour)
    draw = ImageDraw.Draw(image)
    rng = random.Random(seed)
    blue = (120, 162, 212)
    yellow = (236, 196, 106)
    for i in range(count):
        for j in range(count):
            x0, y0 = i * cell + grout // 2, j * cell + grout // 2
            x1, y1 = x0 + cell - grout, y0 + cell - grout
            glaze = tuple(v + rng.randint(-5, 3) for v in (244, 242, 234))
            draw.rectangle((x0, y0, x1, y1), fill=glaze)
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            r = (x1 - x0) / 2
            for qx, qy in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
                draw.pieslice((qx - r * 0.3, qy - r * 0.3, qx + r * 0.3, qy + r * 0.3), 0, 360, fill=blue)
            draw.ellipse((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), outline=blue, width=2 * scale)
            for k in range(4):
                a = math.pi / 2 * k + math.pi / 4
                px, py = cx + r * 0.22 * math.cos(a), cy + r * 0.22 * math.sin(a)
                draw.ellipse((px - r * 0.15, py - r * 0.15, px + r * 0.15, py + r * 0.15), fill=blue)
            draw.ellipse((cx - r * 0.1, cy - r * 0.1, cx + r * 0.1, cy + r * 0.1), fill=yellow)
    # Grout last, over the corner circles.
    for k in range(count + 1):
        draw.rectangle((k * cell - grout // 2, 0, k * cell + grout // 2, big), fill=grout_colour)
        draw.rectangle((0, k * cell - grout // 2, big, k * cell + grout // 2), fill=grout_colour)
    image = image.resize((size, size), Image.LANCZOS)
    glaze = grain((size, size), seed + 1, 1.2).point(lambda v: 236 + v // 16)
    return ImageChops.multiply(image, Image.merge("RGB", (glaze, glaze, glaze)))


def marble(size=512, seed=5):
    """White marble with grey veins running across at a slant, bent by turbulence."""
    rows = []
    for y in range(size):
        rows.append(bytes(((x + y) * 256 // size) % 256 for x in range(size)))
    slant = Image.frombytes("L", (size, size), b"".join(rows))
    turbulence = fractal((size, size), (4, 4), 5, seed, persistence=0.55)
    bent = ImageChops.add_modulo(slant, turbulence.point(lambda v: v * 3 // 4))
    veins = lut(bent, lambda v: 255 - 150 * (1 - abs(math.sin(math.pi * v / 128))) ** 5)
    veins = periodic(veins, lambda big: big.filter(ImageFilter.GaussianBlur(1.2)))
    clouds = fractal((size, size), (6, 6), 4, seed + 1)
    figure = ImageChops.multiply(veins, clouds.point(lambda v: 205 + v // 5))
    return ImageOps.colorize(figure, (96, 98, 108), (246, 244, 238), mid=(200, 200, 204))


def sea_and_sky(size=512, seed=6):
    """A wall of open view: sand at the foot, surf, the sea up to the horizon at eye height and
    a sky with clouds. Rows are counted from the top of the picture."""
    w = h = size
    horizon = int(h * 0.64)
    shore = int(h * 0.86)
    image = Image.new("RGB", (w, h))
    px = image.load()
    for y in range(h):
        if y < horizon:
            t = (y / horizon) ** 1.6
            colour = tuple(int(a + (b - a) * t) for a, b in zip((72, 128, 196), (206, 226, 238)))
        elif y < shore:
            t = (y - horizon) / (shore - horizon)
            colour = tuple(int(a + (b - a) * t) for a, b in zip((34, 96, 140), (64, 172, 178)))
        else:
            colour = (222, 198, 154)
        for x in range(w):
            px[x, y] = colour
    # Clouds: soft white heaps, flattened towards the horizon.
    heap = fractal((w, h), (4, 8), 5, seed)
    fade = Image.new("L", (w, h))
    fade.putdata([min(255, max(0, int(255 * (1 - (y / horizon) ** 3)))) if y < horizon else 0
                  for y in range(h) for _ in range(w)])
    cloud = ImageChops.multiply(lut(heap, lambda v: (v - 138) * 3.0), fade)
    image = Image.composite(Image.new("RGB", (w, h), (250, 250, 250)), image, cloud)
    # Waves: light streaks along the water, closer together towards the horizon.
    streaks = lut(noise((w, h), (6, 128), seed + 1), lambda v: (v - 150) * 2.2)
    water = Image.new("L", (w, h))
    water.putdata([160 if horizon <= y < shore else 0 for y in range(h) for _ in range(w)])
    image = Image.composite(Image.new("RGB", (w, h), (214, 236, 240)), image, ImageChops.multiply(streaks, water))
    # Surf along the shore, and sand grain below it.
    line = noise((w, 1), (8, 1), seed + 2)
    grains = grain((w, h), seed + 3, 0.6)
    px = image.load()
    line_px = line.load()
    grain_px = grains.load()
    for x in range(w):
        edge = shore - 6 + line_px[x, 0] * 10 // 255
        for y in range(edge - 5, h):
            if y < edge:
                a = (y - (edge - 5)) / 5
                px[x, y] = tuple(int(c + (250 - c) * a) for c in px[x, y])
            elif y < edge + 3:
                px[x, y] = (244, 244, 236)
            else:
                d = (grain_px[x, y] - 128) // 6
                wet = max(0.0, 1 - (y - edge - 3) / 14)
                base = tuple(int(s * (1 - 0.25 * wet)) for s in (222, 198, 154))
                px[x, y] = tuple(max(0, min(255, c + d)) for c in base)
    return image


def wallpaper(size=512, seed=7):
    """Warm striped paper above a dark panelled dado; rows from the top of the picture. The dado
    and its rail come level with the table's edge seen from a seat."""
    w = h = size
    dado_top = int(h * 0.75)
    image = Image.new("RGB", (w, h))
    draw = ImageDraw.Draw(image)
    stripe = w // 16
    paper = fractal((w, h), (16, 16), 3, seed).point(lambda v: 232 + v // 11)
    for k in range(16):
        colour = (170, 92, 60) if k % 2 == 0 else (150, 76, 50)
        draw.rectangle((k * stripe, 0, (k + 1) * stripe - 1, dado_top), fill=colour)
        draw.line((k * stripe, 0, k * stripe, dado_top), fill=(196, 146, 76))
        if k % 2 == 0:
            # Small lozenges down the wide stripes.
            cx = k * stripe + stripe / 2
            for m in range(0, dado_top, stripe):
                cy = m + stripe / 2
                draw.polygon([(cx, cy - 9), (cx + 6, cy), (cx, cy + 9), (cx - 6, cy)], fill=(184, 112, 70))
    image = ImageChops.multiply(image, Image.merge("RGB", (paper, paper, paper)))
    panel = wood(size=w, columns=8, seed=seed + 1, light=(150, 96, 58), mid=(112, 68, 38), dark=(70, 40, 22))
    image.paste(panel.crop((0, dado_top, w, h)), (0, dado_top))
    draw = ImageDraw.Draw(image)
    for k in range(4):
        x0 = k * w // 4 + 10
        x1 = (k + 1) * w // 4 - 10
        draw.rectangle((x0, dado_top + 18, x1, h - 16), outline=(58, 32, 18), width=2)
        draw.rectangle((x0 + 3, dado_top + 21, x1 - 3, h - 19), outline=(164, 112, 70), width=1)
    draw.rectangle((0, dado_top - 6, w, dado_top + 4), fill=(96, 56, 30))
    draw.line((0, dado_top - 6, w, dado_top - 6), fill=(170, 118, 72), width=2)
    draw.rectangle((0, h - 8, w, h), fill=(70, 40, 22))
    return image


def bark(size=256, seed=8):
    """Fibres along a palm trunk (up the picture) crossed by the scars of old leaves."""
    fibres = Image.blend(noise((size, size), (48, 4), seed), grain((size, size), seed + 1, 0.7), 0.4)
    scars = lut(noise((size, size), (2, 24), seed + 2), lambda v: 128 + 127 * math.sin(v * 0.35))
    figure = ImageOps.autocontrast(Image.blend(fibres, scars, 0.35), cutoff=1)
    return ImageOps.colorize(figure, (84, 64, 46), (196, 168, 128), mid=(142, 114, 84))


def canvas(size=256, panels=8, seed=9):
    """Awning cloth in panels of two colours that alternate round the parasol, woven."""
    image = Image.new("RGB", (size, size))
    draw = ImageDraw.Draw(image)
    width = size // panels
    for k in range(panels):
        colour = (250, 246, 236) if k % 2 == 0 else (236, 96, 72)
        draw.rectangle((k * width, 0, (k + 1) * width - 1, size), fill=colour)
    weave = Image.blend(noise((size, size), (size // 2, 2), seed), noise((size, size), (2, size // 2), seed + 1), 0.5)
    weave = weave.point(lambda v: 222 + v // 8)
    return ImageChops.multiply(image, Image.merge("RGB", (weave, weave, weave)))


# Dominoes

def domino_face(size=256, seed=10):
    """Ivory: warm white with a faint grain along the domino."""
    figure = Image.blend(noise((size, size), (24, 6), seed), grain((size, size), seed + 1, 1.0), 0.6)
    figure = ImageOps.autocontrast(figure, cutoff=1)
    return ImageOps.colorize(figure, (240, 233, 214), (254, 252, 244), mid=(249, 245, 232))


def _card_back(size, background, ink, pattern, seed):
    scale = 4
    big = size * scale
    image = Image.new("RGB", (big, big), background)
    draw = ImageDraw.Draw(image)
    pattern(draw, big, scale)
    # A double frame round the whole back.
    for inset, width in ((9, 3), (17, 1)):
        draw.rectangle((inset * scale, inset * scale, big - inset * scale, big - inset * scale),
                       outline=ink, width=width * scale)
    image = image.resize((size, size), Image.LANCZOS)
    sheen = grain((size, size), seed, 1.0).point(lambda v: 240 + v // 16)
    return ImageChops.multiply(image, Image.merge("RGB", (sheen, sheen, sheen)))


def domino_back(size=256, seed=11):
    """Burgundy with a fine cream lattice and a dot where the lines cross."""
    ink = (246, 230, 196)

    def lattice(draw, big, scale):
        step = big // 8
        for k in range(-8, 17):
            draw.line((k * step, 0, k * step + big, big), fill=ink, width=scale + 1)
            draw.line((k * step, big, k * step + big, 0), fill=ink, width=scale + 1)
        for i in range(9):
            for j in range(9):
                x, y = i * step, j * step
                draw.ellipse((x - 3 * scale, y - 3 * scale, x + 3 * scale, y + 3 * scale), fill=ink)
                cx, cy = x + step / 2, y + step / 2
                draw.ellipse((cx - 2 * scale, cy - 2 * scale, cx + 2 * scale, cy + 2 * scale), fill=(214, 150, 120))

    return _card_back(size, (150, 36, 48), ink, lattice, seed)


def domino_back_waves(size=256, seed=12):
    """Deep blue with rows of white scalloped waves."""
    ink = (240, 246, 250)

    def waves(draw, big, scale):
        r = big // 8
        for row in range(-1, 18):
            y = row * r // 2
            shift = (row % 2) * r
            for col in range(-1, 6):
                cx = col * 2 * r + shift
                for ring in (1.0, 0.72, 0.44):
                    rr = r * ring
                    draw.ellipse((cx - rr, y - rr, cx + rr, y + rr), fill=(28, 62, 124) if ring != 0.72 else (46, 96, 164),
                                 outline=ink, width=scale + 1)

    return _card_back(size, (28, 62, 124), ink, waves, seed)


TEXTURES = [
    ("wood.jpg", wood),
    ("wood grain.jpg", wood_grain),
    ("rug.jpg", rug),
    ("felt.jpg", felt),
    ("sand.jpg", sand),
    ("tiles.jpg", tiles),
    ("marble.jpg", marble),
    ("sea and sky.jpg", sea_and_sky),
    ("wallpaper.jpg", wallpaper),
    ("bark.jpg", bark),
    ("canvas.jpg", canvas),
    ("domino face.jpg", domino_face),
    ("domino back.jpg", domino_back),
    ("domino back waves.jpg", domino_back_waves),
]


def main():
    folder = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                           "themes", "textures"))
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, paint in TEXTURES:
        path = save(paint(), name, folder)
        size = os.path.getsize(path)
        total += size
        print(f"{name:24} {Image.open(path).size[0]}x{Image.open(path).size[1]}  {size:7} bytes")
    print(f"{'total':24} {total:17} bytes")


if __name__ == "__main__":
    main()

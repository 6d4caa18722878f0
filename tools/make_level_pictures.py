#!/usr/bin/python3
"""Draws the pictures of every level and story: per level the world map "targetmap.bmp"
(690 x 320) and the intro picture "introimage.bmp" (240 x 180), per story "mod-completed.png"
(800 x 500), and zem-content/mod-completed.png, the untitled one a new story starts with. The levels are found from the stories themselves: every NAME.mod in DATA_DIR names
its story folder on its second line, and that folder's level-list names the levels in play order.
A story with an English edition (a folder en/ in its story folder) also gets its pictures with
English words in en/, titled by the story file's "title-en" line.

The map is ours: coarse continent outlines drawn from memory as longitude/latitude polygons,
shown as a dot screen with a bright coast, a 30-degree grid and a legend. Host markers and names
are drawn over it by the game in the skin's colours, so the map keeps to dim blue-greys.

Usage: tools/make_level_pictures.py DATA_DIR
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ngart  # noqa: E402

MAP_W, MAP_H = 690, 320

# The words the pictures show, per language edition ("id" is the story's own folder). The intro
# captions are keyed by their Indonesian word.
WORDS = {
    "id": {
        "projection": "LEVEL %02d  //  PROYEKSI EKUIREKTANGULAR",
        "legend": "LEGENDA",
        "north": "U",
        "locked": "terkunci",
        "open": "terbuka",
        "cracking": "memecahkan...",
        "done": "CERITA SELESAI",
        # One level, more levels.
        "done-line": ("%d level terselesaikan tanpa tertangkap. Jaringan ini milik Anda.",) * 2,
        "done-any": "Semua level terselesaikan tanpa tertangkap. Jaringan ini milik Anda.",
        "done-key": "ENTER: cerita berikutnya    ESC: menu utama",
        "captions": {},
    },
    "en": {
        "projection": "LEVEL %02d  //  EQUIRECTANGULAR PROJECTION",
        "legend": "LEGEND",
        "north": "N",
        "locked": "locked",
        "open": "open",
        "cracking": "cracking...",
        "done": "STORY COMPLETE",
        "done-line": ("%d level finished without getting caught. This network is yours.",
                      "%d levels finished without getting caught. This network is yours."),
        "done-key": "ENTER: next story    ESC: main menu",
        "done-any": "Every level finished without getting caught. This network is yours.",
        "captions": {"AKSES": "ACCESS", "ENKRIPSI": "ENCRYPTION", "PELACAKAN": "TRACE",
                     "JARINGAN": "NETWORK"},
    },
}
LAT_TOP, LAT_BOTTOM = 80.0, -60.0

# Continents and large islands as (longitude, latitude) outlines, west to east.
LAND = {
    "north-america": [
        (-168, 66), (-162, 70), (-156, 71), (-140, 70), (-128, 70), (-115, 68), (-95, 72), (-85, 70),
        (-80, 64), (-90, 58), (-82, 53), (-78, 58), (-70, 60), (-64, 58), (-56, 52), (-60, 46),
        (-66, 44), (-70, 42), (-76, 38), (-76, 35), (-81, 31), (-80, 26), (-82, 28), (-85, 30),
        (-90, 29), (-97, 27), (-97, 22), (-92, 18), (-87, 21), (-88, 16), (-84, 11), (-80, 8),
        (-83, 9), (-86, 12), (-92, 15), (-100, 17), (-105, 20), (-110, 24), (-115, 30), (-118, 34),
        (-122, 37), (-124, 42), (-124, 48), (-130, 54), (-136, 58), (-146, 60), (-152, 59),
        (-158, 57), (-164, 55), (-160, 58), (-165, 62)],
    "greenland": [(-55, 60), (-44, 60), (-40, 65), (-22, 70), (-20, 76), (-18, 81), (-35, 83),
                  (-60, 82), (-70, 78), (-58, 75), (-55, 70), (-52, 65)],
    "iceland": [(-24, 64), (-14, 64), (-14, 66), (-22, 66.5)],
    "south-america": [
        (-80, 8), (-75, 11), (-72, 12), (-62, 10), (-52, 5), (-50, 0), (-44, -2), (-35, -6),
        (-38, -13), (-40, -20), (-48, -25), (-54, -34), (-58, -38), (-65, -41), (-66, -46),
        (-68, -51), (-70, -55), (-74, -52), (-75, -46), (-73, -38), (-71, -30), (-70, -18),
        (-76, -14), (-80, -6), (-80, 0), (-78, 4)],
    "eurasia": [
        (-9, 43), (-9, 37), (-2, 36), (3, 41), (9, 44), (12, 44), (18, 40), (16, 38), (19, 42),
        (20, 40), (23, 37), (26, 40), (29, 41), (36, 36), (35, 32), (34, 28), (39, 22), (43, 13),
        (45, 13), (52, 16), (57, 18), (59, 22), (56, 26), (52, 24), (50, 30), (48, 30), (56, 27),
        (62, 25), (67, 24), (70, 21), (73, 16), (77, 8), (80, 10), (80, 15), (87, 22), (92, 22),
        (94, 17), (98, 16), (98, 8), (100, 4), (104, 1), (103, 5), (101, 13), (105, 9), (109, 12),
        (108, 18), (106, 21), (110, 21), (117, 24), (121, 30), (122, 37), (118, 38), (121, 40),
        (126, 38), (127, 35), (129, 36), (130, 42), (135, 44), (141, 48), (141, 53), (137, 54),
        (143, 59), (155, 59), (156, 52), (162, 56), (163, 60), (175, 62), (180, 65), (180, 69),
        (170, 70), (160, 70), (150, 72), (140, 72), (130, 72), (120, 73), (112, 76), (104, 78),
        (95, 76), (80, 73), (70, 73), (68, 69), (60, 70), (55, 68), (44, 68), (40, 66), (34, 69),
        (28, 71), (20, 70), (14, 67), (10, 63), (5, 61), (5, 58), (8, 57), (11, 58), (12, 56),
        (10, 54), (8, 54), (5, 53), (2, 51), (-1, 50), (-4, 48), (-2, 47), (-1, 45), (-2, 43)],
    "britain": [(-5, 50), (1, 51), (2, 53), (0, 54), (-2, 56), (-3, 58.5), (-6, 58), (-5, 55),
                (-3, 54), (-4, 52)],
    "ireland": [(-10, 52), (-6, 52), (-6, 55), (-8, 55.3)],
    "africa": [
        (-17, 21), (-16, 12), (-13, 8), (-8, 4), (-3, 5), (5, 6), (9, 4), (10, -1), (12, -6),
        (13, -12), (12, -18), (15, -27), (18, -34), (20, -35), (26, -34), (32, -29), (35, -24),
        (36, -18), (40, -15), (40, -10), (39, -5), (42, -1), (46, 2), (51, 11), (44, 11), (43, 12),
        (38, 18), (35, 24), (33, 30), (30, 31), (20, 32), (19, 30), (11, 33), (10, 37), (2, 37),
        (-5, 36), (-10, 31), (-13, 27)],
    "madagascar": [(44, -25), (47, -25), (50, -15), (49, -12), (44, -17)],
    "australia": [
        (114, -22), (114, -34), (118, -35), (124, -33), (131, -31), (135, -34), (138, -35),
        (140, -38), (146, -39), (150, -37), (153, -30), (153, -25), (146, -19), (145, -15),
        (142, -11), (141, -17), (136, -15), (137, -12), (131, -11), (126, -14), (122, -18)],
    "sumatra": [(95, 5.5), (98, 4), (104, -2), (106, -6), (104, -5.8), (101, -2.5), (97, 2)],
    "java": [(105.5, -6), (110, -6.6), (114.5, -7), (114.5, -8.6), (108, -8), (105.5, -7)],
    "borneo": [(109, 1), (110, -3), (114, -4), (116, -3), (118, 1), (119, 5), (117, 7), (115, 5),
               (111, 2)],
    "sulawesi": [(119, -5.5), (120, -1), (121, 1), (125, 1.5), (122, 0), (121, -2), (123, -4.5),
                 (121, -5)],
    "new-guinea": [(131, -1), (135, -3), (138, -2), (141, -3), (147, -6), (150, -10), (144, -8),
                   (141, -9), (138, -8), (135, -4.5), (132, -3)],
    "japan": [(130, 31), (135, 34), (140, 36), (141, 41), (140, 45), (145, 44), (142, 40),
              (141, 36), (136, 33), (131, 33)],
    "philippines": [(120, 18), (122, 18.5), (122, 14), (124, 12), (126, 7), (125, 6), (122, 7),
                    (121, 12), (120, 14)],
    "new-zealand-n": [(172, -34), (175, -37), (178.5, -38), (175, -41.5), (172.5, -40.5),
                      (174, -39)],
    "new-zealand-s": [(172.5, -41), (174, -42), (171, -44), (169, -46.5), (166.5, -46),
                      (170, -43)],
}

# Places with many lights; a few of them glow on every map.
CITIES = [(-74, 40.7), (-118, 34), (-87.6, 41.9), (-0.1, 51.5), (2.3, 48.9), (13.4, 52.5),
          (37.6, 55.8), (139.7, 35.7), (116.4, 39.9), (121.5, 31.2), (103.8, 1.35),
          (106.8, -6.2), (112.7, -7.3), (110.4, -7.0), (98.7, 3.6), (151.2, -33.9), (-46.6, -23.5),
          (28, -26.2), (31.2, 30), (77.2, 28.6), (72.9, 19.1), (55.3, 25.2), (-99.1, 19.4),
          (100.5, 13.8), (126.9, 37.6), (-123.1, 49.3), (18.1, 59.3), (-58.4, -34.6), (3.4, 6.5)]


# The game draws the trace countdown ("Waktu terlacak: 10:0 s") in the map's bottom left corner,
# 10 pixels in from the picture's left edge and 18 pixels above its bottom, up to this column.
TRACE_TEXT_RIGHT = 200


def to_map(lon, lat, w=MAP_W, h=MAP_H):
    return ((lon + 180.0) / 360.0 * (w - 1), (LAT_TOP - lat) / (LAT_TOP - LAT_BOTTOM) * (h - 1))


def land_mask(w, h, ss=4):
    """The land as a mask, drawn large and shrunk so that the coasts are smooth."""
    big = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(big)
    for outline in LAND.values():
        d.polygon([to_map(lon, lat, w * ss, h * ss) for lon, lat in outline], fill=255)
    return big.resize((w, h), Image.LANCZOS)


def legend_spot(markers, w=MAP_W, h=MAP_H):
    """Top left corner of the 118 x 60 legend: the first of a few spots over open ocean that no
    marker or name of the level covers (markers: boxes in picture pixels)."""
    spots = [(6, h - 96), (6, 34), (250, h - 96), (6, 120)]
    for sx, sy in spots:
        if not any(sx - 2 <= x1 and x0 <= sx + 120 and sy - 2 <= y1 and y0 <= sy + 62
                   for x0, y0, x1, y1 in markers):
            return sx, sy
    return spots[0]


def level_markers(level_dir):
    """Boxes that the game draws over the map for this level: the player's machine and every host,
    each with its name to the right (positions in the level's files lie 5 pixels left of the
    picture's)."""
    def box(x, y, name):
        return (x + 5 - 6, y - 7, x + 5 + 8 + 7 * len(name), y + 10)
    out = []
    try:
        words = open(os.path.join(level_dir, "levelinfo"), encoding="utf-8").read().split()
        out.append(box(int(words[0]), int(words[1]), "localhost"))
        hosts = open(os.path.join(level_dir, "hostlist"), encoding="utf-8").read().split()
        for name in hosts[1:1 + 2 * int(hosts[0]):2]:
            info = open(os.path.join(level_dir, name, "info"), encoding="utf-8").read().split()
            out.append(box(int(info[0]), int(info[1]), name))
    except (OSError, ValueError, IndexError):
        pass  # a level being written: the legend takes its usual place
    return out


def world_map(label, level_no, seed, tint=(70, 150, 160), markers=(), words=WORDS["id"]):
    """The level's target map: ocean, dotted land with a lit coast, grid, lights and a legend."""
    w, h = MAP_W, MAP_H
    rnd = random.Random(seed)
    img = ngart.vgradient(w, h, (8, 20, 30), (5, 11, 18))
    d = ImageDraw.Draw(img)
    grid = (20, 44, 60, 255)
    for lon in range(-180, 181, 30):
        x, _ = to_map(lon, 0)
        d.line([(x, 0), (x, h)], fill=grid)
    for lat in range(-60, 81, 30):
        _, y = to_map(0, lat)
        d.line([(0, y), (w, y)], fill=grid)
    _, eq = to_map(0, 0)
    for x in range(0, w, 8):
        d.line([(x, eq), (x + 4, eq)], fill=(40, 80, 100, 255))

    mask = land_mask(w, h)
    fill = Image.new("RGBA", (w, h), ngart.rgba(ngart.scale(tint, 0.22)))
    img.paste(fill, (0, 0), mask.point(lambda v: int(v * 0.9)))
    dots = Image.new("L", (w, h), 0)
    dd = ImageDraw.Draw(dots)
    for y in range(1, h, 4):
        for x in range(1 + (y // 4) % 2 * 2, w, 4):
            dd.rectangle([x, y, x + 1, y + 1], fill=255)
    dot_mask = Image.composite(dots, Image.new("L", (w, h), 0), mask.point(lambda v: 255 if v > 140 else 0))
    img.paste(Image.new("RGBA", (w, h), ngart.rgba(ngart.scale(tint, 0.62))), (0, 0), dot_mask)
    coast = mask.filter(ImageFilter.FIND_EDGES).point(lambda v: min(255, v * 3))
    coast_glow = coast.filter(ImageFilter.GaussianBlur(2)).point(lambda v: min(255, v * 2))
    img.paste(Image.new("RGBA", (w, h), ngart.rgba(ngart.scale(tint, 0.5))), (0, 0), coast_glow)
    img.paste(Image.new("RGBA", (w, h), ngart.rgba(tint)), (0, 0), coast)

    # City lights: a soft halo and a bright core; each level lights a different handful.
    lights = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ld = ImageDraw.Draw(lights)
    for lon, lat in CITIES:
        if rnd.random() < 0.3:
            continue
        x, y = to_map(lon, lat)
        ngart.circle(ld, x, y, 1.2, fill=(255, 230, 170, 230))
    img.alpha_composite(ngart.glow(lights, 2.5, 2.0))

    small = ngart.font(8, bold=False)
    label_col = (70, 120, 140, 255)
    # The bottom left corner stays free: the game writes the trace countdown there.
    for lon in range(-150, 180, 30):
        x, _ = to_map(lon, 0)
        if x < TRACE_TEXT_RIGHT:
            continue
        d.text((x + 2, h - 11), "%d%s" % (abs(lon), "E" if lon > 0 else ("W" if lon < 0 else "")),
               font=small, fill=label_col)
    for lat in range(-30, 81, 30):
        _, y = to_map(0, lat)
        d.text((w - 22, y + 1), "%d%s" % (abs(lat), "N" if lat > 0 else ("S" if lat < 0 else "")),
               font=small, fill=label_col)

    # Title strip top left, legend where the level's markers leave room (first choice: low on the
    # left, above the trace countdown).
    tiny = ngart.font(9)
    img.alpha_composite(Image.new("RGBA", (236, 27), (6, 14, 22, 200)), (2, 2))
    d.text((6, 4), label.upper(), font=tiny, fill=(110, 170, 190, 255))
    d.text((6, 15), words["projection"] % level_no, font=small,
           fill=(70, 120, 140, 255))
    lx, ly = legend_spot(markers, w, h)
    box = Image.new("RGBA", (118, 60), (6, 14, 22, 210))
    img.alpha_composite(box, (lx, ly))
    d.rectangle([lx, ly, lx + 117, ly + 59], outline=(50, 100, 120, 255))
    d.text((lx + 6, ly + 4), words["legend"], font=tiny, fill=(120, 180, 200, 255))
    sym = (150, 210, 220, 255)
    cx, cy = lx + 12, ly + 24
    for a, b in (((cx - 5, cy), (cx - 2, cy)), ((cx + 2, cy), (cx + 5, cy)),
                 ((cx, cy - 5), (cx, cy - 2)), ((cx, cy + 2), (cx, cy + 5))):
        d.line([a, b], fill=sym)
    d.text((lx + 24, cy - 5), "server", font=small, fill=sym)
    cy += 13
    d.rectangle([cx - 4, cy - 4, cx + 4, cy + 4], outline=sym)
    d.text((lx + 24, cy - 5), "localhost", font=small, fill=sym)
    cy += 13
    d.line([(cx - 6, cy), (cx + 6, cy)], fill=sym)
    d.text((lx + 24, cy - 5), "bounced link", font=small, fill=sym)
    # A compass rose over the southern Indian Ocean.
    rx, ry = to_map(80, -38)
    for ang, ln in ((0, 12), (90, 8), (180, 8), (270, 8)):
        a = math.radians(ang - 90)
        d.line([(rx, ry), (rx + ln * math.cos(a), ry + ln * math.sin(a))], fill=(90, 150, 170, 255))
    d.text((rx - 3, ry - 24), words["north"], font=small, fill=(120, 180, 200, 255))
    d.rectangle([0, 0, w - 1, h - 1], outline=(40, 80, 100, 255))
    return ngart.scanlines(img, 0.92)


# ------------------------------------------------------------------ intro pictures (240 x 180)
def _frame(img, colour, caption):
    d = ImageDraw.Draw(img)
    w, h = img.size
    d.rectangle([0, 0, w - 1, h - 1], outline=ngart.rgba(colour))
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
        d.line([(cx, cy), (cx + 14 * sx, cy)], fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.5)), width=2)
        d.line([(cx, cy), (cx, cy + 14 * sy)], fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.5)), width=2)
    d.rectangle([6, h - 20, 6 + 8 * len(caption) + 10, h - 7], fill=ngart.rgba(ngart.scale(colour, 0.25)))
    d.text((11, h - 19), caption, font=ngart.font(10), fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.4)))


def _base(colour, seed):
    img = ngart.vgradient(240, 180, ngart.scale(colour, 0.16), ngart.scale(colour, 0.05))
    rnd = random.Random(seed)
    d = ImageDraw.Draw(img)
    for x in range(0, 240, 20):
        d.line([(x, 0), (x, 180)], fill=ngart.rgba(ngart.scale(colour, 0.12)))
    for y in range(0, 180, 20):
        d.line([(0, y), (240, y)], fill=ngart.rgba(ngart.scale(colour, 0.12)))
    return img, rnd


def intro_servers(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for rack in range(3):
        x0 = 28 + rack * 64
        d.rectangle([x0, 22, x0 + 52, 150], fill=ngart.rgba(ngart.scale(colour, 0.18)),
                    outline=ngart.rgba(ngart.scale(colour, 0.8)))
        for u in range(10):
            y = 28 + u * 12
            d.rectangle([x0 + 4, y, x0 + 48, y + 9], outline=ngart.rgba(ngart.scale(colour, 0.45)))
            for led in range(3):
                on = rnd.random() < 0.6
                c = (255, 90, 70) if (on and rnd.random() < 0.12) else (ngart.mix(colour, (255, 255, 255), 0.4) if on else ngart.scale(colour, 0.3))
                d.rectangle([x0 + 36 + led * 4, y + 3, x0 + 37 + led * 4, y + 5], fill=ngart.rgba(c))
            for s in range(6):
                d.line([(x0 + 7 + s * 4, y + 2), (x0 + 7 + s * 4, y + 7)], fill=ngart.rgba(ngart.scale(colour, 0.35)))
    img.alpha_composite(ngart.glow(layer, 2, 1.2))
    return img


def intro_radar(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx, cy, r = 120, 84, 70
    for k in range(1, 5):
        ngart.circle(d, cx, cy, r * k / 4, outline=ngart.rgba(ngart.scale(colour, 0.6)))
    d.line([(cx - r, cy), (cx + r, cy)], fill=ngart.rgba(ngart.scale(colour, 0.4)))
    d.line([(cx, cy - r), (cx, cy + r)], fill=ngart.rgba(ngart.scale(colour, 0.4)))
    sweep = rnd.uniform(0, 360)
    for i in range(20):  # the beam's fading wake, newest slice brightest
        d.pieslice([cx - r, cy - r, cx + r, cy + r], sweep - (i + 1) * 3, sweep - i * 3,
                   fill=ngart.rgba(colour, int(150 * (1 - i / 20))))
    a = math.radians(sweep)
    d.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], fill=ngart.rgba(colour), width=2)
    for _ in range(6):
        a, rr = rnd.uniform(0, 2 * math.pi), rnd.uniform(12, r - 6)
        ngart.circle(d, cx + rr * math.cos(a), cy + rr * math.sin(a), 2.5, fill=(255, 255, 255, 255))
    img.alpha_composite(ngart.glow(layer, 2.5, 1.4))
    return img


def intro_lock(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(14):  # circuit traces running into the lock
        y = rnd.randrange(20, 150)
        x = rnd.choice((rnd.randrange(5, 60), rnd.randrange(180, 235)))
        tx = 90 if x < 120 else 150
        d.line([(x, y), ((x + tx) // 2, y), ((x + tx) // 2, 100), (tx, 100)], fill=ngart.rgba(ngart.scale(colour, 0.45)))
        ngart.circle(d, x, y, 2, fill=ngart.rgba(colour))
    d.arc([92, 30, 148, 90], 180, 360, fill=ngart.rgba(colour), width=7)
    d.line([(95, 60), (95, 72)], fill=ngart.rgba(colour), width=7)
    d.line([(145, 60), (145, 72)], fill=ngart.rgba(colour), width=7)
    d.rounded_rectangle([80, 70, 160, 135], 6, fill=ngart.rgba(ngart.scale(colour, 0.3)), outline=ngart.rgba(colour), width=2)
    ngart.circle(d, 120, 96, 7, fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.6)))
    d.polygon([(116, 100), (124, 100), (127, 120), (113, 120)], fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.6)))
    img.alpha_composite(ngart.glow(layer, 2.5, 1.3))
    return img


def intro_network(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    nodes = [(rnd.randrange(20, 220), rnd.randrange(18, 145)) for _ in range(14)]
    for i, a in enumerate(nodes):
        near = sorted(nodes, key=lambda b: (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2)[1:3]
        for b in near:
            d.line([a, b], fill=ngart.rgba(ngart.scale(colour, 0.55)))
    path = nodes[:5]
    d.line(path, fill=ngart.rgba((255, 220, 120)), width=2)
    for i, (x, y) in enumerate(nodes):
        r = 5 if i < 5 else 3
        ngart.circle(d, x, y, r, fill=ngart.rgba(ngart.scale(colour, 0.3)), outline=ngart.rgba(colour))
    img.alpha_composite(ngart.glow(layer, 2, 1.4))
    return img


def intro_money(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    base_y = 140
    for i in range(9):
        hgt = 20 + int(90 * (0.5 + 0.5 * math.sin(i * 0.9 + seed))) * (i + 3) // 11
        x = 20 + i * 22
        d.rectangle([x, base_y - hgt, x + 14, base_y], fill=ngart.rgba(ngart.scale(colour, 0.35)), outline=ngart.rgba(colour))
    pts = [(27 + i * 22, base_y - 30 - i * 9 - rnd.randrange(12)) for i in range(9)]
    d.line(pts, fill=ngart.rgba((255, 220, 120)), width=2)
    d.text((150, 18), "$", font=ngart.font(40), fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.5)))
    d.line([(14, base_y), (226, base_y)], fill=ngart.rgba(colour))
    img.alpha_composite(ngart.glow(layer, 2, 1.3))
    return img


def intro_globe(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx, cy, r = 120, 82, 66
    for k in range(-2, 3):
        y = cy + r * math.sin(math.radians(k * 30))
        half = r * math.cos(math.radians(k * 30))
        d.ellipse([cx - half, y - half * 0.18, cx + half, y + half * 0.18], outline=ngart.rgba(ngart.scale(colour, 0.6)))
    for k in range(6):
        half = r * abs(math.cos(math.radians(k * 30)))
        d.ellipse([cx - half, cy - r, cx + half, cy + r], outline=ngart.rgba(ngart.scale(colour, 0.6)))
    ngart.circle(d, cx, cy, r, outline=ngart.rgba(colour), width=2)
    sat = (cx + 80, cy - 50)
    d.line([sat, (cx + 20, cy - 10)], fill=ngart.rgba((255, 220, 120)))
    d.rectangle([sat[0] - 4, sat[1] - 3, sat[0] + 4, sat[1] + 3], fill=ngart.rgba((255, 240, 200)))
    d.rectangle([sat[0] - 16, sat[1] - 2, sat[0] - 6, sat[1] + 2], fill=ngart.rgba(colour))
    d.rectangle([sat[0] + 6, sat[1] - 2, sat[0] + 16, sat[1] + 2], fill=ngart.rgba(colour))
    img.alpha_composite(ngart.glow(layer, 2, 1.4))
    return img


def first_target(level_dir):
    """The level's first host and its services as (port, locked), from the level's own files, so
    that a picture of a scan shows what the briefing and the game say."""
    try:
        hosts = open(os.path.join(level_dir, "hostlist"), encoding="utf-8").read().split()
        name = hosts[1]
        words = open(os.path.join(level_dir, name, "services"), encoding="utf-8").read().split()
        services = [(int(words[1 + 3 * i]), words[3 + 3 * i] != "none")
                    for i in range(int(words[0]))]
        return name, services
    except (OSError, ValueError, IndexError):
        return "gerbang", [(21, False), (80, True)]


def intro_terminal(colour, seed, level_dir="", words=WORDS["id"]):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle([22, 16, 218, 140], 8, fill=ngart.rgba(ngart.scale(colour, 0.12)), outline=ngart.rgba(colour), width=2)
    fnt = ngart.font(9, bold=False)
    host, services = first_target(level_dir)
    locked = [port for port, closed in services if closed] or [services[0][0]]
    lines = ["$ scan %s" % host]
    lines += ["port %d .. %s" % (port, words["locked"] if closed else words["open"])
              for port, closed in services[:2]]
    lines += ["$ crack %s %d" % (host, locked[0]),
              "[%s] %s" % ("".join(rnd.choice("abcdefghij") for _ in range(6)), words["cracking"]),
              "$ _"]
    for i, t in enumerate(lines):
        d.text((32, 24 + i * 18), t, font=fnt, fill=ngart.rgba(ngart.mix(colour, (255, 255, 255), 0.3)))
    img.alpha_composite(ngart.glow(layer, 2, 1.3))
    return img


def intro_shield(colour, seed):
    img, rnd = _base(colour, seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for row in range(7):  # a wall of bricks behind the shield
        for col in range(-1, 9):
            x = col * 30 + (15 if row % 2 else 0)
            d.rectangle([x + 1, 12 + row * 19, x + 28, 29 + row * 19], outline=ngart.rgba(ngart.scale(colour, 0.3)))
    pts = [(120, 22), (168, 40), (162, 100), (120, 142), (78, 100), (72, 40)]
    d.polygon(pts, fill=ngart.rgba(ngart.scale(colour, 0.25)), outline=ngart.rgba(colour))
    d.line(pts + [pts[0]], fill=ngart.rgba(colour), width=3)
    d.line([(100, 80), (115, 96), (142, 62)], fill=ngart.rgba((255, 255, 255)), width=5)
    img.alpha_composite(ngart.glow(layer, 2.5, 1.3))
    return img


# Level number (from 1) -> picture and colour; stories that are longer wrap around.
INTRO_THEMES = [
    (intro_terminal, (60, 220, 130), "AKSES"),
    (intro_servers, (80, 180, 240), "SERVER"),
    (intro_lock, (240, 190, 70), "ENKRIPSI"),
    (intro_money, (120, 230, 120), "TRANSFER"),
    (intro_network, (90, 200, 220), "BOUNCE"),
    (intro_shield, (230, 110, 90), "FIREWALL"),
    (intro_radar, (200, 120, 240), "PELACAKAN"),
    (intro_globe, (100, 160, 255), "JARINGAN"),
]


def intro_image(story_index, level_no, level_dir, words=WORDS["id"]):
    fn, colour, caption = INTRO_THEMES[(story_index * 6 + level_no - 1) % len(INTRO_THEMES)]
    if fn is intro_terminal:
        img = fn(colour, story_index * 100 + level_no, level_dir, words)
    else:
        img = fn(colour, story_index * 100 + level_no)
    _frame(img, colour, words["captions"].get(caption, caption))
    return ngart.scanlines(img, 0.9)


def mod_completed(title, level_count, words=WORDS["id"]):
    """The story-completed picture: a big seal over a starburst and a line of thanks. Without a
    title or a count it is the stand-in a new story starts with, true of any story."""
    w, h = 800, 500
    img = ngart.vgradient(w, h, (10, 24, 30), (4, 8, 12), 245, 245)
    d = ImageDraw.Draw(img)
    rays = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    rd = ImageDraw.Draw(rays)
    cx, cy = 400, 200
    for i in range(36):
        a0, a1 = math.radians(i * 10), math.radians(i * 10 + 4)
        rd.polygon([(cx, cy), (cx + 700 * math.cos(a0), cy + 700 * math.sin(a0)),
                    (cx + 700 * math.cos(a1), cy + 700 * math.sin(a1))], fill=(60, 200, 170, 18))
    img.alpha_composite(rays)
    seal = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(seal)
    teeth = [(cx + (110 if k % 2 else 98) * math.cos(math.radians(k * 7.5)),
              cy + (110 if k % 2 else 98) * math.sin(math.radians(k * 7.5))) for k in range(48)]
    sd.polygon(teeth, fill=(20, 70, 70, 255), outline=(90, 240, 200, 255))
    ngart.circle(sd, cx, cy, 84, outline=(90, 240, 200, 255), width=3)
    ngart.circle(sd, cx, cy, 74, outline=(60, 170, 150, 255), width=1)
    sd.line([(cx - 34, cy + 2), (cx - 8, cy + 28), (cx + 40, cy - 30)], fill=(220, 255, 240, 255), width=11)
    img.alpha_composite(ngart.glow(seal, 6, 1.5))
    ngart.glow_text(img, (cx, 345), words["done"], ngart.font(40), (120, 255, 210), 5, 1.6, "mm")
    d = ImageDraw.Draw(img)
    if title:
        d.text((cx, 390), title, font=ngart.font(20, mono=False), fill=(200, 240, 230, 255),
               anchor="mm")
    line = words["done-line"][level_count != 1] % level_count if level_count else words["done-any"]
    d.text((cx, 420), line,
           font=ngart.font(13, bold=False, mono=False), fill=(140, 200, 190, 255), anchor="mm")
    d.text((cx, 470), words["done-key"], font=ngart.font(12),
           fill=(90, 170, 160, 255), anchor="mm")
    d.rectangle([0, 0, w - 1, h - 1], outline=(60, 170, 150, 255))
    d.rectangle([3, 3, w - 4, h - 4], outline=(30, 80, 75, 255))
    return ngart.scanlines(img, 0.9)


# ------------------------------------------------------------------ stories
def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\r\n") for line in f]


def stories(data):
    """(titles, story folder, level folder names) of every story folder under zem-stories/.

    The levels are those of the folder's level-list in play order, followed by any further
    level-* folder already there (a story being written may have folders it does not list yet).
    The titles, per language, come from the story file that names the folder: its first line, and
    a line "title-en TITLE" for English; else the folder's name.
    """
    titles = {}
    for name in sorted(os.listdir(data)):
        if name.endswith(".mod") and os.path.isfile(os.path.join(data, name)):
            lines = read_lines(os.path.join(data, name)) + ["", ""]
            named = {"id": lines[0]}
            for line in lines[3:]:
                key, _, value = line.partition(" ")
                if key == "title-en" and value:
                    named["en"] = value
            titles[os.path.normpath(lines[1].replace("\\", "/"))] = named
    found = []
    root = os.path.join(data, "zem-stories")
    for story in sorted(os.listdir(root)):
        folder = os.path.join("zem-stories", story)
        if not os.path.isdir(os.path.join(data, folder)):
            continue
        levels = []
        level_list = os.path.join(data, folder, "level-list")
        if os.path.isfile(level_list):
            words = open(level_list, encoding="utf-8").read().split()
            count = int(words[0]) if words and words[0].lstrip("-").isdigit() else 0
            levels = words[1:1 + max(0, count)]
        levels += [d for d in sorted(os.listdir(os.path.join(data, folder)))
                   if d.startswith("level-") and d not in levels
                   and os.path.isdir(os.path.join(data, folder, d))]
        named = titles.get(os.path.normpath(folder), {"id": story.replace("-", " ").title()})
        found.append((named, folder, levels))
    return found


def main(data):
    for index, (titles, folder, levels) in enumerate(stories(data)):
        # The story's own pictures, then those of each language edition it has; the edition's
        # pictures show the same map and hosts, only their words differ.
        editions = ["id"] + [lang for lang in sorted(WORDS)
                             if lang != "id" and os.path.isdir(os.path.join(data, folder, lang))]
        for lang in editions:
            words, title = WORDS[lang], titles.get(lang, titles["id"])
            into = os.path.join(data, folder) if lang == "id" else os.path.join(data, folder, lang)
            for number, level in enumerate(levels, start=1):
                source = os.path.join(data, folder, level)
                out = os.path.join(into, level)
                os.makedirs(out, exist_ok=True)
                ngart.save(world_map(title, number, index * 1000 + number,
                                     markers=level_markers(source), words=words),
                           os.path.join(out, "targetmap.bmp"))
                ngart.save(intro_image(index, number, source, words),
                           os.path.join(out, "introimage.bmp"))
            ngart.save(mod_completed(title, len(levels), words), os.path.join(into, "mod-completed.png"))
            print("%s%s: %d levels" % (folder, "" if lang == "id" else " (%s)" % lang, len(levels)))
    # The stand-in that `nullgrid-mod new` and `generate` copy into a story, one per language.
    for lang in sorted(WORDS):
        into = os.path.join(data, "zem-content") if lang == "id" else os.path.join(data, "zem-content", lang)
        os.makedirs(into, exist_ok=True)
        ngart.save(mod_completed("", 0, WORDS[lang]), os.path.join(into, "mod-completed.png"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

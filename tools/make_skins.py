#!/usr/bin/python3
"""Draws every skin: its colour file and all interface pictures at the sizes the game draws them.

One table (SKINS) holds each skin's palette and style; every picture is drawn from it, so a new
skin is one more row. Window backgrounds are translucent glass (the game background shows through
faintly); their title bars and decorations sit where the game leaves room for them: text starts
35 pixels down in windows with a title bar, the system panel's progress bar runs at x 91..291,
y 330..349, its hardware icons fill the bay at y 185..295, the messages window's back button is
the area (20, 342, 75, 15).

Every word painted into a picture is in WORDS with its English beside it. A picture that carries
words is drawn once in each language; the English one goes to the skin's en/ folder, which the
game reads when the player plays in English.

Usage: tools/make_skins.py DATA_DIR
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_level_pictures  # noqa: E402
import ngart  # noqa: E402

SKINS = {
    # Green phosphor on black: square corners, scan lines, a soft glow.
    "terminal": dict(
        primary=(60, 235, 120), bright=(200, 255, 215), dim=(22, 96, 52), glass_top=(7, 26, 15),
        glass_bottom=(3, 10, 6), accent=(230, 200, 60), chamfer=0, scan=True, glow=2.0,
        colors=[(210, 255, 220), (90, 175, 130), (60, 235, 120), (230, 200, 60), (45, 155, 100),
                (130, 255, 170), (170, 230, 190)]),
    # Cool blue glass with magenta accents: cut corners, no scan lines, a stronger glow.
    "neon": dict(
        primary=(70, 200, 255), bright=(215, 240, 255), dim=(28, 70, 125), glass_top=(12, 18, 42),
        glass_bottom=(5, 7, 20), accent=(255, 80, 200), chamfer=9, scan=False, glow=3.0,
        colors=[(255, 120, 225), (120, 170, 230), (70, 210, 255), (255, 200, 90), (85, 130, 215),
                (120, 255, 230), (195, 218, 255)]),
    # Warm amber monochrome: an old plasma display, square corners, dense scan lines.
    "amber": dict(
        primary=(255, 176, 40), bright=(255, 235, 180), dim=(120, 72, 14), glass_top=(26, 15, 4),
        glass_bottom=(10, 6, 2), accent=(255, 110, 60), chamfer=4, scan=True, glow=2.0,
        colors=[(255, 240, 190), (205, 145, 60), (255, 176, 40), (255, 120, 70), (190, 120, 40),
                (255, 210, 120), (255, 205, 140)]),
}

# The Indonesian words of the pictures and their English. A format keeps its conversions.
WORDS = {
    "KONSOL": "CONSOLE",
    "PETA DUNIA": "WORLD MAP",
    "klik kiri: bounce  klik kanan: scan": "left click: bounce  right click: scan",
    "PANEL SISTEM": "SYSTEM PANEL",
    "PESAN MASUK": "INBOX",
    "BANTUAN CEPAT": "QUICK HELP",
    "F1 / ESC menutup": "F1 / ESC closes",
    "TARGET LEVEL": "LEVEL OBJECTIVES",
    "F2 / ESC menutup": "F2 / ESC closes",
    "GAMBARAN LEVEL": "LEVEL OVERVIEW",
    "F3 / ESC menutup": "F3 / ESC closes",
    "KELUAR DARI LEVEL?": "QUIT THE LEVEL?",
    "JEDA": "PAUSE",
    "WAKTU": "TIME",
    "STATUS": "STATUS",
    "PROSES": "PROGRESS",
    "SEBELUM": "PREVIOUS",
    "klik: berikut": "click: next",
    "Kemajuan level ini akan hilang.": "This level's progress will be lost.",
    "PERMAINAN DIJEDA": "GAME PAUSED",
    "tekan PAUSE untuk melanjutkan": "press PAUSE to resume",
    "LAPORAN MISI": "MISSION BRIEFING",
    "TRANSMISI MASUK": "INCOMING TRANSMISSION",
    "LAPORAN LEVEL": "LEVEL REPORT",
    "HASIL OPERASI": "OPERATION RESULTS",
    "ENTER / KLIK: LANJUT": "ENTER / CLICK: CONTINUE",
    "TANPA FW": "NO FW",
    "FIREWALL K%d": "FIREWALL C%d",
}


def say(text, lang):
    return ngart.say(WORDS, text, lang)


WINDOWS = [
    # file, size, title, hint at the right of the title bar (None: the game writes there; the
    # console names the machine its prompt is on)
    ("window-console.png", (710, 370), "KONSOL", None),
    ("window-worldmap.png", (710, 370), "PETA DUNIA", "klik kiri: bounce  klik kanan: scan"),
    ("window-systempanel.png", (310, 370), "PANEL SISTEM", ""),
    ("window-messages.png", (310, 370), "PESAN MASUK", ""),
    ("window-quickhelp.png", (710, 370), "BANTUAN CEPAT", "F1 / ESC menutup"),
    ("window-levelobjectives.png", (710, 370), "TARGET LEVEL", "F2 / ESC menutup"),
    ("window-leveloverview.png", (710, 370), "GAMBARAN LEVEL", "F3 / ESC menutup"),
    ("window-quitlevel.png", (310, 160), "KELUAR DARI LEVEL?", ""),
    ("window-paused.png", (310, 160), "JEDA", ""),
]


def outline(d, box, s, colour, width=1):
    x0, y0, x1, y1 = box
    if s["chamfer"]:
        pts = ngart.chamfer_polygon(x0, y0, x1, y1, s["chamfer"])
        d.line(pts + [pts[0]], fill=colour, width=width)
    else:
        d.rectangle(box, outline=colour, width=width)


def glass(w, h, s, alpha=(236, 244)):
    """The translucent body of a window, clipped to the skin's corner shape."""
    img = ngart.vgradient(w, h, s["glass_top"], s["glass_bottom"], alpha[0], alpha[1])
    if s["scan"]:
        img = ngart.scanlines(img, 0.82)
    else:  # a faint dot grid instead of scan lines
        d = ImageDraw.Draw(img)
        for y in range(4, h, 8):
            for x in range(4, w, 8):
                d.point((x, y), fill=ngart.rgba(ngart.mix(s["glass_top"], s["dim"], 0.5), alpha[0]))
    if s["chamfer"]:
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).polygon(ngart.chamfer_polygon(0, 0, w - 1, h - 1, s["chamfer"]), fill=255)
        a = img.getchannel("A")
        img.putalpha(Image.composite(a, Image.new("L", (w, h), 0), mask))
    return img


def frame_layer(w, h, s, title_bar=26):
    """Edges, corner marks and the title bar rule, drawn on their own layer to glow."""
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    outline(d, (0, 0, w - 1, h - 1), s, ngart.rgba(s["primary"], 210))
    if title_bar:
        d.line([(1, title_bar), (w - 2, title_bar)], fill=ngart.rgba(s["dim"]))
    c = 14 + s["chamfer"]
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
        if s["chamfer"]:
            k = s["chamfer"]
            d.line([(cx + k * sx, cy), (cx, cy + k * sy)], fill=ngart.rgba(s["bright"]), width=2)
        else:
            d.line([(cx, cy), (cx + c * sx, cy)], fill=ngart.rgba(s["bright"]), width=2)
            d.line([(cx, cy), (cx, cy + c * sy)], fill=ngart.rgba(s["bright"]), width=2)
    return layer


def window(w, h, s, title=None, hint="", title_bar=26, lang="id"):
    img = glass(w, h, s)
    if title_bar:
        band = ngart.hgradient(w - 2, title_bar - 1, ngart.mix(s["glass_top"], s["primary"], 0.22),
                               s["glass_top"], 230, 120)
        img.alpha_composite(band, (1, 1))
    img.alpha_composite(ngart.glow(frame_layer(w, h, s, title_bar), s["glow"], 1.3))
    d = ImageDraw.Draw(img)
    if title:
        x = 12 + s["chamfer"]
        d.rectangle([x, 9, x + 5, 16], fill=ngart.rgba(s["primary"]))
        ngart.glow_text(img, (x + 12, 6), say(title, lang), ngart.font(12), s["bright"], 2, 1.2)
        if hint:
            d.text((w - 12 - s["chamfer"], 8), say(hint, lang), font=ngart.font(9, bold=False),
                   fill=ngart.rgba(s["dim"]), anchor="ra")
        elif hint is not None:
            for i in range(3):
                d.rectangle([w - 20 - s["chamfer"] - i * 9, 10, w - 15 - s["chamfer"] - i * 9, 15],
                            fill=ngart.rgba(ngart.mix(s["dim"], s["primary"], i / 3)))
    return img


def label(d, xy, text, s, size=8, colour=None):
    d.text(xy, text, font=ngart.font(size), fill=ngart.rgba(colour or s["dim"]))


def slot(d, box, s, text=""):
    """An empty hardware socket: a dashed outline that an icon covers once the part is bought."""
    x0, y0, x1, y1 = box
    c = ngart.rgba(s["dim"])
    for x in range(x0, x1, 6):
        d.line([(x, y0), (min(x + 3, x1), y0)], fill=c)
        d.line([(x, y1), (min(x + 3, x1), y1)], fill=c)
    for y in range(y0, y1, 6):
        d.line([(x0, y), (x0, min(y + 3, y1))], fill=c)
        d.line([(x1, y), (x1, min(y + 3, y1))], fill=c)
    if text:
        d.text(((x0 + x1) // 2, (y0 + y1) // 2), text, font=ngart.font(8), fill=c, anchor="mm")


def decorate(name, img, s, lang):
    """What one window shows besides its frame, at the places the game leaves for it."""
    d = ImageDraw.Draw(img)
    w, h = img.size
    if name == "window-worldmap.png":
        d.rectangle([9, 29, 700, 350], outline=ngart.rgba(s["dim"]))
        d.line([(10, 355), (699, 355)], fill=ngart.rgba(s["dim"]))  # the scan line's rail
        for x in range(10, 700, 23):
            d.line([(x, 352), (x, 358)], fill=ngart.rgba(s["dim"]))
    elif name == "window-systempanel.png":
        d.rectangle([224, 30, 300, 48], outline=ngart.rgba(s["dim"]))  # the level clock
        label(d, (190, 35), say("WAKTU", lang), s)
        # Below the text's tenth row, where the trace countdown goes (rows 161..175), and above
        # the hardware icons (from 185): no room left for a caption.
        d.line([(10, 178), (300, 178)], fill=ngart.rgba(s["dim"]))
        slot(d, (90, 245, 139, 294), s, "CPU2")
        slot(d, (25, 245, 54, 294), s, "M2")
        slot(d, (205, 265, 284, 294), s, "NN")
        d.line([(10, 318), (300, 318)], fill=ngart.rgba(s["dim"]))
        d.rectangle([10, 326, 84, 352], outline=ngart.rgba(s["dim"]))  # the status word box
        d.rectangle([88, 326, 294, 352], fill=ngart.rgba(ngart.scale(s["glass_bottom"], 0.6), 200),
                    outline=ngart.rgba(s["dim"]))  # the progress bar's track
        label(d, (12, 355), say("STATUS", lang), s, 7)
        label(d, (90, 355), say("PROSES", lang), s, 7)
    elif name == "window-messages.png":
        d.line([(10, 336), (300, 336)], fill=ngart.rgba(s["dim"]))
        d.rectangle([20, 341, 94, 356], fill=ngart.rgba(ngart.mix(s["glass_top"], s["primary"], 0.15)),
                    outline=ngart.rgba(s["primary"]))
        d.polygon([(26, 348), (31, 344), (31, 352)], fill=ngart.rgba(s["primary"]))
        label(d, (36, 343), say("SEBELUM", lang), s, 9, s["primary"])
        label(d, (104, 344), say("klik: berikut", lang), s, 8)
    elif name == "window-quitlevel.png":
        d.text((20, 40), say("Kemajuan level ini akan hilang.", lang),
               font=ngart.font(10, bold=False), fill=ngart.rgba(s["primary"]))
        for y in (85, 115):
            d.rectangle([20, y, 289, y + 19], outline=ngart.rgba(s["dim"]))
    elif name == "window-paused.png":
        cx = w // 2
        for dx in (-14, 6):
            d.rectangle([cx + dx, 48, cx + dx + 8, 78], fill=ngart.rgba(s["primary"]))
        ngart.glow_text(img, (cx, 102), say("PERMAINAN DIJEDA", lang), ngart.font(16), s["bright"],
                        2, 1.3, "mm")
        d.text((cx, 130), say("tekan PAUSE untuk melanjutkan", lang),
               font=ngart.font(10, bold=False), fill=ngart.rgba(s["primary"]), anchor="mm")
    elif name == "window-console.png":
        d.line([(8, 34), (8, h - 10)], fill=ngart.rgba(s["dim"]))


def intro_frame(s, title, lower, lang):
    """The 800 x 500 frame of the intro and results screens: the level picture sits at (30, 40),
    the briefing text to its right from (285, 50), the long text below from (20, 240); the
    labels keep to the right end, where the text rows rarely reach."""
    w, h = 800, 500
    img = window(w, h, s, None, title_bar=0)
    d = ImageDraw.Draw(img)
    d.rectangle([26, 36, 273, 223], outline=ngart.rgba(s["primary"]))
    d.rectangle([28, 38, 271, 221], outline=ngart.rgba(s["dim"]))
    ngart.glow_text(img, (285, 20), say(title, lang), ngart.font(14), s["bright"], 2, 1.3)
    d.line([(285, 40), (780, 40)], fill=ngart.rgba(s["dim"]))
    d.line([(20, 232), (780, 232)], fill=ngart.rgba(s["dim"]))
    d.text((780, 229), say(lower, lang), font=ngart.font(9), fill=ngart.rgba(s["dim"]), anchor="rb")
    for i in range(8):
        d.rectangle([770 - i * 10, 24, 775 - i * 10, 29],
                    fill=ngart.rgba(ngart.mix(s["dim"], s["primary"], i / 8)))
    d.text((780, 490), say("ENTER / KLIK: LANJUT", lang), font=ngart.font(9),
           fill=ngart.rgba(s["dim"]), anchor="rb")
    return img


def bar(w, h, s, fade_from):
    """A lit choice bar: bright enough that the game's dark label reads on it."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for x in range(w):
        a = 255 if x < fade_from else int(255 * (w - x) / (w - fade_from))
        for y in range(h):
            lift = 1.0 - abs(y - (h - 1) / 2) / h
            c = ngart.mix(ngart.scale(s["primary"], 0.7), s["bright"], lift * 0.7 * (1 - x / (2 * w)))
            px[x, y] = (c[0], c[1], c[2], a)
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (0, h - 1)], fill=ngart.rgba(s["bright"]), width=2)
    return img


# ------------------------------------------------------------------ hardware icons
def icon_cpu(s, tier):
    w = h = 50
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i in range(6):
        p = 9 + i * 6
        for a, b in (((p, 2), (p, 8)), ((p, 42), (p, 48)), ((2, p), (8, p)), ((42, p), (48, p))):
            d.line([a, b], fill=ngart.rgba(ngart.mix(s["dim"], s["primary"], 0.5)), width=2)
    d.rectangle([8, 8, 41, 41], fill=ngart.rgba(ngart.mix(s["glass_top"], s["primary"], 0.12)),
                outline=ngart.rgba(s["primary"]))
    d.rectangle([14, 14, 35, 35], outline=ngart.rgba(ngart.mix(s["dim"], s["primary"], tier / 4)))
    d.text((25, 22), "%dG" % (1 << (tier - 1)), font=ngart.font(11), fill=ngart.rgba(s["bright"]), anchor="mm")
    for i in range(4):
        on = i < tier
        d.rectangle([16 + i * 5, 31, 18 + i * 5, 33],
                    fill=ngart.rgba(s["accent"] if on else s["dim"]))
    return ngart.glow(img, 1.2, 1.1)


def icon_mem(s, tier):
    w, h = 30, 50
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([5, 1, 24, 48], fill=ngart.rgba(ngart.mix(s["glass_top"], s["primary"], 0.12)),
                outline=ngart.rgba(s["primary"]))
    d.rectangle([11, 24, 13, 27], fill=(0, 0, 0, 0))  # the key notch
    for i in range(4):
        y = 4 + i * 10 if i < 2 else 8 + i * 10
        d.rectangle([9, y, 20, y + 6], fill=ngart.rgba(s["dim"] if i >= tier else s["primary"]))
    for y in range(40, 48, 2):
        d.line([(7, y), (22, y)], fill=ngart.rgba(ngart.mix(s["dim"], s["accent"], 0.4)))
    d.text((15, 25), "%dG" % (1 << (tier - 1)), font=ngart.font(8), fill=ngart.rgba(s["bright"]), anchor="mm")
    return ngart.glow(img, 1.0, 1.1)


def icon_box(s, w, h, text, tier, kind):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, w - 2, h - 2], fill=ngart.rgba(ngart.mix(s["glass_top"], s["primary"], 0.1)),
                outline=ngart.rgba(s["primary"] if tier else s["dim"]))
    if kind == "modem":
        for i in range(4):  # signal bars, as many lit as the tier
            hh = 4 + i * 4
            d.rectangle([7 + i * 5, 24 - hh, 9 + i * 5, 24],
                        fill=ngart.rgba(s["primary"] if i < tier else s["dim"]))
        x = 32
    elif kind == "firewall":
        for row in range(3):  # bricks, solid for a real firewall, broken for none
            for col in range(3):
                bx = 5 + col * 8 + (4 if row % 2 else 0)
                by = 6 + row * 6
                if tier or (row + col) % 2:
                    d.rectangle([bx, by, bx + 6, by + 4],
                                fill=ngart.rgba(s["primary"] if tier else s["dim"]))
        x = 36
    else:  # neural network adapter: three layers of nodes
        layers = [(8, (8, 15, 22)), (18, (6, 12, 18, 24)), (28, (11, 19))]
        for (xa, ya), (xb, yb) in zip(layers, layers[1:]):
            for a in ya:
                for b in yb:
                    d.line([(xa, a), (xb, b)], fill=ngart.rgba(s["dim"]))
        for xa, ys in layers:
            for y in ys:
                ngart.circle(d, xa, y, 2, fill=ngart.rgba(s["accent"]))
        x = 36
    d.text((x, h // 2), text, font=ngart.font(9), fill=ngart.rgba(s["bright"] if tier else s["dim"]),
           anchor="lm")
    for i in range(tier):
        d.rectangle([w - 8 - i * 5, 4, w - 6 - i * 5, 6], fill=ngart.rgba(s["accent"]))
    return ngart.glow(img, 1.0, 1.1)


def mouse(s):
    img = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = [(1, 1), (1, 15), (5, 11), (8, 17), (10, 16), (7, 10), (12, 10)]
    d.polygon(pts, fill=ngart.rgba(ngart.scale(s["primary"], 0.75)), outline=ngart.rgba(s["bright"]))
    return img


def preview(s, colours, skin_dir, name):
    """The options screen's 240 x 144 view of the skin: its playing screen in miniature."""
    W, H = 1280, 768
    bg = Image.open(os.path.join(os.path.dirname(os.path.dirname(skin_dir)), "zem-graphics",
                                 "main-background.png")).convert("RGBA")
    shot = bg.copy()
    lx = (W - 1024) // 3
    layout = [("window-worldmap.png", (lx, 25)), ("window-systempanel.png", (W - lx - 310, 25)),
              ("window-console.png", (lx, H - 370)), ("window-messages.png", (W - lx - 310, H - 370))]
    for f, pos in layout:
        shot.alpha_composite(Image.open(os.path.join(skin_dir, f)).convert("RGBA"), pos)
    world = make_level_pictures.world_map("", 1, 0).convert("RGBA")
    shot.alpha_composite(world, (lx + 10, 55))
    d = ImageDraw.Draw(shot)
    hosts = [(240, 120), (380, 90), (520, 160), (420, 230), (600, 110)]
    local = (180, 200)
    pts = [(lx + 10 + x, 55 + y) for x, y in [local] + hosts[:3]]
    d.line(pts, fill=ngart.rgba(colours[2]), width=3)
    for i, (x, y) in enumerate(hosts):
        X, Y = lx + 10 + x, 55 + y
        d.line([(X - 8, Y), (X + 8, Y)], fill=ngart.rgba(colours[2]), width=3)
        d.line([(X, Y - 8), (X, Y + 8)], fill=ngart.rgba(colours[2]), width=3)
        d.rectangle([X + 8, Y - 2, X + 60, Y + 6], fill=ngart.rgba(colours[0] if i < 2 else colours[1]))
    X, Y = lx + 10 + local[0], 55 + local[1]
    d.rectangle([X - 8, Y - 8, X + 8, Y + 8], outline=ngart.rgba(colours[2]), width=3)
    # Text rows suggested by bars in the text colour, the prompt in its own.
    for r in range(14):
        y = H - 370 + 40 + r * 22
        ln = (97 * (r + 3)) % 420 + 80
        d.rectangle([lx + 20, y, lx + 20 + ln, y + 8], fill=ngart.rgba(ngart.scale(colours[6], 0.8)))
    d.rectangle([lx + 20, H - 40, lx + 200, H - 32], fill=ngart.rgba(colours[5]))
    px = W - lx - 310
    for r in range(6):
        d.rectangle([px + 20, 70 + r * 22, px + 20 + 90 + (r * 37) % 120, 78 + r * 22],
                    fill=ngart.rgba(colours[2]))
    d.rectangle([px + 91, 355, px + 220, 374], fill=ngart.rgba(colours[2]))
    for f, pos in (("icon-cpu2.png", (px + 90, 210)), ("icon-mem2.png", (px + 25, 210)),
                   ("icon-modem2.png", (px + 175, 250)), ("icon-firewall2.png", (px + 175, 210))):
        shot.alpha_composite(Image.open(os.path.join(skin_dir, f)).convert("RGBA"), pos)
    small = shot.convert("RGB").resize((240, 144), Image.LANCZOS).convert("RGBA")
    d = ImageDraw.Draw(small)
    d.rectangle([0, 128, 239, 143], fill=ngart.rgba(s["glass_bottom"], 235))
    d.text((6, 130), name.upper(), font=ngart.font(10), fill=ngart.rgba(s["bright"]))
    for i, c in enumerate(colours):
        d.rectangle([160 + i * 11, 132, 168 + i * 11, 140], fill=ngart.rgba(c))
    d.rectangle([0, 0, 239, 143], outline=ngart.rgba(s["primary"]))
    return small


def make_skin(data, name, s):
    out = os.path.join(data, "zem-skins", name)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "colors.txt"), "w") as f:
        for c in s["colors"]:
            f.write("%d %d %d\n" % c)
    for f, (w, h), title, hint in WINDOWS:
        def draw(lang, f=f, w=w, h=h, title=title, hint=hint):
            img = window(w, h, s, title, hint, lang=lang)
            decorate(f, img, s, lang)
            return img
        ngart.save_editions(draw, out, f)
    ngart.save_editions(lambda lang: intro_frame(s, "LAPORAN MISI", "TRANSMISI MASUK", lang), out,
                  "window-levelintro.png")
    # The results frame also frames the lost game, so its caption names neither outcome.
    ngart.save_editions(lambda lang: intro_frame(s, "LAPORAN LEVEL", "HASIL OPERASI", lang), out,
                  "window-levelcompleted.png")

    tip = window(260, 85, s, None, title_bar=0)
    d = ImageDraw.Draw(tip)
    ngart.circle(d, 244, 14, 6, outline=ngart.rgba(s["primary"]))
    d.text((244, 14), "i", font=ngart.font(9), fill=ngart.rgba(s["primary"]), anchor="mm")
    ngart.save(tip, os.path.join(out, "tooltip.png"))

    host = window(260, 85, s, None, title_bar=0)
    d = ImageDraw.Draw(host)
    host.alpha_composite(ngart.hgradient(250, 14, ngart.mix(s["glass_top"], s["primary"], 0.25),
                                         s["glass_top"], 230, 60), (5, 5))
    d.line([(8, 20), (200, 20)], fill=ngart.rgba(s["dim"]))
    ngart.circle(d, 236, 48, 12, outline=ngart.rgba(s["dim"]))
    d.line([(222, 48), (250, 48)], fill=ngart.rgba(s["dim"]))
    d.line([(236, 34), (236, 62)], fill=ngart.rgba(s["dim"]))
    ngart.save(host, os.path.join(out, "tooltip-host.png"))

    ngart.save(bar(270, 20, s, 210), os.path.join(out, "cursorbackground.png"))
    hl = Image.new("RGBA", (290, 15), (0, 0, 0, 0))
    hl.alpha_composite(ngart.hgradient(290, 15, s["primary"], s["primary"], 110, 0))
    ImageDraw.Draw(hl).line([(0, 0), (0, 14)], fill=ngart.rgba(s["bright"]), width=2)
    ngart.save(hl, os.path.join(out, "window-messages-highlightbar.png"))

    sl = Image.new("RGBA", (10, 10), (0, 0, 0, 0))
    ImageDraw.Draw(sl).polygon([(5, 1), (9, 5), (5, 9), (1, 5)], fill=ngart.rgba(s["bright"]),
                               outline=ngart.rgba(s["primary"]))
    ngart.save(ngart.glow(sl, 1.0, 1.3), os.path.join(out, "slider.png"))
    ngart.save(mouse(s), os.path.join(out, "mouse.png"))

    for tier in range(1, 5):
        ngart.save(icon_cpu(s, tier), os.path.join(out, "icon-cpu%d.png" % tier))
        ngart.save(icon_mem(s, tier), os.path.join(out, "icon-mem%d.png" % tier))
        ngart.save(icon_box(s, 110, 30, "MODEM %dM" % (1 << (tier - 1)), tier, "modem"),
                   os.path.join(out, "icon-modem%d.png" % tier))
        def firewall(lang, tier=tier):
            text = say("TANPA FW", lang) if tier == 1 else say("FIREWALL K%d", lang) % (tier - 1)
            return icon_box(s, 110, 30, text, tier - 1, "firewall")
        ngart.save_editions(firewall, out, "icon-firewall%d.png" % tier)
    ngart.save(icon_box(s, 80, 30, "NN-2X", 2, "nn"), os.path.join(out, "icon-nnadapter.png"))
    ngart.save(preview(s, s["colors"], out, name), os.path.join(out, "preview.png"))


def main(data):
    for name, style in SKINS.items():
        make_skin(data, name, style)
        print("skin", name)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

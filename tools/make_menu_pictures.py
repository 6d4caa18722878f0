#!/usr/bin/python3
"""Draws the pictures of zem-graphics/ that every skin shares: the menu and game backgrounds and
the menu widgets, at the sizes the game draws them.

The menu draws its entries in green (37, 244, 0) and the lit entry in black on its highlight bar,
so these pictures keep to that green whatever skin is chosen; the game background stays a neutral
blue-grey that suits every skin. Both backgrounds are 1280 x 1024, the largest drawing, and the
game shows their middle part on smaller ones (1024 columns, 768 rows), so the menu's own picture
lies in the middle 768 rows (from row TOP) and nothing important sits in the outer 128 columns.

The words painted into a picture are in WORDS with their English beside them; a picture with words
is drawn in each language, and the English one goes to zem-graphics/en/, which the game reads when
the player plays in English.

Usage: tools/make_menu_pictures.py DATA_DIR
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ngart  # noqa: E402

MENU_GREEN = (37, 244, 0)
BRIGHT = (170, 255, 150)
DEEP = (3, 12, 6)
PANEL = (5, 20, 10)
BACK_W, BACK_H = 1280, 1024
TOP = (BACK_H - 768) // 2  # where a 768-high screen's first row lies in a background

# The Indonesian words of the pictures and their English.
WORDS = {
    "// SISTEM PENYUSUPAN JARINGAN": "// NETWORK INTRUSION SYSTEM",
    "KEMBALI": "BACK",
}


def say(text, lang):
    return ngart.say(WORDS, text, lang)


def vignette(img, strength=0.55):
    """Darkens the corners: an oval of full brightness fading out toward the edges."""
    w, h = img.size
    mask = Image.new("L", (w // 8, h // 8), 0)
    ImageDraw.Draw(mask).ellipse([-w // 40, -h // 30, w // 8 + w // 40, h // 8 + h // 30], fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(w // 60)).resize((w, h), Image.BILINEAR)
    dark = Image.new("RGBA", (w, h), (1, 2, 2, 255))
    shade = mask.point(lambda v: int(255 - (255 - v) * strength))
    return Image.composite(img, Image.blend(img, dark, strength), shade)


def perspective_floor(img, horizon, vanish_x, colour, seed):
    """A grid floor running to the horizon, brighter near the viewer."""
    w, h = img.size
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for i in range(-40, 41):
        x_far = vanish_x + i * 12
        x_near = vanish_x + i * 150
        d.line([(x_far, horizon), (x_near, h)], fill=ngart.rgba(colour, 70), width=1)
    z = 1.0
    while True:
        y = horizon + (h - horizon) * (1 / z)
        if y - horizon < 2:
            break
        a = int(min(110, 25 + 110 * (y - horizon) / (h - horizon)))
        d.line([(0, y), (w, y)], fill=ngart.rgba(colour, a))
        z *= 1.28
    fade = ngart.vgradient(w, h - horizon, (0, 0, 0), (0, 0, 0), 0, 255).getchannel("A")
    alpha = layer.getchannel("A")
    floor_alpha = Image.new("L", (w, h), 0)
    floor_alpha.paste(fade, (0, horizon))
    layer.putalpha(Image.composite(alpha, Image.new("L", (w, h), 0), floor_alpha))
    img.alpha_composite(ngart.glow(layer, 2, 1.3))


def wire_globe(img, cx, cy, r, colour):
    """A wire-frame globe, tilted a little, with a few lit cities and arcs between them."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    tilt = math.radians(20)

    def project(lat, lon):
        x = math.cos(lat) * math.sin(lon)
        y = math.sin(lat)
        z = math.cos(lat) * math.cos(lon)
        y, z = y * math.cos(tilt) - z * math.sin(tilt), y * math.sin(tilt) + z * math.cos(tilt)
        return cx + r * x, cy - r * y, z

    for lat_deg in range(-60, 61, 30):
        pts = [project(math.radians(lat_deg), math.radians(lo)) for lo in range(0, 361, 6)]
        for a, b in zip(pts, pts[1:]):
            alpha = 150 if a[2] > 0 else 40
            d.line([a[:2], b[:2]], fill=ngart.rgba(colour, alpha))
    for lon_deg in range(0, 180, 20):
        pts = [project(math.radians(la), math.radians(lon_deg)) for la in range(-90, 271, 6)]
        for a, b in zip(pts, pts[1:]):
            alpha = 150 if a[2] > 0 else 40
            d.line([a[:2], b[:2]], fill=ngart.rgba(colour, alpha))
    ngart.circle(d, cx, cy, r, outline=ngart.rgba(colour, 200))
    rnd = random.Random(5)
    cities = []
    while len(cities) < 9:
        p = project(math.radians(rnd.uniform(-50, 60)), math.radians(rnd.uniform(0, 360)))
        if p[2] > 0.25:
            cities.append(p)
    for a, b in zip(cities, cities[2:] + cities[:2]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = mx - cx, my - cy
        lift = 1.25
        ctrl = (cx + dx * lift, cy + dy * lift)
        pts = [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * ctrl[0] + t * t * b[0],
                (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * ctrl[1] + t * t * b[1])
               for t in (i / 24 for i in range(25))]
        d.line(pts, fill=ngart.rgba(BRIGHT, 120), width=1)
    for x, y, _ in cities:
        ngart.circle(d, x, y, 2.5, fill=ngart.rgba(BRIGHT, 255))
    img.alpha_composite(ngart.glow(layer, 3, 1.5))


def data_columns(img, x0, x1, y0, y1, colour, seed):
    """Dim columns of hex digits, like a memory dump scrolling past."""
    rnd = random.Random(seed)
    fnt = ngart.font(11, bold=False)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for x in range(x0, x1, 44):
        for y in range(y0, y1, 14):
            if rnd.random() < 0.35:
                continue
            a = int(12 + 34 * rnd.random() * (1 - (y - y0) / (y1 - y0)))
            d.text((x, y), "%04X" % rnd.randrange(65536), font=fnt, fill=ngart.rgba(colour, a))
    img.alpha_composite(layer)


def menu_background(lang):
    w, h = BACK_W, BACK_H
    img = ngart.vgradient(w, h, (4, 16, 9), (2, 6, 5))
    data_columns(img, 140, 330, 40, h - 28, MENU_GREEN, 11)
    perspective_floor(img, TOP + 470, 640, (30, 200, 60), 3)
    wire_globe(img, 985, TOP + 300, 135, (40, 200, 80))
    # The title sits above the menu window, whose left edge is column 350.
    ngart.glow_text(img, (350, TOP + 72), "NULL GRID", ngart.font(68), (90, 255, 110), radius=6,
                    boost=1.8)
    ngart.glow_text(img, (354, TOP + 150), say("// SISTEM PENYUSUPAN JARINGAN", lang),
                    ngart.font(15), (60, 190, 70), radius=2)
    d = ImageDraw.Draw(img)
    d.line([(350, TOP + 176), (704, TOP + 176)], fill=ngart.rgba((40, 150, 50), 180))
    for i in range(6):
        d.rectangle([680 - i * 10, TOP + 148, 686 - i * 10, TOP + 166],
                    fill=ngart.rgba((40, 150 + i * 15, 50)))
    img = ngart.scanlines(img, 0.86)
    img = vignette(img, 0.6)
    ngart.noise(img, 3, 17)
    return img


def game_background():
    w, h = BACK_W, BACK_H
    img = ngart.vgradient(w, h, (12, 16, 22), (6, 8, 12))
    d = ImageDraw.Draw(img)
    for x in range(0, w, 16):
        d.line([(x, 0), (x, h)], fill=(16, 22, 30, 255) if x % 64 else (22, 32, 42, 255))
    for y in range(0, h, 16):
        d.line([(0, y), (w, y)], fill=(16, 22, 30, 255) if y % 64 else (22, 32, 42, 255))
    for x in range(0, w, 64):
        for y in range(0, h, 64):
            d.point([(x, y)], fill=(60, 80, 96, 255))
    img = vignette(img, 0.5)
    ngart.noise(img, 2, 23)
    return img


def panel(w, h, title=None):
    """The menu's framed window: translucent dark glass, a thin bright edge, corner marks."""
    img = ngart.vgradient(w, h, (8, 30, 14), (3, 12, 7), 235, 225)
    img = ngart.scanlines(img, 0.8)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=ngart.rgba((30, 140, 40)))
    d.rectangle([2, 2, w - 3, h - 3], outline=ngart.rgba((14, 60, 20)))
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
        d.line([(cx, cy), (cx + 12 * sx, cy)], fill=ngart.rgba(MENU_GREEN), width=2)
        d.line([(cx, cy), (cx, cy + 12 * sy)], fill=ngart.rgba(MENU_GREEN), width=2)
    if title:
        d.text((10, 4), title, font=ngart.font(10), fill=ngart.rgba((60, 170, 60)))
    return img


def main(data):
    g = os.path.join(data, "zem-graphics")
    ngart.save_editions(menu_background, g, "mainmenu-background.png")
    ngart.save(game_background(), os.path.join(g, "main-background.png"))

    # Menu entries start 25 pixels down; the strip above them carries a small caption.
    win = panel(354, 203)
    d = ImageDraw.Draw(win)
    d.text((10, 6), "MENU // NULLGRID", font=ngart.font(10), fill=ngart.rgba((60, 170, 60)))
    for i in range(4):
        d.rectangle([330 - i * 7, 8, 334 - i * 7, 12], fill=ngart.rgba((30, 100 + i * 30, 40)))
    ngart.save(win, os.path.join(g, "mainmenu-window.png"))

    # The scan bar: a soft band of light, fading out toward both ends.
    bar = Image.new("RGBA", (1024, 16), (0, 0, 0, 0))
    px = bar.load()
    for y in range(16):
        v = math.exp(-((y - 7.5) / 3.2) ** 2)
        for x in range(1024):
            edge = min(1.0, x / 200, (1023 - x) / 200)
            px[x, y] = (int(40 + 130 * v), int(120 + 135 * v), int(40 + 100 * v), int(110 * v * edge))
    ngart.save(bar, os.path.join(g, "mainmenu-animbar.png"))

    arrow = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    ImageDraw.Draw(arrow).polygon([(5, 4), (15, 10), (5, 16)], fill=ngart.rgba(MENU_GREEN))
    ngart.save(ngart.glow(arrow, 1.5, 1.4), os.path.join(g, "mainmenu-arrowright.png"))

    def back(lang):
        img = panel(80, 20)
        d = ImageDraw.Draw(img)
        d.polygon([(8, 10), (14, 5), (14, 15)], fill=ngart.rgba(MENU_GREEN))
        d.text((20, 4), say("KEMBALI", lang), font=ngart.font(10), fill=ngart.rgba(MENU_GREEN))
        return img
    ngart.save_editions(back, g, "mainmenu-return.png")

    vol = Image.new("RGBA", (300, 10), (0, 0, 0, 0))
    d = ImageDraw.Draw(vol)
    d.rectangle([0, 0, 299, 9], fill=(5, 20, 10, 220), outline=ngart.rgba((30, 110, 40)))
    vol.alpha_composite(ngart.hgradient(296, 2, (20, 90, 20), MENU_GREEN), (2, 4))
    for x in range(12, 300, 30):
        d.line([(x, 1), (x, 2)], fill=ngart.rgba((40, 150, 50)))
    ngart.save(vol, os.path.join(g, "mainmenu-volumebar.png"))

    slider = Image.new("RGBA", (8, 8), (0, 0, 0, 0))
    d = ImageDraw.Draw(slider)
    d.rectangle([0, 0, 7, 7], fill=ngart.rgba(MENU_GREEN), outline=ngart.rgba(BRIGHT))
    d.rectangle([3, 3, 4, 4], fill=ngart.rgba((230, 255, 220)))
    ngart.save(slider, os.path.join(g, "mainmenu-volumebar-slider.png"))

    for name, ticked in (("mainmenu-check-true.png", True), ("mainmenu-check-false.png", False)):
        box = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
        d = ImageDraw.Draw(box)
        d.rectangle([2, 2, 17, 17], fill=(5, 20, 10, 230), outline=ngart.rgba((40, 170, 50)))
        if ticked:
            d.line([(5, 10), (8, 14), (15, 5)], fill=ngart.rgba(MENU_GREEN), width=3)
            box = ngart.glow(box, 1.2, 1.2)
        ngart.save(box, os.path.join(g, name))

    # The highlight bar carries the lit entry's black label, so it is bright almost to its end.
    hl = Image.new("RGBA", (310, 20), (0, 0, 0, 0))
    px = hl.load()
    for x in range(310):
        fade = min(1.0, (310 - x) / 60)
        for y in range(20):
            lift = 1.0 - abs(y - 9.5) / 20
            c = ngart.mix((30, 170, 10), (90, 255, 60), lift * (1 - x / 620))
            px[x, y] = (c[0], c[1], c[2], int(255 * fade))
    d = ImageDraw.Draw(hl)
    d.line([(0, 0), (309, 0)], fill=(180, 255, 160, 200))
    d.line([(0, 0), (0, 19)], fill=(200, 255, 180, 255), width=2)
    ngart.save(hl, os.path.join(g, "mainmenu-window-cursorbackground.png"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

#!/usr/bin/env python3
"""Draws the engine's own pictures (menu backgrounds and widgets, the terminal skin's cursor) and
the first level's two pictures. Everything is drawn here from simple shapes; pure black is the
transparent colour of the game, so shapes that must show use a colour that is never 0,0,0.

Usage: tools/make_menu_pictures.py DATA_DIR
"""
import math
import os
import random
import struct
import sys
import zlib


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            row = self.px[y]
            row[3 * x:3 * x + 3] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        write(path, png)

    def save_bmp(self, path):
        stride = (self.w * 3 + 3) & ~3
        body = b""
        for row in reversed(self.px):
            line = bytes(v for x in range(self.w) for v in (row[3 * x + 2], row[3 * x + 1], row[3 * x]))
            body += line + b"\x00" * (stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        write(path, header + info + body)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


GREEN = (40, 220, 120)
DIM = (12, 60, 36)
PANEL = (6, 24, 16)


def network_background(w, h, seed, tint):
    """A dark field with a faint grid and a scatter of linked nodes."""
    rnd = random.Random(seed)
    c = Canvas(w, h, (2, 6, 4))
    for y in range(h):
        shade = 4 + int(10 * y / h)
        c.rect(0, y, w, y + 1, (2, shade, shade // 2 + 2))
    for x in range(0, w, 32):
        c.rect(x, 0, x + 1, h, (4, 18, 12))
    for y in range(0, h, 32):
        c.rect(0, y, w, y + 1, (4, 18, 12))
    nodes = [(rnd.randrange(40, w - 40), rnd.randrange(40, h - 40)) for _ in range(40)]
    for i, (x, y) in enumerate(nodes):
        j = rnd.randrange(len(nodes))
        c.line(x, y, nodes[j][0], nodes[j][1], tint)
    for x, y in nodes:
        c.rect(x - 2, y - 2, x + 3, y + 3, GREEN)
    return c


def main(data):
    g = os.path.join(data, "zem-graphics")
    network_background(1280, 768, 1, (10, 70, 50)).save_png(os.path.join(g, "mainmenu-background.png"))
    network_background(1280, 768, 2, (8, 44, 60)).save_png(os.path.join(g, "main-background.png"))

    win = Canvas(354, 203, PANEL)
    win.frame(0, 0, 354, 203, GREEN)
    win.frame(3, 3, 351, 200, DIM)
    win.rect(4, 4, 350, 24, DIM)
    win.save_png(os.path.join(g, "mainmenu-window.png"))

    bar = Canvas(1024, 16)
    for y in range(16):
        glow = int(120 * math.sin(math.pi * (y + 0.5) / 16))
        bar.rect(0, y, 1024, y + 1, (4, max(4, glow), max(4, glow // 2)))
    bar.save_png(os.path.join(g, "mainmenu-animbar.png"))

    arrow = Canvas(20, 20)
    for y in range(4, 16):
        half = 6 - abs(y - 10)
        arrow.rect(5, y, 5 + 2 * half + 2, y + 1, GREEN)
    arrow.save_png(os.path.join(g, "mainmenu-arrowright.png"))

    back = Canvas(80, 20, PANEL)
    back.frame(0, 0, 80, 20, GREEN)
    for i in range(6):
        back.line(10 + i, 10 - i, 10 + i, 10 + i, GREEN)
    back.rect(18, 9, 66, 11, GREEN)
    back.save_png(os.path.join(g, "mainmenu-return.png"))

    vol = Canvas(300, 10, PANEL)
    vol.frame(0, 0, 300, 10, DIM)
    vol.rect(2, 4, 298, 6, GREEN)
    vol.save_png(os.path.join(g, "mainmenu-volumebar.png"))

    slider = Canvas(8, 8, GREEN)
    slider.frame(0, 0, 8, 8, (200, 255, 220))
    slider.save_png(os.path.join(g, "mainmenu-volumebar-slider.png"))

    for name, ticked in (("mainmenu-check-true.png", True), ("mainmenu-check-false.png", False)):
        box = Canvas(20, 20, PANEL)
        box.frame(2, 2, 18, 18, GREEN)
        if ticked:
            box.line(5, 10, 8, 14, GREEN)
            box.line(8, 14, 15, 5, GREEN)
            box.line(5, 11, 8, 15, GREEN)
            box.line(8, 15, 15, 6, GREEN)
        box.save_png(os.path.join(g, name))

    hl = Canvas(310, 20)
    for x in range(310):
        v = int(30 + 60 * (1 - x / 310))
        hl.rect(x, 0, x + 1, 20, (4, v, v // 2))
    hl.save_png(os.path.join(g, "mainmenu-window-cursorbackground.png"))

    cursor = Canvas(20, 20)
    for y in range(16):
        for x in range(0, y // 2 + 1 + y // 3):
            edge = x == 0 or x == y // 2 + y // 3 or y == 15
            cursor.set(x + 1, y + 1, (200, 255, 220) if edge else GREEN)
    cursor.save_png(os.path.join(data, "zem-skins", "terminal", "mouse.png"))


def level_pictures(level_dir):
    m = network_background(690, 320, 7, (10, 60, 40))
    m.save_bmp(os.path.join(level_dir, "targetmap.bmp"))
    intro = Canvas(240, 180, PANEL)
    intro.frame(0, 0, 240, 180, GREEN)
    for i in range(8):
        intro.line(20, 150 - i * 15, 220, 30 + i * 15, DIM)
    intro.rect(110, 80, 130, 100, GREEN)
    intro.save_bmp(os.path.join(level_dir, "introimage.bmp"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
    level_pictures(os.path.join(sys.argv[1], "zem-stories", "jaringan-pertama", "level-01"))

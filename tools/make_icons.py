"""The game's icon for the desktop: PNG at the sizes the hicolor theme knows and a scalable SVG.

A dark rounded tile with a green terminal prompt ("> _") over three linked nodes of a network,
the colours of the default skin. Every size is drawn four times larger and scaled down, so the
small ones stay legible; the SVG draws the same shapes. Same bytes on every run.

    make_icons.py OUTDIR   writes OUTDIR/NN.png for every size and OUTDIR/scalable.svg
"""
import os
import sys

from PIL import Image, ImageDraw

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
SUPER = 4

BACK = (10, 20, 14)
EDGE = (40, 120, 70)
GREEN = (60, 240, 110)
LINK = (30, 130, 70)

# The design on a 64-unit square: the tile, three nodes and their links, and the prompt.
TILE_RADIUS = 12
NODES = [(16, 46), (34, 38), (50, 50)]
LINKS = [(0, 1), (1, 2)]
NODE_R = 4
PROMPT = [(12, 12), (24, 20), (12, 28)]  # the ">" as a polyline
CURSOR = (30, 24, 46, 28)  # the "_" as a bar


def draw(size):
    s = size * SUPER
    u = s / 64.0
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, s - 1, s - 1), radius=TILE_RADIUS * u, fill=BACK + (255,),
                        outline=EDGE + (255,), width=max(1, round(2 * u)))
    for a, b in LINKS:
        (x1, y1), (x2, y2) = NODES[a], NODES[b]
        d.line((x1 * u, y1 * u, x2 * u, y2 * u), fill=LINK + (255,), width=max(1, round(3 * u)))
    for x, y in NODES:
        d.ellipse(((x - NODE_R) * u, (y - NODE_R) * u, (x + NODE_R) * u, (y + NODE_R) * u),
                  fill=GREEN + (255,))
    d.line([(x * u, y * u) for x, y in PROMPT], fill=GREEN + (255,), width=max(1, round(5 * u)),
           joint="curve")
    x1, y1, x2, y2 = CURSOR
    d.rectangle((x1 * u, y1 * u, x2 * u, y2 * u), fill=GREEN + (255,))
    return img.resize((size, size), Image.LANCZOS)


def hexc(c):
    return "#%02x%02x%02x" % c


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
           '  <rect x="1" y="1" width="62" height="62" rx="%d" fill="%s" stroke="%s" '
           'stroke-width="2"/>' % (TILE_RADIUS, hexc(BACK), hexc(EDGE))]
    for a, b in LINKS:
        (x1, y1), (x2, y2) = NODES[a], NODES[b]
        out.append('  <line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="3"/>'
                   % (x1, y1, x2, y2, hexc(LINK)))
    for x, y in NODES:
        out.append('  <circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (x, y, NODE_R, hexc(GREEN)))
    points = " ".join("%d,%d" % p for p in PROMPT)
    out.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="5" '
               'stroke-linecap="round" stroke-linejoin="round"/>' % (points, hexc(GREEN)))
    x1, y1, x2, y2 = CURSOR
    out.append('  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
               % (x1, y1, x2 - x1, y2 - y1, hexc(GREEN)))
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for size in SIZES:
        draw(size).save(os.path.join(outdir, "%d.png" % size), optimize=True)
    with open(os.path.join(outdir, "scalable.svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()

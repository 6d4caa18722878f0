"""Shared drawing helpers of the picture generators (Pillow only).

The game treats exact opaque black as transparent, so every saved picture goes through `save`,
which lifts opaque 0,0,0 pixels to 1,1,1 unless the picture is meant to be keyed (the font, the
cursor's surroundings). Output is deterministic: fixed seeds, no time stamps, fixed encoder options.
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(size, bold=True, mono=True):
    name = "DejaVuSans"
    if mono:
        name += "Mono"
    if bold:
        name += "-Bold"
    return ImageFont.truetype(os.path.join(FONT_DIR, name + ".ttf"), size)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def scale(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def vgradient(w, h, top, bottom, alpha_top=255, alpha_bottom=255):
    """A picture that runs from `top` to `bottom` colour (and alpha) from its first row to its last."""
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        col.putpixel((0, y), rgba(mix(top, bottom, t), int(alpha_top + (alpha_bottom - alpha_top) * t)))
    return col.resize((w, h), Image.NEAREST)


def hgradient(w, h, left, right, alpha_left=255, alpha_right=255):
    row = Image.new("RGBA", (w, 1))
    for x in range(w):
        t = x / max(1, w - 1)
        row.putpixel((x, 0), rgba(mix(left, right, t), int(alpha_left + (alpha_right - alpha_left) * t)))
    return row.resize((w, h), Image.NEAREST)


def scanlines(img, strength=0.85, period=2):
    """Darkens every `period`-th row a little: the phosphor look of an old terminal."""
    w, h = img.size
    mask = Image.new("L", (w, h), 255)
    d = ImageDraw.Draw(mask)
    for y in range(0, h, period):
        d.line([(0, y), (w, y)], fill=int(255 * strength))
    r, g, b, a = img.split()
    r, g, b = (ImageChops.multiply(ch, mask) for ch in (r, g, b))
    return Image.merge("RGBA", (r, g, b, a))


def glow(layer, radius, boost=1.0):
    """The layer blurred (a soft halo) with the sharp layer on top."""
    halo = layer.filter(ImageFilter.GaussianBlur(radius))
    if boost != 1.0:
        a = halo.getchannel("A").point(lambda v: min(255, int(v * boost)))
        halo.putalpha(a)
    out = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    out.alpha_composite(halo)
    out.alpha_composite(layer)
    return out


def text_layer(size, xy, text, fnt, colour, anchor="la"):
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=rgba(colour), anchor=anchor)
    return layer


def glow_text(img, xy, text, fnt, colour, radius=3, boost=1.6, anchor="la"):
    img.alpha_composite(glow(text_layer(img.size, xy, text, fnt, colour, anchor), radius, boost))


def noise(img, amount, seed):
    """Sprinkles faint brightness noise over the opaque parts (film grain, not snow)."""
    rnd = random.Random(seed)
    w, h = img.size
    px = img.load()
    for _ in range(w * h // 6):
        x, y = rnd.randrange(w), rnd.randrange(h)
        r, g, b, a = px[x, y]
        if a == 0:
            continue
        d = rnd.randint(-amount, amount)
        px[x, y] = (max(0, min(255, r + d)), max(0, min(255, g + d)), max(0, min(255, b + d)), a)


def chamfer_polygon(x0, y0, x1, y1, cut):
    return [(x0 + cut, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1 - cut), (x1 - cut, y1),
            (x0 + cut, y1), (x0, y1 - cut), (x0, y0 + cut)]


def no_key_black(img):
    """Opaque pure black would turn transparent in the game: lift it to the darkest grey."""
    if img.mode == "RGBA":
        r, g, b, a = img.split()
        black = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v == 0 else 0)
        opaque = a.point(lambda v: 255 if v > 0 else 0)
        hit = ImageChops.multiply(black, opaque)
        lifted = Image.merge("RGBA", (r, g, b, a))
        fill = Image.new("RGBA", img.size, (1, 1, 1, 0))
        fill.putalpha(a)
        return Image.composite(fill, lifted, hit)
    rgb = img.convert("RGB")
    r, g, b = rgb.split()
    hit = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v == 0 else 0)
    return Image.composite(Image.new("RGB", img.size, (1, 1, 1)), rgb, hit)


def save(img, path, keyed=False):
    """Writes a PNG (RGBA) or a BMP, chosen by the file name. BMP pictures (the level maps and
    intro pictures) are stored with a 256-colour palette: a third of the size of 24-bit colour,
    and these dim pictures show no difference."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if not keyed:
        img = no_key_black(img)
    if path.endswith(".bmp"):
        img.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT,
                                    dither=Image.Dither.NONE).save(path, format="BMP")
    else:
        if img.mode == "RGBA" and img.getchannel("A").getextrema() == (255, 255):
            img = img.convert("RGB")  # opaque pictures need no alpha channel
        img.save(path, format="PNG", optimize=True)


def say(words, text, lang):
    """A picture's words in the language it is drawn in: text itself in Indonesian ("id"), its
    English from the table words (Indonesian -> English) in "en"."""
    return text if lang == "id" else words[text]


def save_editions(draw, folder, file):
    """Saves the picture draw(lang) makes in Indonesian as folder/file, and its English in
    folder/en/file when the words make a difference: a picture without words keeps one copy, which
    the game shows in every language."""
    original = draw("id")
    save(original, os.path.join(folder, file))
    english = draw("en")
    edition = os.path.join(folder, "en", file)
    if english.tobytes() != original.tobytes():
        save(english, edition)
    elif os.path.exists(edition):
        os.remove(edition)


def circle(d, cx, cy, r, **kw):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], **kw)


def arc_points(cx, cy, r, a0, a1, n=48):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]

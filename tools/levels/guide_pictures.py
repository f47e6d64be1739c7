#!/usr/bin/env python3
"""Draws the guide pictures of the elements the levels introduce (assets/UI/UI/Guid/guid_pic_*.png.svg)
from the game's own pictures: each board element is the element's SVG source, inlined, so a guide
shows exactly what the player meets on the board. Run it again after a board picture changes.

    tools/levels/guide_pictures.py
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "UI", "UI", "Guid")

W, H = 560, 250
BUBBLE = {
    "R": "Bubble/hong/hong.png.svg",
    "Y": "Bubble/huang/huang.png.svg",
    "B": "Bubble/lan/lan.png.svg",
    "G": "Bubble/lv/lv.png.svg",
    "P": "Bubble/zi/zi.png.svg",
    "S": "Bubble/shitou/shitou.png.svg",
    "A": "Bubble/kongqi/kongqi.png.svg",
    "L": "Bubble/shandian/shandian.png.svg",
    "H": "Bubble/heidong/heidong.png.svg",
    "K": "Bubble/yunduo/yunduo.png.svg",
    "F": "MaoQiu/maoqiu_lan/maoqiu_lan.png.svg",
    "F2": "MaoQiu/maoqiu_huang/maoqiu_huang.png.svg",
    "F3": "MaoQiu/maoqiu_hong/maoqiu_hong.png.svg",
    "J": "box2d/jar_gold.png.svg",
    "Jp": "box2d/jar_purple.png.svg",
    "Jg": "box2d/jar_green.png.svg",
    "X1": "Bubble/heidong/heidong_crack1.png.svg",
}

DEFS = """<defs>
<radialGradient id="flash"><stop offset="0" stop-color="#fff" stop-opacity="0.95"/><stop offset="0.5" stop-color="#fff6c0" stop-opacity="0.5"/><stop offset="1" stop-color="#fff6c0" stop-opacity="0"/></radialGradient>
<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b2f45" stop-opacity="0.9"/><stop offset="1" stop-color="#164f70" stop-opacity="0.8"/></linearGradient>
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff1a8"/><stop offset="0.5" stop-color="#f5be2e"/><stop offset="1" stop-color="#b0700a"/></linearGradient>
<linearGradient id="rail" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#b0700a"/><stop offset="0.5" stop-color="#fff1a8"/><stop offset="1" stop-color="#b0700a"/></linearGradient>
</defs>"""

_count = [0]


def glyph(name, cx, cy, size, opacity=1.0):
    """The game's picture name, centred on (cx, cy), size units wide."""
    with open(os.path.join(ASSETS, BUBBLE[name])) as f:
        text = f.read()
    _count[0] += 1
    prefix = "g%d_" % _count[0]
    text = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (prefix, m.group(1)), text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    head = re.match(r"\s*<svg[^>]*>", text)
    tag = head.group(0)
    w = float(re.search(r'width="([\d.]+)"', tag).group(1))
    h = float(re.search(r'height="([\d.]+)"', tag).group(1))
    box = re.search(r'viewBox="([^"]+)"', tag).group(1)
    height = size * h / w
    inner = text[head.end() : text.rindex("</svg>")].strip()
    return '<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%s" opacity="%.2f">%s</svg>' % (
        cx - size / 2, cy - height / 2, size, height, box, opacity, inner)


def plate(comment):
    return [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
        DEFS,
        "<!-- %s -->" % comment,
        '<rect x="4" y="4" width="552" height="242" rx="26" fill="url(#plate)" stroke="#7fd8f5" stroke-opacity="0.6" stroke-width="3"/>',
        '<rect x="14" y="10" width="532" height="34" rx="17" fill="#fff" fill-opacity="0.08"/>',
    ]


def top_bars(*spans):
    return ['<rect x="%d" y="33" width="%d" height="12" rx="6" fill="url(#gold)" stroke="#7a4a05" stroke-width="1.5"/>'
            % (x, w) for x, w in spans]


def arrow(x, y):
    return ('<g transform="translate(%d %d)"><path d="M-26 -12 H4 V-26 L30 0 L4 26 V12 H-26 Z" fill="url(#gold)" '
            'stroke="#7a4a05" stroke-width="2.5" stroke-linejoin="round"/><path d="M-22 -8 H8 V-18 L22 -4" fill="none" '
            'stroke="#fff" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/></g>' % (x, y))


def aim(points, head=True):
    """A dotted shot path through points, with an arrow head at the end."""
    path = " ".join(("M" if i == 0 else "L") + "%.1f %.1f" % p for i, p in enumerate(points))
    out = ['<path d="%s" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" '
           'stroke-dasharray="0.1 13" stroke-opacity="0.9"/>' % path]
    if head:
        (x0, y0), (x1, y1) = points[-2], points[-1]
        d = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        a = (x1 - 14 * ux + 8 * uy, y1 - 14 * uy - 8 * ux)
        b = (x1 - 14 * ux - 8 * uy, y1 - 14 * uy + 8 * ux)
        out.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f" fill="none" stroke="#fff" stroke-width="5" '
                   'stroke-linecap="round" stroke-linejoin="round"/>' % (a + (x1, y1) + b))
    return "".join(out)


def pop(x, y, colour="#fff6c0", r=26):
    """The flash of a bubble popping."""
    out = ['<g transform="translate(%.1f %.1f)"><circle r="%.1f" fill="url(#flash)"/>' % (x, y, r)]
    out.append('<circle r="%.1f" fill="none" stroke="#fff" stroke-width="3.5" stroke-opacity="0.9" stroke-dasharray="10 6"/>' % (r * 0.73))
    for k in range(6):
        import math

        a = math.radians(60 * k + 30)
        out.append('<circle cx="%.1f" cy="%.1f" r="4.8" fill="%s" stroke="#fff" stroke-width="1.5"/>'
                   % (r * 1.14 * math.cos(a), r * 1.14 * math.sin(a), colour))
    out.append("</g>")
    return "".join(out)


def sparkle(x, y, scale=1.0):
    return ('<path transform="translate(%.1f %.1f) scale(%.2f)" d="M0 -12 L3 -3 L12 0 L3 3 L0 12 L-3 3 L-12 0 L-3 -3 Z" '
            'fill="#fffbe0"/>' % (x, y, scale))


def text(x, y, words, size=26):
    return ('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" font-size="%d" fill="#fff1a8" '
            'stroke="#7a4a05" stroke-width="1.2" text-anchor="middle">%s</text>' % (x, y, size, words))


def row(letters, x0, y, step=56, size=54, opacity=1.0):
    out = []
    for i, letter in enumerate(letters):
        if letter != ".":
            out.append(glyph(letter, x0 + i * step, y, size, opacity))
    return out


def save(name, parts):
    with open(os.path.join(OUT, name + ".png.svg"), "w") as f:
        f.write("\n".join(parts + ["</svg>"]) + "\n")


def tubes():
    p = plate("Bubbles cut loose fall into the jars; the gold jar in the middle pays most.")
    p += top_bars((30, 220))
    p += row("BYYB", 56, 74) + row("R.R", 84, 122)
    p.append(pop(140, 122, "#f5be2e"))
    p += row("GRG", 84, 170, opacity=0.5)
    for x in (84, 140, 196):
        p.append('<line x1="%d" y1="190" x2="%d" y2="226" stroke="#fff" stroke-width="4" stroke-linecap="round" stroke-opacity="0.55"/>' % (x, x))
    p.append(arrow(280, 130))
    p += row("GR", 400, 60, size=44) + row("B", 428, 104, size=44)
    p.append(glyph("Jg", 344, 200, 96))
    p.append(glyph("J", 440, 192, 130))
    p.append(text(440, 132, "+1000", 30))
    p.append(sparkle(512, 150)); p.append(sparkle(372, 134, 0.8))
    save("guid_pic_tubes", p)


def walls():
    p = plate("A shot banks off the wall to reach the star behind the bubbles.")
    p.append('<rect x="22" y="20" width="14" height="212" rx="7" fill="url(#rail)" stroke="#7a4a05" stroke-width="1.5"/>')
    p += top_bars((40, 490))
    p += row("YYRRRBBY", 84, 74) + row(".RYBYR", 112, 122) + row("..BRB", 140, 170)
    p.append(glyph("Y", 84, 122, 54, 0.45))
    p.append('<g transform="translate(84 122)"><path d="M0 -16 L4.5 -5 L16 -5 L7 2 L10.5 14 L0 7 L-10.5 14 L-7 2 L-16 -5 L-4.5 -5 Z" fill="url(#gold)" stroke="#7a4a05" stroke-width="1.5"/></g>')
    p.append(aim([(330, 236), (40, 170), (76, 138)]))
    p.append(sparkle(40, 170, 1.2))
    save("guid_pic_walls", p)


def furballs():
    p = plate("Every popped group brings a furball; falling bubbles bounce off furballs for points.")
    p += top_bars((30, 220))
    p += row("BRRRY", 56, 74, step=50, size=48)
    for x in (106, 156, 206):
        p.append(pop(x, 74, "#ee3030", 22))
    p.append(glyph("F", 150, 170, 66))
    p.append(sparkle(196, 142)); p.append(sparkle(108, 196, 0.8))
    p.append(arrow(280, 130))
    p.append(glyph("F", 350, 176, 60)); p.append(glyph("F2", 470, 150, 60))
    p.append(glyph("G", 410, 70, 44))
    p.append(aim([(410, 92), (360, 146), (455, 122), (500, 224)], head=True))
    p.append(text(350, 126, "+10", 24)); p.append(text(470, 106, "+25", 24))
    save("guid_pic_furballs", p)


def stones():
    p = plate("A stone breaks when a bubble next to it pops.")
    p += top_bars((30, 220), (310, 220))
    p += row("BSRR", 56, 74) + row(".S", 84, 122)
    p.append(glyph("R", 196, 142, 54, 0.9))
    p.append(aim([(220, 226), (200, 174)]))
    p.append(arrow(280, 130))
    p += row("B", 336, 74)
    for x, y in ((392, 74), (364, 122)):
        p.append(glyph("S", x, y, 54, 0.45)); p.append(pop(x, y, "#8f8a82"))
    for x in (448, 504):
        p.append(pop(x, 74, "#ee3030"))
    p.append(sparkle(520, 140)); p.append(sparkle(420, 180, 0.8))
    save("guid_pic_stones", p)


def air():
    p = plate("Shots fly straight through air bubbles and pop them on the way.")
    p += top_bars((30, 220), (310, 220))
    p += row("YYBB", 56, 74) + row("AAA", 84, 122)
    p.append(aim([(150, 230), (150, 100)]))
    p.append(arrow(280, 130))
    p += row("YYBBB", 336, 74, opacity=1.0)[:4]
    p.append(glyph("B", 448, 122, 54))
    p += row("A.A", 364, 122)
    p.append(pop(420, 122, "#9ee6ff"))
    p.append(aim([(436, 230), (442, 154)]))
    p.append(sparkle(500, 160)); p.append(sparkle(356, 176, 0.8))
    save("guid_pic_air", p)


def lightning():
    p = plate("Touching a lightning bubble clears its whole row.")
    p += top_bars((30, 220), (310, 220))
    p += row("GYRB", 56, 74) + row("BRLY", 56, 122)
    p.append(aim([(168, 232), (168, 150)]))
    p.append(arrow(280, 130))
    p += row("GYRB", 336, 74)
    p.append('<path d="M320 122 L360 110 L392 132 L430 108 L466 132 L500 112 L536 122" fill="none" stroke="#fff7a0" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>')
    p.append('<path d="M320 122 L360 110 L392 132 L430 108 L466 132 L500 112 L536 122" fill="none" stroke="#ffc400" stroke-width="3" stroke-linejoin="round"/>')
    for x in (336, 392, 448, 504):
        p.append(pop(x, 122, "#ffc400", 22))
    p.append(sparkle(420, 190)); p.append(sparkle(500, 176, 0.8))
    save("guid_pic_lightning", p)


def blackhole():
    p = plate("A black hole swallows two shots; the third one breaks it.")
    p += top_bars((30, 220), (310, 220))
    p += row("BRRB", 56, 74)
    p.append(glyph("H", 140, 128, 66))
    p.append(aim([(96, 232), (124, 160)])); p.append(aim([(186, 232), (158, 160)]))
    p.append(text(88, 204, "1", 28)); p.append(text(196, 204, "2", 28))
    p.append(arrow(280, 130))
    p += row("BRRB", 336, 74)
    p.append(glyph("H", 420, 128, 66, 0.6)); p.append(glyph("X1", 420, 128, 66, 0.9))
    p.append(pop(420, 128, "#c58bff", 34))
    p.append(aim([(420, 232), (420, 170)])); p.append(text(450, 214, "3", 28))
    p.append(sparkle(500, 170)); p.append(sparkle(350, 180, 0.8))
    save("guid_pic_blackhole", p)


def clouds():
    p = plate("A cloud hides a bubble's colour; a bubble landing or popping beside it blows the cloud away.")
    p += top_bars((30, 220), (310, 220))
    p += row("YBR", 56, 74) + row("G", 84, 122)
    p.append(glyph("K", 140, 122, 66))
    p.append(aim([(230, 230), (200, 150)]))
    p.append(arrow(280, 130))
    p += row("YBR", 336, 74) + row("GBY", 364, 122)
    p.append(glyph("K", 430, 100, 58, 0.45))
    p.append('<path d="M446 84 q16 -10 30 -2 M452 100 q18 -6 30 4" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>')
    p.append(sparkle(420, 170)); p.append(sparkle(500, 150, 0.8))
    save("guid_pic_clouds", p)


def main():
    for draw in (tubes, walls, furballs, stones, air, lightning, blackhole, clouds):
        draw()


if __name__ == "__main__":
    main()

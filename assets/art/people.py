#!/usr/bin/env python3
"""Writes the people's pictures and their pose banks.

    python3 assets/art/people.py

Writes, from the looks and poses below:

- art/figures/heads/head_NN.svg: the head pictures (head.dat picture NN),
  one 16 x 16 cell per view (see HEAD_CELLS);
- art/figures/cap.svg: a mechanic's cap over each of those cells;
- art/figures/BODY.svg: the body pictures (body.dat sets 100 + n, see
  CLOTHES), one sheet of 32 x 32 cells per set with every pose's cells;
- art/figures/props.svg: the things the training poses use (body.dat picture 3);
- art/resident/portraits.svg: everybody's portrait, and art/resident/portrait.svg
  the assistant's (resident.dat picture 0);
- packs/body.txt, packs/head.txt and the portrait lines of packs/resident.txt;
- and, in tables/charas.txt, each person's head picture, body set and
  portrait picture (figureDefault, figureImages, portraitImage).

The SVG files are ordinary sources of the bundle: the build draws them. Edit
this file and run it again rather than the files it writes.
"""

import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

# --------------------------------------------------------------------------
# Colours

SKIN = {
    "pale": ("#f8dcc4", "#e8bfa0"),
    "fair": ("#f1c9a5", "#dcae88"),
    "warm": ("#e3b088", "#c98f66"),
    "tan": ("#c98e62", "#ad7248"),
    "brown": ("#9c6a44", "#83552f"),
    "deep": ("#6e4a30", "#583a24"),
}

HAIR = {
    "black": "#26262e",
    "navy": "#2c3656",
    "dark": "#4a2e1a",
    "brown": "#7a4a26",
    "chestnut": "#a0582a",
    "auburn": "#b23e26",
    "blond": "#e2ba4c",
    "ash": "#c8c2b0",
    "grey": "#9a9aa4",
    "white": "#ececf0",
    "pink": "#ee82b4",
    "teal": "#2fa6a0",
    "violet": "#7a56c0",
}

TEAM = "{{team}}"
TEAM2 = "{{team2}}"

OUTLINE = "#3a2c28"
EYE = "#222230"
MOUTH = "#9a4a32"
SHOE = "#2a2a30"
STEEL = "#b9bec8"
STEEL_DARK = "#7c828e"

# --------------------------------------------------------------------------
# SVG helpers


def f(v):
    """A number as SVG writes it: at most two decimals, no trailing zeros."""
    text = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pts(*p):
    return " ".join(f(x) + "," + f(y) for x, y in p)


def line(p, q, colour, width):
    return '<path d="M%s L%s" stroke="%s" stroke-width="%s" stroke-linecap="round" fill="none"/>' % (
        pts(p), pts(q), colour, f(width))


def limb(p, q, r, colour, width):
    return ('<path d="M%s L%s L%s" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round" fill="none"/>' % (pts(p), pts(q), pts(r), colour, f(width)))


def circle(c, r, colour, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(c[0]), f(c[1]), f(r), colour, extra)


def ellipse(c, rx, ry, colour, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        f(c[0]), f(c[1]), f(rx), f(ry), colour, extra)


def rect(x, y, w, h, colour, rx=0, extra=""):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (
        f(x), f(y), f(w), f(h), r, colour, extra)


def path(d, colour, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, colour, extra)


def group(body, transform=None, comment=None):
    head = "<g" + (' transform="%s"' % transform if transform else "") + ">"
    lead = "<!-- %s -->" % comment if comment else ""
    return lead + head + "".join(body) + "</g>"


def svg(width, height, comment, parts, crisp=False):
    """An SVG file; crisp ones are drawn without smoothing, as whole pixels (the figures)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- %s -->" % comment,
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>' %
           (width, height, width, height, ' shape-rendering="crispEdges"' if crisp else "")]
    out += ["  " + p for p in parts]
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write(relative, text):
    target = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)


def rotate(p, degrees, about=(0, 0)):
    a = math.radians(degrees)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a), about[1] + x * math.sin(a) + y * math.cos(a))


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


# --------------------------------------------------------------------------
# Looks: a face, its hair and what the person wears.


class Look:
    def __init__(self, skin, hair, colour, eyes="dots", extras=(), portrait=None):
        self.skin = skin
        self.hair = hair
        self.colour = colour
        self.eyes = eyes
        self.extras = tuple(extras)
        # Colours of the portrait's clothes (the figures wear the team's).
        self.portrait = portrait or {}


# Hair shapes on a head of radius 1 centred on 0,0, seen from the front, by
# style: the paths behind the face, then those over it. A 3/4 view shifts
# them.
HAIR_STYLES = {
    "short": (
        [],
        [
            "M-1.08 0.15 C-1.2 -0.9 -0.55 -1.28 0.05 -1.25 C0.75 -1.22 1.2 -0.8 1.1 0.05 C0.85 "
            "-0.45 0.45 -0.62 0.1 -0.55 C-0.25 -0.72 -0.7 -0.55 -0.82 -0.1 Z",
        ],
    ),
    "spiky": (
        [],
        [
            "M-1.1 0.2 L-1.32 -0.55 L-0.92 -0.72 L-1.02 -1.2 L-0.45 -1.05 L-0.22 -1.52 L0.2 -1.12 "
            "L0.62 -1.45 L0.7 -0.98 L1.25 -1.0 L1.05 -0.52 L1.22 0.1 C0.9 -0.35 0.5 -0.5 0.1 "
            "-0.42 C-0.3 -0.55 -0.7 -0.4 -0.85 0.0 Z",
        ],
    ),
    "bob": (
        [
            "M-1.25 0.9 C-1.42 -0.6 -0.8 -1.3 0 -1.3 C0.8 -1.3 1.42 -0.6 1.25 0.9 Z",
        ],
        [
            "M-1.12 0.35 C-1.25 -0.85 -0.6 -1.3 0 -1.3 C0.6 -1.3 1.25 -0.85 1.12 0.35 L0.95 -0.35 "
            "L-0.95 -0.35 Z",
        ],
    ),
    "long": (
        [
            "M-1.3 1.45 C-1.5 0.6 -1.4 -1.3 0 -1.32 C1.4 -1.3 1.5 0.6 1.3 1.45 Z",
        ],
        [
            "M-1.12 0.55 C-1.22 -0.9 -0.6 -1.32 0 -1.32 C0.6 -1.32 1.22 -0.9 1.12 0.55 C0.95 -0.2 "
            "0.55 -0.6 0.05 -0.82 C-0.5 -0.6 -0.95 -0.2 -1.12 0.55 Z",
        ],
    ),
    "ponytail": (
        [
            "M0.9 -0.55 C1.7 -0.55 1.95 0.4 1.55 1.25 C1.45 0.6 1.25 0.1 0.8 -0.05 Z",
        ],
        [
            "M-1.1 0.1 C-1.22 -0.95 -0.6 -1.3 0 -1.3 C0.62 -1.3 1.22 -0.95 1.1 0.1 C0.8 -0.45 0.3 "
            "-0.62 -0.05 -0.5 C-0.4 -0.62 -0.8 -0.5 -0.95 -0.05 Z",
        ],
    ),
    "bun": (
        [
            "M-0.45 -1.25 A0.5 0.5 0 1 1 0.45 -1.25 Z",
        ],
        [
            "M-1.1 0.0 C-1.2 -0.95 -0.6 -1.28 0 -1.28 C0.6 -1.28 1.2 -0.95 1.1 0.0 C0.85 -0.55 "
            "0.4 -0.68 0 -0.66 C-0.4 -0.68 -0.85 -0.55 -1.1 0.0 Z",
        ],
    ),
    "buzz": (
        [],
        [
            "M-1.03 -0.25 C-1.05 -0.95 -0.55 -1.12 0 -1.12 C0.55 -1.12 1.05 -0.95 1.03 -0.25 C0.7 "
            "-0.7 -0.7 -0.7 -1.03 -0.25 Z",
        ],
    ),
    "curly": (
        [
            "M-1.35 0.7 C-1.75 0.3 -1.6 -0.4 -1.3 -0.7 C-1.35 -1.3 -0.8 -1.55 -0.4 -1.45 C-0.1 "
            "-1.75 0.5 -1.7 0.7 -1.4 C1.2 -1.45 1.55 -1.0 1.4 -0.6 C1.75 -0.3 1.7 0.4 1.35 0.7 Z",
        ],
        [
            "M-1.1 0.0 C-1.25 -0.7 -0.9 -1.1 -0.5 -1.05 C-0.25 -1.35 0.3 -1.35 0.5 -1.05 C0.95 "
            "-1.1 1.25 -0.7 1.1 0.0 C0.95 -0.35 0.6 -0.45 0.35 -0.35 C0.1 -0.55 -0.2 -0.55 -0.4 "
            "-0.35 C-0.65 -0.45 -0.95 -0.35 -1.1 0.0 Z",
        ],
    ),
    "sidepart": (
        [],
        [
            "M-1.1 0.3 C-1.25 -0.9 -0.6 -1.3 0.05 -1.28 C0.8 -1.26 1.25 -0.85 1.12 -0.05 C0.7 "
            "-0.75 0.1 -0.75 -0.35 -0.55 C-0.6 -0.3 -0.8 -0.05 -1.1 0.3 Z",
        ],
    ),
    "twintails": (
        [
            "M-0.95 -0.6 C-1.55 -0.5 -1.6 0.6 -1.35 1.3 C-1.3 0.6 -1.15 0.1 -0.85 -0.05 Z",
            "M0.95 -0.6 C1.55 -0.5 1.6 0.6 1.35 1.3 C1.3 0.6 1.15 0.1 0.85 -0.05 Z",
        ],
        [
            "M-1.1 0.15 C-1.22 -0.95 -0.6 -1.3 0 -1.3 C0.6 -1.3 1.22 -0.95 1.1 0.15 L0.9 -0.38 "
            "L0.45 -0.5 L0.05 -0.38 L-0.4 -0.5 L-0.9 -0.38 Z",
        ],
    ),
    "mohawk": (
        [],
        [
            "M-0.32 -0.6 C-0.45 -1.3 -0.2 -1.6 0.05 -1.65 C0.3 -1.6 0.5 -1.3 0.36 -0.6 Z",
            "M-1.02 -0.1 C-1.02 -0.6 -0.85 -0.85 -0.6 -0.95 L-0.6 -0.55 Z",
            "M1.02 -0.1 C1.02 -0.6 0.85 -0.85 0.6 -0.95 L0.6 -0.55 Z",
        ],
    ),
    "slick": (
        [],
        [
            "M-1.08 0.0 C-1.2 -1.0 -0.5 -1.3 0.2 -1.27 C0.9 -1.22 1.25 -0.75 1.12 -0.1 C0.95 "
            "-0.55 0.5 -0.8 -0.1 -0.78 C-0.55 -0.75 -0.9 -0.45 -1.08 0.0 Z",
        ],
    ),
    "bald": (
        [],
        [
            "M-1.05 0.1 C-1.1 -0.25 -1.0 -0.4 -0.92 -0.45 L-0.8 0.1 Z",
            "M1.05 0.1 C1.1 -0.25 1.0 -0.4 0.92 -0.45 L0.8 0.1 Z",
        ],
    ),
}


def hair_shapes(style):
    back, top = HAIR_STYLES[style]
    return list(back), list(top)


def shaped(d, cx, cy, r, mirror=False):
    """Moves a path of the unit head onto a head at cx, cy of radius r."""
    out = re.findall(r"[A-Za-z]|-?\d*\.?\d+", d)
    result = []
    # Numbers come in x y pairs after each command letter (A has its own).
    i = 0
    command = None
    while i < len(out):
        t = out[i]
        if t.isalpha():
            command = t
            result.append(t)
            i += 1
            continue
        if command == "A":
            rx, ry, rot, large, sweep, x, y = [float(v) for v in out[i:i + 7]]
            xx = -x if mirror else x
            result += [f(rx * r), f(ry * r), f(rot), str(int(large)),
                       str(int(sweep) ^ (1 if mirror else 0)), f(cx + xx * r), f(cy + y * r)]
            i += 7
            continue
        x = float(out[i])
        y = float(out[i + 1])
        if mirror:
            x = -x
        result.append(f(cx + x * r) + "," + f(cy + y * r))
        i += 2
    return " ".join(result)


def hair_colour(look):
    return HAIR[look.colour]


class Head:
    """Draws one look's head at a centre and radius, in a view."""

    def __init__(self, look, edge=False):
        self.look = look
        self.edge = edge

    def silhouette(self, shapes, cx, cy, r):
        """The dark edge under a figure's head: its shapes, stroked."""
        if not self.edge:
            return []
        stroke = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (EDGE, f(EDGE_W))
        out = [path(d, EDGE, stroke) for d in shapes]
        out.insert(len(out) - len(shapes), circle((cx, cy), r + EDGE_W / 2, EDGE))
        return out

    def draw(self, cx, cy, r, view="front", turn=0.28, mood="calm", portrait=False):
        look = self.look
        skin, skin_shade = SKIN[look.skin]
        hair = hair_colour(look)
        back, top = hair_shapes(look.hair)
        out = []
        shift = -turn * r * 0.35  # the hair sits further back in a turned head
        if view == "back":
            out += self.silhouette([shaped(d, cx, cy, r, True) for d in back + top], cx, cy, r * 1.02)
            for d in back:
                out.append(path(shaped(d, cx, cy, r, True), hair))
            out.append(circle((cx, cy), r, skin))
            out.append(circle((cx, cy - 0.05 * r), r * 1.02, hair))
            for d in top:
                out.append(path(shaped(d, cx, cy, r, True), hair))
            if look.hair in ("bald", "mohawk", "buzz"):
                out[-len(top) - 1] = circle((cx, cy), r, skin)
                out.append(path("M%s A%s %s 0 0 1 %s Z" % (pts((cx - r, cy - 0.1 * r)), f(r), f(r),
                                                           pts((cx + r, cy - 0.1 * r))), hair,
                                ' opacity="0.55"'))
            out.append(ellipse((cx - r * 0.98, cy + 0.1 * r), r * 0.18, r * 0.28, skin_shade))
            out.append(ellipse((cx + r * 0.98, cy + 0.1 * r), r * 0.18, r * 0.28, skin_shade))
            self.headwear(out, cx, cy, r, "back", 0)
            return out
        tilt = 0.22 * r if mood == "down" else 0
        out += self.silhouette([shaped(d, cx + shift * 0.5, cy + tilt * 0.4, r) for d in back] +
                               [shaped(d, cx + shift, cy + tilt, r) for d in top], cx, cy, r)
        for d in back:
            out.append(path(shaped(d, cx + shift * 0.5, cy + tilt * 0.4, r), hair))
        out.append(circle((cx, cy), r, skin))
        # the far ear, on the side the face turns from
        if not portrait:
            out.append(ellipse((cx - r * 0.9, cy + r * 0.12 + tilt * 0.3), r * 0.2, r * 0.3, skin_shade))
        else:
            out.append(ellipse((cx - r * 1.0, cy + r * 0.12), r * 0.18, r * 0.28, skin_shade))
            out.append(ellipse((cx + r * 1.0, cy + r * 0.12), r * 0.18, r * 0.28, skin_shade))
        ex = turn * r * 0.5
        eye_y = cy + r * 0.12 + tilt
        spread = r * 0.36
        left = (cx + ex - spread, eye_y)
        right = (cx + ex + spread, eye_y)
        self.face(out, left, right, r, mood, portrait)
        for d in top:
            out.append(path(shaped(d, cx + shift, cy + tilt, r), hair))
        self.headwear(out, cx, cy + tilt, r, "front", shift)
        self.glasses(out, left, right, r)
        return out

    def face(self, out, left, right, r, mood, portrait):
        """Eyes, mouth and the marks of the face, on whole pixels so that they stay sharp."""
        look = self.look
        big = r >= 6
        ew = 2 if big else 1          # an open eye's width and height
        eh = 2
        if r < 3.5:
            for e in (left, right):
                out.append(rect(math.floor(e[0]), math.floor(e[1]), 1, 1, EYE))
            return
        mx = (left[0] + right[0]) / 2
        my = left[1] + r * 0.5

        def px(x, y, w, h, colour):
            out.append(rect(math.floor(x), math.floor(y), w, h, colour))

        def eyes_open():
            for e in (left, right):
                px(e[0] - ew / 2, e[1] - 1, ew, eh, EYE)
                if look.eyes == "lashes":
                    px(e[0] + ew / 2, e[1] - 2, 1, 1, EYE)
                if big:
                    px(e[0] - ew / 2 + 1, e[1] - 1, 1, 1, "#ffffff")

        def eyes_line(dy, w=2):
            for e in (left, right):
                px(e[0] - w / 2, e[1] + dy, w, 1, EYE)

        if "blush" in look.extras:
            for e, side in ((left, -1), (right, 1)):
                out.append(rect(math.floor(e[0] + side * r * 0.2 - 1), math.floor(e[1] + r * 0.28), 2, 1,
                                "#f08c8c", extra=' opacity="0.8"'))
        if "freckles" in look.extras and big:
            for e in (left, right):
                px(e[0] - 1, e[1] + 2, 1, 1, "#b8704a")
                px(e[0] + 1, e[1] + 2, 1, 1, "#b8704a")
        if "brows" in look.extras and mood in ("calm", "blink"):
            colour = hair_colour(look) if look.hair != "bald" else "#555555"
            for e in (left, right):
                px(e[0] - 1, e[1] - (3 if big else 2.6), 2, 1, colour)
        mw = 3 if big else 2
        if mood == "calm":
            if look.eyes == "narrow":
                eyes_line(0, 2)
            else:
                eyes_open()
            px(mx - mw / 2, my, mw, 1, MOUTH)
        elif mood == "blink":
            eyes_line(0, 2)
            px(mx - mw / 2, my, mw, 1, MOUTH)
        elif mood == "happy":
            for e in (left, right):
                px(e[0] - 1, e[1] - 1, 2, 1, EYE)
                px(e[0] - 1.5, e[1], 1, 1, EYE)
                px(e[0] + 1, e[1], 1, 1, EYE)
            px(mx - mw / 2, my - 0.4, mw, 2, "#8a2e24")
        elif mood == "down":
            eyes_line(1, 2)
            px(mx - mw / 2, my + 1, mw, 1, MOUTH)
        elif mood == "effort":
            for e, side in ((left, 1), (right, -1)):
                px(e[0] - 1, e[1] - 1 if side > 0 else e[1], 2, 1, EYE)
                px(e[0] - 1, e[1] if side > 0 else e[1] - 1, 2, 1, EYE)
            px(mx - mw / 2, my, mw, 2, "#8a2e24")
        elif mood == "dizzy":
            for e in (left, right):
                px(e[0] - 1, e[1] - 1, 2, 2, "#6a4ac8")
                px(e[0], e[1] - 1, 1, 1, "#ffffff")
            px(mx - mw / 2, my + 0.5, 1, 1, MOUTH)
            px(mx - mw / 2 + 1, my, 1, 1, MOUTH)
        if "beard" in look.extras:
            out.append(path("M%s Q%s %s Q%s %s Z" % (pts((mx - r * 0.75, my - r * 0.35)),
                                                     pts((mx, my + r * 0.95)), pts((mx + r * 0.75, my - r * 0.35)),
                                                     pts((mx, my + r * 0.3)), pts((mx - r * 0.75, my - r * 0.35))),
                            hair_colour(look)))
        if "moustache" in look.extras:
            px(mx - (2 if big else 1.5), my - 1, 4 if big else 3, 1, hair_colour(look))

    def glasses(self, out, left, right, r):
        if "glasses" not in self.look.extras or r < 3.5:
            return
        frame = "#3a3a48"
        if r >= 6:
            for e in (left, right):
                c = (math.floor(e[0]) + 1, math.floor(e[1]))
                out.append(circle(c, 2.0, "#dceaf6", ' fill-opacity="0.45" stroke="%s" stroke-width="0.6"' % frame))
            out.append(line((math.floor(left[0]) + 3, math.floor(left[1]) - 0.4),
                            (math.floor(right[0]) - 1, math.floor(right[1]) - 0.4), frame, 0.6))
        else:
            out.append(rect(math.floor(left[0]) - 1, math.floor(left[1]) - 2, math.floor(right[0]) - math.floor(left[0]) + 3, 1, frame))
            out.append(rect(math.floor(left[0]) - 1, math.floor(left[1]) + 1, 2, 1, frame, extra=' opacity="0.6"'))
            out.append(rect(math.floor(right[0]) - 1, math.floor(right[1]) + 1, 2, 1, frame, extra=' opacity="0.6"'))

    def headwear(self, out, cx, cy, r, view, shift):
        look = self.look
        if "headband" in look.extras:
            colour = look.portrait.get("band", "#d84040")
            out.append(path("M%s Q%s %s L%s Q%s %s Z" % (
                pts((cx - r * 1.02, cy - r * 0.42)), pts((cx, cy - r * 0.95)), pts((cx + r * 1.02, cy - r * 0.42)),
                pts((cx + r * 1.0, cy - r * 0.12)), pts((cx, cy - r * 0.65)), pts((cx - r * 1.0, cy - r * 0.12))),
                colour))
        if "bow" in look.extras and view != "back":
            colour = look.portrait.get("band", "#e04a80")
            bx, by = cx - r * 0.8 + shift, cy - r * 0.95
            out.append(path("M%s l%s %s l0 %s Z M%s l%s %s l0 %s Z" % (
                pts((bx, by)), f(-r * 0.45), f(-r * 0.28), f(r * 0.56), pts((bx, by)), f(r * 0.45),
                f(-r * 0.28), f(r * 0.56)), colour))


# --------------------------------------------------------------------------
# The people. Looks by person id; the role chooses the clothes.

# Body sets (100 + index): what the figures wear, in the team colours.
CLOTHES = ["suit", "overall", "blazer", "business"]

DRIVER, MECHANIC, SECRETARY, SPONSOR = "driver", "mechanic", "secretary", "sponsor"


def L(skin, hair, colour, eyes="dots", extras=(), **portrait):
    return Look(skin, hair, colour, eyes, extras, portrait)


# id: (role, body set, look, portrait colours)
PEOPLE = {
    0: (SECRETARY, "blazer", L("fair", "bob", "dark", "lashes", ("headset", "blush"), cloth="#24508a")),
    1: (DRIVER, "suit", L("fair", "spiky", "black", "dots", ("brows",), cloth="#d42a24")),
    2: (DRIVER, "suit", L("pale", "ponytail", "chestnut", "lashes", ("blush",), cloth="#2a5ad4")),
    3: (DRIVER, "suit", L("pale", "twintails", "pink", "lashes", ("blush", "bow"), cloth="#f27ab6", band="#ffffff")),
    4: (MECHANIC, "overall", L("tan", "buzz", "black", "narrow", ("beard",), cloth="#3a66a8")),
    5: (MECHANIC, "overall", L("fair", "bun", "brown", "lashes", ("glasses",), cloth="#2f8c6a")),
    6: (DRIVER, "suit", L("warm", "short", "dark", "dots", ("brows",), cloth="#26a448")),
    7: (DRIVER, "suit", L("fair", "long", "black", "lashes", (), cloth="#8c1612")),
    8: (DRIVER, "suit", L("brown", "curly", "black", "dots", (), cloth="#34343a")),
    9: (DRIVER, "suit", L("pale", "bob", "blond", "lashes", ("freckles",), cloth="#f2d227")),
    10: (DRIVER, "suit", L("fair", "sidepart", "brown", "dots", ("glasses",), cloth="#1e2c64")),
    11: (DRIVER, "suit", L("warm", "ponytail", "black", "lashes", (), cloth="#64caf2")),
    12: (DRIVER, "suit", L("tan", "mohawk", "auburn", "narrow", (), cloth="#d42a24")),
    13: (DRIVER, "suit", L("fair", "long", "chestnut", "lashes", ("headband",), cloth="#2a5ad4", band="#ffffff")),
    14: (DRIVER, "suit", L("pale", "slick", "navy", "narrow", ("brows",), cloth="#34343a")),
    15: (DRIVER, "suit", L("fair", "bun", "black", "lashes", ("blush",), cloth="#f27ab6")),
    16: (DRIVER, "suit", L("deep", "buzz", "black", "dots", (), cloth="#f2d227")),
    17: (DRIVER, "suit", L("warm", "twintails", "brown", "lashes", (), cloth="#26a448")),
    18: (DRIVER, "suit", L("fair", "spiky", "blond", "dots", (), cloth="#2a5ad4")),
    19: (DRIVER, "suit", L("pale", "bob", "violet", "lashes", ("glasses",), cloth="#1e2c64")),
    20: (DRIVER, "suit", L("tan", "short", "black", "dots", ("moustache",), cloth="#d42a24")),
    21: (DRIVER, "suit", L("brown", "curly", "dark", "lashes", ("headband",), cloth="#64caf2", band="#f2d227")),
    22: (DRIVER, "suit", L("fair", "sidepart", "grey", "narrow", ("brows",), cloth="#34343a")),
    23: (DRIVER, "suit", L("fair", "ponytail", "auburn", "lashes", ("freckles",), cloth="#8c1612")),
    24: (DRIVER, "suit", L("warm", "slick", "dark", "dots", ("glasses",), cloth="#26a448")),
    25: (DRIVER, "suit", L("pale", "long", "blond", "lashes", (), cloth="#f4f4f4")),
    26: (DRIVER, "suit", L("deep", "mohawk", "black", "dots", (), cloth="#f2d227")),
    27: (DRIVER, "suit", L("fair", "bob", "black", "lashes", ("bow",), cloth="#2a5ad4", band="#d42a24")),
    28: (DRIVER, "suit", L("tan", "spiky", "teal", "dots", (), cloth="#1e2c64")),
    29: (DRIVER, "suit", L("warm", "bun", "chestnut", "lashes", ("glasses",), cloth="#d42a24")),
    30: (DRIVER, "suit", L("fair", "buzz", "brown", "narrow", ("beard",), cloth="#64caf2")),
    31: (DRIVER, "suit", L("pale", "twintails", "black", "lashes", (), cloth="#26a448")),
    32: (MECHANIC, "overall", L("warm", "short", "brown", "dots", (), cloth="#c86a24")),
    33: (MECHANIC, "overall", L("fair", "ponytail", "black", "lashes", (), cloth="#3a66a8")),
    34: (MECHANIC, "overall", L("tan", "bald", "grey", "narrow", ("moustache",), cloth="#5a5a66")),
    35: (MECHANIC, "overall", L("pale", "bob", "auburn", "lashes", ("freckles",), cloth="#c84a4a")),
    36: (MECHANIC, "overall", L("brown", "curly", "black", "dots", ("glasses",), cloth="#2f8c6a")),
    37: (MECHANIC, "overall", L("fair", "long", "dark", "lashes", (), cloth="#7a56c0")),
    38: (MECHANIC, "overall", L("fair", "spiky", "brown", "dots", ("brows",), cloth="#3a66a8")),
    39: (MECHANIC, "overall", L("deep", "bun", "black", "lashes", (), cloth="#c86a24")),
    40: (DRIVER, "suit", L("fair", "slick", "black", "narrow", ("brows",), cloth="#d42a24")),
    41: (DRIVER, "suit", L("pale", "long", "ash", "lashes", (), cloth="#1e2c64")),
    42: (MECHANIC, "overall", L("warm", "buzz", "dark", "dots", ("beard",), cloth="#5a5a66")),
    43: (DRIVER, "suit", L("tan", "sidepart", "chestnut", "dots", (), cloth="#26a448")),
    44: (DRIVER, "suit", L("fair", "ponytail", "blond", "lashes", ("headband",), cloth="#f27ab6", band="#ffffff")),
    45: (MECHANIC, "overall", L("brown", "short", "black", "narrow", (), cloth="#2f8c6a")),
    46: (DRIVER, "suit", L("pale", "curly", "auburn", "dots", ("freckles",), cloth="#f2d227")),
    47: (DRIVER, "suit", L("warm", "spiky", "dark", "dots", ("glasses",), cloth="#64caf2")),
    48: (MECHANIC, "overall", L("fair", "twintails", "brown", "lashes", (), cloth="#c84a4a")),
    49: (DRIVER, "suit", L("fair", "long", "pink", "lashes", ("blush",), cloth="#f4f4f4")),
    50: (DRIVER, "suit", L("deep", "bob", "black", "lashes", (), cloth="#8c1612")),
    51: (MECHANIC, "overall", L("tan", "slick", "grey", "narrow", ("glasses", "moustache"), cloth="#3a66a8")),
    52: (DRIVER, "suit", L("fair", "mohawk", "blond", "narrow", (), cloth="#34343a")),
    53: (DRIVER, "suit", L("pale", "bun", "auburn", "lashes", ("freckles",), cloth="#2a5ad4")),
    54: (MECHANIC, "overall", L("warm", "spiky", "black", "dots", ("headband",), cloth="#c86a24", band="#2a5ad4")),
    55: (DRIVER, "suit", L("brown", "sidepart", "dark", "lashes", (), cloth="#1e2c64")),
    56: (DRIVER, "suit", L("fair", "short", "teal", "dots", (), cloth="#26a448")),
    57: (MECHANIC, "overall", L("pale", "buzz", "white", "narrow", ("beard", "glasses"), cloth="#5a5a66")),
    58: (DRIVER, "suit", L("tan", "ponytail", "dark", "lashes", (), cloth="#d42a24")),
    59: (DRIVER, "suit", L("fair", "curly", "blond", "dots", (), cloth="#64caf2")),
    60: (MECHANIC, "overall", L("fair", "bob", "chestnut", "lashes", ("glasses",), cloth="#2f8c6a")),
    # The sponsors' people.
    61: (SPONSOR, "business", L("warm", "slick", "grey", "narrow", ("moustache",), cloth="#3a3f4f", tie="#c8a030")),
    62: (SPONSOR, "business", L("fair", "sidepart", "black", "dots", ("glasses",), cloth="#2c3656", tie="#d42a24")),
    63: (SPONSOR, "business", L("pale", "bun", "dark", "lashes", ("glasses",), cloth="#4a4f62", tie="#ffffff")),
    64: (SPONSOR, "business", L("tan", "bald", "white", "narrow", ("beard",), cloth="#5a4030", tie="#26a448")),
    65: (SPONSOR, "business", L("fair", "long", "brown", "lashes", (), cloth="#2a5ad4", tie="#ffffff")),
    66: (SPONSOR, "business", L("brown", "short", "black", "dots", ("glasses",), cloth="#34343a", tie="#f2d227")),
    67: (SPONSOR, "business", L("pale", "bob", "ash", "lashes", ("blush",), cloth="#7a56c0", tie="#f4f4f4")),
}


# --------------------------------------------------------------------------
# Clothes: the colours of each body set and the marks on it.

# The dark edge round the figures' parts.
EDGE = "#342c38"
EDGE_W = 1.3


class Clothes:
    """The colours of a body set; the far arm and leg take the darker ones.
    Team colours are never seen through (no part over them is see-through),
    so that the bundle tool can colour the drawn sheet ten times."""

    def __init__(self, name, torso, sleeve, trousers, shoes, hands, far_sleeve, far_trousers, skin_legs=False,
                 skirt=None):
        self.name = name
        self.torso = torso
        self.sleeve = sleeve
        self.trousers = trousers
        self.shoes = shoes
        self.hands = hands
        self.far_sleeve = far_sleeve
        self.far_trousers = far_trousers
        self.skin_legs = skin_legs
        self.skirt = skirt


SKIN_DEFAULT = SKIN["fair"][0]

CLOTHES_SETS = {
    "suit": Clothes("suit", TEAM, TEAM, TEAM, SHOE, TEAM2, TEAM2, TEAM2),
    "overall": Clothes("overall", TEAM2, TEAM2, TEAM2, SHOE, SKIN_DEFAULT, TEAM2, TEAM2),
    "blazer": Clothes("blazer", TEAM, TEAM, SKIN_DEFAULT, "#3a2430", SKIN_DEFAULT, TEAM2, SKIN["warm"][1],
                      skin_legs=True, skirt="#2a3050"),
    "business": Clothes("business", "#3f4456", "#3f4456", "#3f4456", "#1c1c22", SKIN_DEFAULT, "#2e3242",
                        "#2e3242"),
}


class Pose:
    """The joints of a body seen from the side it faces, feet at y 0."""

    def __init__(self, **k):
        self.shoulders = k.get("shoulders", (0.4, -17.6))
        self.hips = k.get("hips", (0.2, -8.2))
        self.far_arm = k.get("far_arm", ((-4.0, -12.6), (-4.3, -8.8)))
        self.near_arm = k.get("near_arm", ((4.6, -12.6), (4.8, -8.8)))
        self.far_leg = k.get("far_leg", ((-2.0, -4.4), (-2.2, -1.2)))
        self.near_leg = k.get("near_leg", ((2.1, -4.4), (2.3, -1.2)))
        self.back = k.get("back", False)
        self.props = k.get("props", [])
        self.width = k.get("width", 3.9)
        self.shoe_dir = k.get("shoe_dir", 1)
        self.near_first = k.get("near_first", False)


def side_points(pose):
    s, h = pose.shoulders, pose.hips
    dx, dy = s[0] - h[0], s[1] - h[1]
    n = math.hypot(dx, dy)
    px, py = -dy / n, dx / n  # across the body, towards the near side
    w = pose.width
    return ((s[0] - px * w, s[1] - py * w), (s[0] + px * w, s[1] + py * w),
            (h[0] - px * (w - 0.7), h[1] - py * (w - 0.7)), (h[0] + px * (w - 0.7), h[1] + py * (w - 0.7)))


def torso_path(pose):
    fs, ns, fh, nh = side_points(pose)
    return "M%s L%s L%s L%s Z" % (pts(fs), pts(ns), pts(nh), pts(fh))


def prop(name, at, angle):
    """A thing in a hand at point at, pointing along angle (degrees, 0 = right)."""
    out = []
    if name == "spanner":
        tip = add(at, rotate((7.0, 0), angle))
        out.append(line(at, tip, STEEL_DARK, 2.0))
        out.append(line(at, tip, STEEL, 1.2))
        jaw = rotate((1.6, 0), angle)
        out.append(circle(add(tip, (jaw[0] * 0.4, jaw[1] * 0.4)), 1.7, STEEL))
        out.append(line(add(tip, rotate((0.2, 0), angle)), add(tip, rotate((1.9, 0), angle)),
                        STEEL_DARK, 0.9))
    elif name == "clipboard":
        board = [add(at, rotate(p, angle)) for p in ((-2.6, -3.6), (2.6, -3.6), (2.6, 3.6), (-2.6, 3.6))]
        out.append(path("M%s L%s L%s L%s Z" % tuple(pts(p) for p in board), "#a86a34"))
        paper = [add(at, rotate(p, angle)) for p in ((-2.0, -2.6), (2.0, -2.6), (2.0, 3.0), (-2.0, 3.0))]
        out.append(path("M%s L%s L%s L%s Z" % tuple(pts(p) for p in paper), "#fbfbf4"))
        for k in (-1.2, 0.2, 1.6):
            out.append(line(add(at, rotate((-1.3, k), angle)), add(at, rotate((1.3, k), angle)), "#9aa4b8", 0.5))
        out.append(line(add(at, rotate((-1.0, -3.6), angle)), add(at, rotate((1.0, -3.6), angle)), STEEL, 1.0))
    elif name == "pen":
        tip = add(at, rotate((3.2, 0), angle))
        out.append(line(at, tip, "#2a3a8a", 1.0))
    else:
        raise ValueError(name)
    return out


def body(clothes, pose, look_skin=SKIN_DEFAULT, details=True):
    """The body of one pose in one set of clothes, feet at 0,0; each part has a
    dark edge, so that an arm in front of the body stays apart from it."""
    c = clothes
    out = []
    arm_w, leg_w, hand_r = 2.4, 2.9, 1.2
    fs, ns, fh, nh = side_points(pose)
    hands = c.hands
    leg_colour = look_skin if c.skin_legs else c.trousers
    leg_width = 1.9 if c.skin_legs else leg_w

    def arm(shoulder, joints, far):
        out.append(limb(shoulder, joints[0], joints[1], EDGE, arm_w + EDGE_W))
        out.append(circle(joints[1], hand_r + EDGE_W / 2, EDGE))
        out.append(limb(shoulder, joints[0], joints[1], c.far_sleeve if far else c.sleeve, arm_w))
        out.append(circle(joints[1], hand_r, hands))

    def leg(hip, joints, far):
        foot = joints[1]
        shoe = (foot[0] + 0.7 * pose.shoe_dir, foot[1] + 0.35)
        out.append(limb(hip, joints[0], joints[1], EDGE, leg_width + EDGE_W))
        out.append(ellipse(shoe, 2.1 + EDGE_W / 2, 1.15 + EDGE_W / 2, EDGE))
        out.append(limb(hip, joints[0], joints[1], c.far_trousers if far and not c.skin_legs else leg_colour,
                        leg_width))
        out.append(ellipse(shoe, 2.1, 1.15, c.shoes))

    far_hip = (pose.hips[0] - 1.8, pose.hips[1])
    near_hip = (pose.hips[0] + 1.8, pose.hips[1])
    far_shoulder = (fs[0] + 0.9, fs[1] + 0.9)
    near_shoulder = (ns[0] - 0.9, ns[1] + 0.9)
    if pose.near_first:
        arm(near_shoulder, pose.near_arm, False)
    arm(far_shoulder, pose.far_arm, True)
    leg(far_hip, pose.far_leg, True)
    leg(near_hip, pose.near_leg, False)
    if c.skirt:
        skirt = "M%s L%s L%s L%s Z" % (pts(add(fh, (0.2, -1.0))), pts(add(nh, (-0.2, -1.0))),
                                       pts(add(nh, (1.4, 3.4))), pts(add(fh, (-1.4, 3.4))))
        out.append(path(skirt, c.skirt, ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (EDGE, f(EDGE_W))))
    out.append(path(torso_path(pose), EDGE, ' stroke="%s" stroke-width="%s" stroke-linejoin="round"'
                    % (EDGE, f(1.6 + EDGE_W))))
    out.append(path(torso_path(pose), c.torso, ' stroke="%s" stroke-width="1.6" stroke-linejoin="round"'
                    % c.torso))
    if details:
        out += torso_marks(c, pose)
    if not pose.near_first:
        arm(near_shoulder, pose.near_arm, False)
    for name, at, angle in pose.props:
        if name == "thumb":
            out.append(ellipse((at[0] + 0.3, at[1] - 1.3), 0.6, 0.9, hands))
        else:
            out += prop(name, at, angle)
    return out


def along(pose, t, across):
    """A point t of the way from the shoulders to the hips, across to the near side."""
    s, h = pose.shoulders, pose.hips
    x = s[0] + (h[0] - s[0]) * t
    y = s[1] + (h[1] - s[1]) * t
    dx, dy = s[0] - h[0], s[1] - h[1]
    n = math.hypot(dx, dy)
    return (x - dy / n * across, y + dx / n * across)


def band(pose, t0, t1, colour, extra=""):
    fs, ns, fh, nh = side_points(pose)

    def at(t, p, q):
        return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
    a, b = at(t0, fs, fh), at(t0, ns, nh)
    c, d = at(t1, ns, nh), at(t1, fs, fh)
    return path("M%s L%s L%s L%s Z" % (pts(a), pts(b), pts(c), pts(d)), colour, extra)


def torso_marks(c, pose):
    out = []
    name = c.name
    if pose.back:
        if name == "suit":
            out.append(circle(along(pose, 0.4, 0.3), 1.9, "#f4f4f4"))
        elif name == "overall":
            out.append(band(pose, 0.0, 0.25, TEAM))
        elif name == "blazer":
            out.append(band(pose, 0.0, 0.12, TEAM2))
        return out
    if name == "suit":
        out.append(band(pose, 0.38, 0.58, TEAM2))
        out.append(rect(along(pose, 0.12, 1.6)[0] - 1.2, along(pose, 0.12, 1.6)[1] - 0.9, 2.4, 1.8,
                        "#f4f4f4", 0.4))
        out.append(band(pose, -0.05, 0.08, TEAM2))
    elif name == "overall":
        out.append(band(pose, -0.05, 0.25, TEAM))
        p = along(pose, 0.5, 1.8)
        out.append(rect(p[0] - 1.3, p[1] - 1.2, 2.6, 2.4, "#c8ccd6", 0.4))
        out.append(band(pose, 0.84, 0.98, "#2a2a30"))
    elif name == "blazer":
        p = along(pose, 0.0, 0.9)
        out.append(path("M%s l3.0 0 l-1.5 4.2 Z" % pts((p[0] - 1.5, p[1] - 0.3)), "#f8f8fc"))
        out.append(circle(along(pose, 0.05, 0.9), 0.9, TEAM2))
    elif name == "business":
        p = along(pose, 0.0, 0.9)
        out.append(path("M%s l3.0 0 l-1.5 4.6 Z" % pts((p[0] - 1.5, p[1] - 0.3)), "#f4f4f4"))
        q = along(pose, 0.1, 0.9)
        out.append(path("M%s l0.7 0 l0.5 3.6 l-0.85 1.0 l-0.85 -1.0 Z" % pts((q[0] - 0.35, q[1] - 0.6)), TEAM))
    return out


# --------------------------------------------------------------------------
# Heads: one 16 x 16 cell per view; the face's centre at 8, 8.3 of its cell.

HEAD_CELLS = ["front", "blink", "happy", "down", "back", "lying", "mini", "effort", "dizzy"]
HEAD_CX, HEAD_CY, HEAD_R = 8, 8.3, 5.0
MINI_R = 2.6


def head_index(view):
    return HEAD_CELLS.index(view)


def headset(out, cx, cy, r, view):
    w = max(r * 0.16, 0.7)
    if view == "back":
        out.append('<path d="M%s A%s %s 0 0 1 %s" stroke="#34343a" stroke-width="%s" fill="none"/>' % (
            pts((cx - r * 1.05, cy + r * 0.1)), f(r * 1.06), f(r * 1.1), pts((cx + r * 1.05, cy + r * 0.1)), f(w)))
        return
    out.append('<path d="M%s A%s %s 0 0 1 %s" stroke="#34343a" stroke-width="%s" fill="none"/>' % (
        pts((cx - r * 1.02, cy + r * 0.15)), f(r * 1.06), f(r * 1.12), pts((cx + r * 1.02, cy + r * 0.15)), f(w)))
    out.append(rect(cx - r * 1.2, cy - r * 0.12, r * 0.36, r * 0.6, "#34343a", r * 0.12))
    out.append('<path d="M%s Q%s %s" stroke="#34343a" stroke-width="%s" fill="none"/>' % (
        pts((cx - r * 1.0, cy + r * 0.45)), pts((cx - r * 0.7, cy + r * 1.0)), pts((cx - r * 0.1, cy + r * 0.9)),
        f(w * 0.8)))


def head_cell(look, view, cx, cy):
    head = Head(look, edge=view != "mini")
    if view == "mini":
        out = head.draw(cx, cy + 0.7, MINI_R, "front", mood="calm")
        if "headset" in look.extras:
            headset(out, cx, cy + 0.7, MINI_R, "front")
        return out
    if view == "lying":
        out = head.draw(cx, cy, HEAD_R, "front", mood="effort")
        if "headset" in look.extras:
            headset(out, cx, cy, HEAD_R, "front")
        return [group(out, "rotate(-90 %s %s)" % (f(cx), f(cy)))]
    if view == "back":
        out = head.draw(cx, cy, HEAD_R, "back")
    else:
        out = head.draw(cx, cy + (0.6 if view == "down" else 0), HEAD_R, "front", mood={
            "front": "calm", "blink": "blink", "happy": "happy", "down": "down", "effort": "effort",
            "dizzy": "dizzy"}[view])
    if "headset" in look.extras:
        headset(out, cx, cy, HEAD_R, view)
    return out


def cap_cell(view, cx, cy):
    """A mechanic's cap over the head of that view (caps.dat draws it over the head cell)."""
    def cap(cx, cy, r, back=False):
        dome = "M%s C%s %s %s Z" % (pts((cx - r * 1.06, cy - r * 0.28)), pts((cx - r * 1.0, cy - r * 1.45)),
                                    pts((cx + r * 1.0, cy - r * 1.45)), pts((cx + r * 1.06, cy - r * 0.28)))
        edge = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (EDGE, f(EDGE_W))
        out = [path(dome, EDGE, edge)] if r > 3 else []
        if not back and r > 3:
            out.append(ellipse((cx + r * 1.1, cy - r * 0.33), r * 0.62, r * 0.2, EDGE, edge))
        out.append(path(dome, TEAM))
        out.append(path("M%s L%s L%s L%s Z" % (pts((cx - r * 1.08, cy - r * 0.5)), pts((cx + r * 1.08, cy - r * 0.5)),
                                               pts((cx + r * 1.06, cy - r * 0.22)), pts((cx - r * 1.06, cy - r * 0.22))),
                        TEAM2))
        if back:
            out.append(rect(cx - r * 0.3, cy - r * 0.5, r * 0.6, r * 0.28, "#e4e4e4"))
        else:
            out.append(ellipse((cx + r * 1.1, cy - r * 0.33), r * 0.62, r * 0.2, TEAM2))
            out.append(circle((cx + r * 0.1, cy - r * 0.95), r * 0.22, "#f4f4f4"))
        return out
    if view == "mini":
        return cap(cx, cy + 0.7, MINI_R)
    if view == "lying":
        return [group(cap(cx, cy, HEAD_R), "rotate(-90 %s %s)" % (f(cx), f(cy)))]
    if view == "back":
        return cap(cx, cy, HEAD_R, True)
    tilt = 0.22 * HEAD_R + 0.6 if view == "down" else 0
    return cap(cx, cy + tilt, HEAD_R)


def head_sheet(look, comment):
    return svg(16 * len(HEAD_CELLS), 16, comment, clipped_cells(
        lambda view, cx, cy: head_cell(look, view, cx, cy)), crisp=True)


def clipped_cells(draw):
    """The 16 x 16 head cells, each kept inside its own square."""
    clips = "".join('<clipPath id="h%d"><rect x="%d" y="0" width="16" height="16"/></clipPath>' % (k, 16 * k)
                    for k in range(len(HEAD_CELLS)))
    parts = ["<defs>" + clips + "</defs>"]
    for k, view in enumerate(HEAD_CELLS):
        parts.append('<!-- %s --><g clip-path="url(#h%d)">%s</g>' % (
            view, k, "".join(draw(view, 16 * k + HEAD_CX, HEAD_CY))))
    return parts


def cap_sheet():
    parts = clipped_cells(cap_cell)
    return svg(16 * len(HEAD_CELLS), 16, "A mechanic's cap in one team colour, over each head cell of "
               "art/figures/heads (caps.dat holds one per colour; written by art/people.py).", parts,
               crisp=True)


# --------------------------------------------------------------------------
# The poses' bodies. Each cell is drawn around its point (the feet, the
# seat or the shoulders' base); "full" cells are 32 x 32 with the point at
# 16, 30, "half" cells 16 x 32 (point 8, 22), "quarter" cells 16 x 16 (point
# 8, 12 unless given).

def P(**k):
    return Pose(**k)


STAND = P()
HEAD_AT = (0.8, -22.6)


def stand(**k):
    base = dict(shoulders=STAND.shoulders, hips=STAND.hips, far_arm=STAND.far_arm, near_arm=STAND.near_arm,
                far_leg=STAND.far_leg, near_leg=STAND.near_leg)
    base.update(k)
    return P(**base)


def spanner(hand, angle):
    return [("spanner", hand, angle)]


BODIES = {}   # name: (size, draw(clothes) -> elements around the point, point)
ORDER = []


TRIMS = {}  # name: (x, y, w, h) of the cell that its picture fills


def cell(name, size, pose=None, draw=None, point=None, trim=None):
    def drawing(clothes):
        return draw(clothes) if draw else body(clothes, pose)
    BODIES[name] = (size, drawing, point)
    ORDER.append(name)
    if trim:
        TRIMS[name] = trim


# Standing and idle.
cell("stand", "full", stand())
cell("stand_hip", "full", stand(near_arm=((6.4, -12.6), (3.9, -9.6))))
cell("mech_idle", "full", stand(near_arm=((4.7, -12.8), (4.9, -9.0)), props=spanner((4.9, -9.0), 95)))
cell("mech_shoulder", "full", stand(near_arm=((6.3, -13.2), (4.6, -17.0)), props=spanner((4.6, -17.0), -140)))
# Cheering, arms up.
cell("cheer_fists", "full", stand(far_arm=((-6.6, -14.8), (-7.8, -19.6)), near_arm=((7.4, -14.8), (8.6, -19.6))))
cell("cheer_up", "full", stand(shoulders=(0.4, -18.4), hips=(0.2, -9.0),
                               far_arm=((-6.2, -21.4), (-8.4, -25.6)), near_arm=((7.0, -21.4), (9.2, -25.6)),
                               far_leg=((-2.2, -5.0), (-2.6, -2.0)), near_leg=((2.3, -5.0), (2.7, -2.0))))
# Let down, head hanging.
LOW = dict(shoulders=(1.8, -16.0), hips=(0.2, -8.2))
cell("slump", "full", stand(far_arm=((-1.2, -11.6), (-0.2, -7.8)), near_arm=((4.4, -11.6), (4.2, -7.6)), **LOW))
cell("slump_sigh", "full", stand(shoulders=(2.4, -15.4), hips=(0.2, -8.0), far_arm=((-0.6, -11.0), (0.4, -7.2)),
                                 near_arm=((5.0, -11.0), (4.8, -7.0)),
                                 far_leg=((-1.8, -4.2), (-2.2, -1.2)), near_leg=((2.4, -4.2), (2.6, -1.2))))
# The mechanic's pairs.
cell("fist_pump", "full", stand(far_arm=((-4.6, -13.4), (-1.6, -15.2)), near_arm=((7.4, -20.4), (8.6, -24.8))))
cell("fist_low", "full", stand(far_arm=((-4.6, -13.2), (-1.8, -14.8)), near_arm=((7.4, -16.6), (8.8, -20.8))))
cell("droop_spanner", "full", stand(far_arm=((-2.2, -12.0), (-1.2, -8.4)), near_arm=((4.4, -12.2), (4.6, -8.2)),
                                    props=spanner((4.6, -8.2), 115), **LOW))
cell("droop_head", "full", stand(shoulders=(1.6, -15.8), hips=(0.2, -8.2), far_arm=((-1.6, -11.4), (-0.4, -7.8)),
                                 near_arm=((4.6, -11.6), (5.0, -7.6)), props=spanner((5.0, -7.6), 125)))
cell("thumb", "full", stand(far_arm=((-6.2, -12.6), (-3.6, -9.6)), near_arm=((6.6, -13.8), (7.0, -17.4)),
                            props=[("thumb", (7.0, -17.4), 0)]))
cell("thumb_high", "full", stand(far_arm=((-6.2, -12.6), (-3.6, -9.6)), near_arm=((6.9, -15.0), (7.6, -19.2)),
                                 props=[("thumb", (7.6, -19.2), 0)]))
cell("point", "full", stand(near_arm=((6.4, -15.4), (9.8, -16.8))))
cell("point_up", "full", stand(near_arm=((6.4, -16.0), (9.4, -19.4))))
cell("think", "full", stand(far_arm=((-2.4, -12.2), (2.6, -12.6)), near_arm=((5.2, -13.0), (2.9, -16.8))))
cell("think_tilt", "full", stand(shoulders=(0.8, -17.4), far_arm=((-2.2, -12.0), (2.8, -12.4)),
                                 near_arm=((5.4, -12.8), (3.4, -16.6))))
cell("wave_out", "full", stand(near_arm=((6.8, -18.2), (9.0, -22.2))))
cell("wave_in", "full", stand(near_arm=((6.6, -18.6), (6.2, -23.4))))
cell("hips_both", "full", stand(far_arm=((-6.4, -12.4), (-3.5, -9.4)), near_arm=((6.8, -12.4), (3.9, -9.4))))
cell("hips_lean", "full", stand(shoulders=(-0.2, -17.8), far_arm=((-7.0, -12.8), (-3.9, -9.6)),
                                near_arm=((6.2, -12.6), (3.5, -9.4))))
cell("clap_in", "full", stand(far_arm=((-3.4, -12.4), (2.4, -13.6)), near_arm=((5.6, -12.4), (3.3, -13.9))))
cell("clap_out", "full", stand(far_arm=((-4.4, -12.4), (-1.2, -14.6)), near_arm=((6.4, -12.6), (6.0, -15.6))))
cell("wave_high", "full", stand(near_arm=((6.6, -20.4), (8.2, -25.4))))
cell("wave_high_in", "full", stand(near_arm=((6.2, -20.8), (5.2, -26.0))))

# Working at the car: facing the screen (down-right) and facing away
# (up-right), two steps each, the spanner up and down.
WORK = dict(shoulders=(2.0, -16.8), hips=(0.2, -8.4))
STEP_A = dict(far_leg=((-2.6, -4.6), (-3.6, -1.2)), near_leg=((3.0, -4.6), (3.8, -1.2)))
STEP_B = dict(far_leg=((-1.4, -4.6), (-1.0, -1.2)), near_leg=((2.0, -4.6), (1.6, -1.2)))
cell("work_front_a", "full", stand(far_arm=((3.4, -12.6), (7.2, -12.6)), near_arm=((6.2, -14.0), (9.0, -15.0)),
                                   props=spanner((9.0, -15.0), -50), **WORK, **STEP_A))
cell("work_front_b", "full", stand(far_arm=((3.2, -12.4), (7.0, -12.0)), near_arm=((6.0, -13.2), (9.2, -12.0)),
                                   props=spanner((9.2, -12.0), 25), **WORK, **STEP_B))
BACK = dict(shoulders=(1.4, -17.4), hips=(0.2, -8.4), back=True, near_first=True)
cell("work_back_a", "full", stand(far_arm=((3.6, -15.6), (6.4, -18.4)), near_arm=((5.2, -14.0), (8.0, -16.6)),
                                  props=spanner((8.0, -16.6), -70), **BACK, **STEP_A))
cell("work_back_b", "full", stand(far_arm=((3.6, -15.0), (6.6, -17.0)), near_arm=((5.4, -13.4), (8.4, -14.2)),
                                  props=spanner((8.4, -14.2), -20), **BACK, **STEP_B))

# Finishing a job: the spanner raised, stretching, a thumb up, hands on hips.
cell("done_spanner", "full", stand(near_arm=((6.0, -20.8), (6.6, -25.2)), props=spanner((6.6, -25.2), -100)))
cell("done_stretch", "full", stand(shoulders=(0.4, -18.2), far_arm=((-3.8, -22.6), (-3.2, -27.2)),
                                   near_arm=((4.6, -22.6), (4.0, -27.2))))
cell("done_thumb", "full", stand(far_arm=((-4.0, -12.6), (-4.3, -8.8)), near_arm=((6.2, -13.8), (8.6, -16.0)),
                                 props=[("thumb", (8.6, -16.0), 0)]))
cell("done_hips", "full", stand(shoulders=(0.0, -17.8), far_arm=((-6.6, -12.4), (-3.6, -9.4)),
                                near_arm=((6.6, -12.4), (3.6, -9.4)), props=spanner((3.6, -9.4), 100)))

# Running (the training's track laps), four steps.
RUN = dict(shoulders=(1.8, -17.4), hips=(0.4, -8.6))
cell("run_a", "full", stand(far_arm=((0.6, -13.2), (3.6, -14.6)), near_arm=((-0.8, -12.6), (-2.6, -10.6)),
                            far_leg=((-2.6, -4.8), (-5.2, -3.2)), near_leg=((4.0, -5.4), (5.6, -1.2)), **RUN))
cell("run_b", "full", stand(far_arm=((-1.8, -12.8), (-0.6, -10.0)), near_arm=((2.6, -13.0), (4.6, -11.4)),
                            far_leg=((0.8, -5.0), (0.4, -1.6)), near_leg=((3.4, -5.6), (1.0, -3.6)),
                            shoulders=(1.8, -18.2), hips=(0.4, -9.4)))
cell("run_c", "full", stand(far_arm=((-2.4, -12.6), (-4.2, -10.6)), near_arm=((3.8, -13.2), (6.8, -14.6)),
                            far_leg=((2.8, -5.4), (4.6, -1.2)), near_leg=((-1.6, -4.8), (-4.2, -3.2)), **RUN))
cell("run_d", "full", stand(far_arm=((-0.6, -13.0), (1.4, -11.4)), near_arm=((2.0, -12.8), (3.2, -10.0)),
                            far_leg=((2.6, -5.6), (0.2, -3.6)), near_leg=((1.6, -5.0), (1.2, -1.6)),
                            shoulders=(1.8, -18.2), hips=(0.4, -9.4)))
# A brisk walk with a clipboard (the advisor's laps).
WALK = dict(shoulders=(1.0, -17.6), hips=(0.3, -8.4))
BOARD = (3.0, -13.6)
cell("walk_a", "full", stand(far_arm=((-2.0, -13.0), (2.0, -13.6)), near_arm=((3.0, -12.6), (1.6, -9.2)),
                             far_leg=((-1.8, -4.6), (-3.4, -1.2)), near_leg=((3.0, -4.6), (4.2, -1.2)),
                             props=[("clipboard", BOARD, -15)], **WALK))
cell("walk_b", "full", stand(far_arm=((-2.0, -13.2), (2.0, -13.8)), near_arm=((4.2, -12.8), (5.0, -9.4)),
                             far_leg=((0.4, -4.8), (0.2, -1.4)), near_leg=((2.4, -5.0), (1.0, -2.4)),
                             props=[("clipboard", (3.0, -13.8), -15)], shoulders=(1.0, -18.0), hips=(0.3, -8.8)))
cell("walk_c", "full", stand(far_arm=((-2.0, -13.0), (2.0, -13.6)), near_arm=((5.6, -12.6), (7.0, -9.6)),
                             far_leg=((2.6, -4.6), (3.8, -1.2)), near_leg=((-1.2, -4.6), (-2.8, -1.2)),
                             props=[("clipboard", BOARD, -15)], **WALK))
cell("walk_d", "full", stand(far_arm=((-2.0, -13.2), (2.0, -13.8)), near_arm=((4.4, -12.8), (4.2, -9.2)),
                             far_leg=((2.0, -5.0), (0.8, -2.4)), near_leg=((1.8, -4.8), (1.6, -1.4)),
                             props=[("clipboard", (3.0, -13.8), -15)], shoulders=(1.0, -18.0), hips=(0.3, -8.8)))

# Lying on the bench (the weights), the bar down and up: the point is the
# bench's middle on the ground, the head at the left end.
LIE = dict(shoulders=(-7.0, -9.6), hips=(3.4, -9.6), width=3.0,
           far_leg=((9.4, -11.6), (11.0, -1.2)), near_leg=((9.8, -11.2), (12.4, -1.2)))
cell("lie_down", "full", P(far_arm=((-8.6, -13.2), (-5.8, -15.6)), near_arm=((-6.4, -13.6), (-4.6, -15.8)), **LIE))
cell("lie_up", "full", P(far_arm=((-7.4, -15.6), (-6.0, -20.6)), near_arm=((-5.6, -15.6), (-4.6, -20.8)), **LIE))

# At the desk (mental practice): seated behind it; the hands on the desk top
# are a layer of their own, drawn over the desk.
SEAT = dict(shoulders=(0.6, -16.4), hips=(0.0, -7.4))
cell("desk_body", "full", P(far_arm=((-3.6, -11.6), (-3.0, -11.0)), near_arm=((4.4, -12.0), (4.6, -11.2)),
                            far_leg=((3.0, -7.0), (4.0, -1.2)), near_leg=((4.0, -6.8), (5.0, -1.2)), **SEAT))
cell("desk_think", "full", P(far_arm=((-3.6, -11.6), (-3.0, -11.0)), near_arm=((4.6, -12.6), (2.6, -16.6)),
                             far_leg=((3.0, -7.0), (4.0, -1.2)), near_leg=((4.0, -6.8), (5.0, -1.2)), **SEAT))


def hands(far, near, pen=None):
    def draw(c):
        out = [limb((far[0] - 3.6, far[1] - 0.6), (far[0] - 1.8, far[1] + 0.2), far, c.sleeve, 2.4),
               circle(far, 1.25, c.hands)]
        if near:
            out += [limb((near[0] - 2.0, near[1] - 1.2), (near[0] - 1.0, near[1] - 0.4), near, c.sleeve, 2.4),
                    circle(near, 1.25, c.hands)]
        if pen:
            out += prop("pen", near, pen)
        return out
    return draw


cell("desk_write_a", "half", draw=hands((-0.6, -11.0), (4.8, -11.6), -120), point=(8, 22))
cell("desk_write_b", "half", draw=hands((-0.6, -11.0), (6.4, -11.0), -110), point=(8, 22))
cell("desk_rest", "half", draw=hands((-0.6, -11.0), None), point=(8, 22))

# At the workbench (the workshop course): standing behind it, the hands and
# the spanner over the bench.
cell("bench_body", "full", stand(shoulders=(1.2, -17.4), far_arm=((-2.4, -13.2), (0.6, -13.0)),
                                 near_arm=((5.0, -13.6), (5.6, -13.2))))


def tool_hands(hand, angle):
    def draw(c):
        return [limb((hand[0] - 3.0, hand[1] + 0.4), (hand[0] - 1.4, hand[1] + 0.2), hand, c.sleeve, 2.4),
                circle((-0.4, -12.8), 1.25, c.hands), circle(hand, 1.25, c.hands)] + prop("spanner", hand, angle)
    return draw


cell("bench_up", "half", draw=tool_hands((4.6, -16.4), -70), point=(8, 22))
cell("bench_turn", "half", draw=tool_hands((5.0, -13.6), 15), point=(8, 22))
cell("bench_notes", "full", stand(shoulders=(1.0, -17.4), far_arm=((-2.0, -13.2), (2.4, -14.4)),
                                  near_arm=((4.6, -13.0), (4.4, -15.6)),
                                  props=[("clipboard", (3.2, -14.6), -10), ("pen", (4.4, -15.6), -130)]))
cell("bench_look", "full", stand(shoulders=(0.8, -17.6), far_arm=((-2.2, -13.4), (2.0, -14.8)),
                                 near_arm=((5.2, -12.8), (5.4, -9.4)), props=[("clipboard", (2.8, -15.0), -20)]))

# Sitting on the ground after a wreck, dazed.
SIT = dict(hips=(0.2, -2.6), width=4.2, near_first=True,
           far_leg=((4.0, -2.8), (8.0, -1.2)), near_leg=((4.4, -5.4), (7.2, -1.2)))
cell("sit_a", "full", P(shoulders=(-1.6, -11.6), far_arm=((-4.4, -6.4), (-5.2, -1.6)),
                        near_arm=((-2.4, -6.2), (-3.4, -1.4)), **SIT))
cell("sit_b", "full", P(shoulders=(-2.2, -11.4), far_arm=((-4.8, -6.2), (-5.4, -1.6)),
                        near_arm=((-2.8, -6.0), (-3.6, -1.4)), **SIT))

# The small figures of the lists (pose 0: standing; pose 16: the mechanic
# with a spanner) and the bust of the driver panel.
cell("mini", "quarter", draw=lambda c: [group(body(c, stand(), details=False), "scale(0.5)")], point=(8, 15),
     trim=(3, 5, 10, 11))
cell("mini_mech", "quarter", draw=lambda c: [group(body(c, stand(near_arm=((4.7, -12.8), (4.9, -9.0)),
                                                                props=spanner((4.9, -9.0), 95)), details=False),
                                                   "scale(0.5)")], point=(8, 15), trim=(3, 5, 11, 11))


def bust(c):
    pose = P(shoulders=(0.4, -5.2), hips=(0.2, 4.8), far_arm=((-4.4, -0.4), (-4.6, 3.8)),
             near_arm=((5.0, -0.4), (5.2, 3.8)))
    return body(c, pose)


cell("bust", "quarter", draw=bust, point=(8, 12))

# Seated in a car, by the car's direction (0 up-right, 1 right, ... 7 up):
# the torso with the arms towards the wheel, and with an arm up.
DIRECTIONS = [(1, -0.5), (1, 0), (1, 0.5), (0, 1), (-1, 0.5), (-1, 0), (-1, -0.5), (0, -1)]
WIDTHS = [7.6, 4.6, 7.6, 9.4, 7.6, 4.6, 7.6, 9.4]


def seated(direction, arm_up):
    def draw(c):
        dx, dy = DIRECTIONS[direction]
        w = WIDTHS[direction] / 2
        # across the shoulders, on screen
        ax, ay = (-dy, dx) if direction not in (3, 7) else (1, 0)
        n = math.hypot(ax, ay)
        ax, ay = ax / n, ay / n
        if direction in (1, 5):
            ax, ay = 1, 0
        top = -4.2
        left = (-ax * w, top - ay * w * 0.5)
        right = (ax * w, top + ay * w * 0.5)
        away = direction in (0, 6, 7)
        arms = []
        for side, shoulder in ((-1, left), (1, right)):
            if arm_up and side == (1 if direction < 4 else -1):
                elbow = (side * (abs(shoulder[0]) + 3.8), shoulder[1] - 4.4)
                hand = (side * (abs(shoulder[0]) + 5.2), shoulder[1] - 10.2)
            else:
                elbow = (shoulder[0] + dx * 2.6, shoulder[1] + 2.6 + dy * 1.6)
                hand = (shoulder[0] * 0.55 + dx * 5.2, shoulder[1] + 2.4 + dy * 3.2)
            arms.append(limb(shoulder, elbow, hand, EDGE, 2.2 + EDGE_W))
            arms.append(circle(hand, 1.15 + EDGE_W / 2, EDGE))
            arms.append(limb(shoulder, elbow, hand, c.sleeve, 2.2))
            arms.append(circle(hand, 1.15, c.hands))
        shape = "M%s L%s L%s L%s Z" % (pts(add(left, (0, 0.2))), pts(add(right, (0, 0.2))),
                                       pts((right[0] * 0.85, 4.0)), pts((left[0] * 0.85, 4.0)))
        torso = [path(shape, EDGE, ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (EDGE, f(1.6 + EDGE_W))),
                 path(shape, c.torso, ' stroke="%s" stroke-width="1.6" stroke-linejoin="round"' % c.torso)]
        if c.name == "suit" and not away:
            torso.append(rect(-w * 0.7, -1.6, w * 1.4, 1.4, TEAM2))
        if away and not arm_up:
            return arms + torso
        return torso + arms
    return draw


for d in range(8):
    cell("seat_%d" % d, "quarter", draw=seated(d, False), point=(8, 8))
for d in range(8):
    cell("seat_up_%d" % d, "full", draw=seated(d, True), point=(16, 22))


# --------------------------------------------------------------------------
# The training's things (body.dat picture 3): name: (x, y, w, h, point x, point y).

PROPS = {
    "bench": (0, 0, 32, 16, 16, 16),
    "barbell": (32, 0, 24, 10, 12, 5),
    "rack": (56, 0, 16, 24, 8, 24),
    "chair": (72, 0, 16, 24, 8, 24),
    "desk": (0, 24, 32, 16, 16, 16),
    "notebook": (32, 24, 12, 6, 6, 3),
    "workbench": (0, 40, 32, 20, 16, 20),
    "engine": (32, 32, 16, 14, 8, 14),
}


def props_sheet():
    parts = []

    def at(name, items):
        x, y, w, h, px, py = PROPS[name]
        parts.append(group(items, "translate(%s %s)" % (f(x + px), f(y + py)), comment=name))
    at("bench", [rect(-11.5, -6.5, 2, 6.5, STEEL_DARK), rect(9.5, -6.5, 2, 6.5, STEEL_DARK),
                 rect(-13.5, -1.2, 6, 1.2, STEEL_DARK), rect(7.5, -1.2, 6, 1.2, STEEL_DARK),
                 rect(-14, -9, 28, 3.4, "#a8323a", 1.4), rect(-14, -9, 28, 1.2, "#d05a60", 0.6)])
    at("barbell", [line((-10, 0), (10, 0), STEEL_DARK, 1.4), rect(-10.5, -4, 3, 8, "#34343a", 0.8),
                   rect(7.5, -4, 3, 8, "#34343a", 0.8), rect(-7.8, -3, 1.6, 6, "#55565f", 0.5),
                   rect(6.2, -3, 1.6, 6, "#55565f", 0.5)])
    at("rack", [rect(-5, -22, 2, 22, STEEL_DARK), rect(3, -22, 2, 22, STEEL_DARK),
                rect(-6, -1.2, 12, 1.2, STEEL_DARK), rect(-6, -17.5, 4, 1.4, STEEL),
                rect(2, -17.5, 4, 1.4, STEEL)])
    at("chair", [rect(-5, -22, 10, 10, "#5a6478", 2), rect(-1, -12, 2, 6, "#3a3f4f"),
                 rect(-5.5, -8, 11, 2.2, "#5a6478", 1), rect(-4, -6, 1.4, 6, "#3a3f4f"),
                 rect(2.6, -6, 1.4, 6, "#3a3f4f")])
    at("desk", [rect(-15, -12, 30, 3, "#c89a62", 1), rect(-14, -9.5, 28, 9.5, "#a87846"),
                rect(-12.5, -7.5, 11, 3.2, "#c89a62", 0.6), circle((-7, -5.9), 0.7, "#5a3a1a")])
    at("notebook", [rect(-5.5, -2.5, 11, 5, "#fbfbf4", 0.6), line((0, -2.5), (0, 2.5), "#9aa4b8", 0.5),
                    line((-4, -0.8), (-1, -0.8), "#9aa4b8", 0.5), line((1, -0.8), (4, -0.8), "#9aa4b8", 0.5),
                    line((-4, 0.8), (-1, 0.8), "#9aa4b8", 0.5)])
    at("workbench", [rect(-15, -13, 30, 3, "#8a6a4a", 1), rect(-14, -10.5, 3, 10.5, "#6a5038"),
                     rect(11, -10.5, 3, 10.5, "#6a5038"), rect(-11, -8, 22, 2, "#6a5038"),
                     rect(-10, -6, 8, 5, "#d04838", 0.8), rect(-9, -5, 6, 1, "#f0f0f0", 0.4),
                     rect(2, -5.5, 7, 4.5, "#4a6a9a", 0.8)])
    at("engine", [rect(-4.5, -8, 9, 6, "#6a707e", 1.2), rect(-4, -10, 3, 2.2, "#8a909e", 0.6),
                  rect(1, -10, 3, 2.2, "#8a909e", 0.6), rect(-5.5, -2.4, 11, 2.4, "#4a4f5a", 0.8),
                  circle((0, -5), 1.6, "#4a4f5a"), circle((0, -5), 0.8, STEEL)])
    return svg(96, 64, "The training's things (body.dat picture 3): a bench with its bar and rack, "
               "a chair, a desk with a notebook, a workbench with an engine (written by art/people.py).", parts)


# --------------------------------------------------------------------------
# Laying out the body sheet: full cells first, then the halves and quarters
# packed into cells of their own.

COLUMNS = 8


def layout(trimmed=True):
    """The place of each body cell on the sheet: x, y, w, h and its point;
    trimmed, the part of the cell its track draws."""
    places = {}
    n = 0
    for name in ORDER:
        if BODIES[name][0] == "full":
            point = BODIES[name][2] or (16, 30)
            places[name] = (n % COLUMNS * 32, n // COLUMNS * 32, 32, 32, point[0], point[1])
            n += 1
    for size, per, w, h in (("half", 2, 16, 32), ("quarter", 4, 16, 16)):
        names = [m for m in ORDER if BODIES[m][0] == size]
        for i, name in enumerate(names):
            if i % per == 0:
                base = (n % COLUMNS * 32, n // COLUMNS * 32)
                n += 1
            k = i % per
            x = base[0] + (k % 2) * 16
            y = base[1] + (k // 2) * 16
            point = BODIES[name][2] or ((8, 22) if size == "half" else (8, 12))
            places[name] = (x, y, w, h, point[0], point[1])
    rows = (n + COLUMNS - 1) // COLUMNS
    if not trimmed:
        return places, rows
    # A trimmed cell's track draws the part of it that its picture fills.
    drawn = dict(places)
    for name, (dx, dy, w, h) in TRIMS.items():
        x, y, _, _, px, py = places[name]
        drawn[name] = (x + dx, y + dy, w, h, px - dx, py - dy)
    return drawn, rows


def body_sheet(clothes, comment):
    places, rows = layout(trimmed=False)
    parts = []
    clips = []
    for i, name in enumerate(ORDER):
        x, y, w, h, px, py = places[name]
        clips.append('<clipPath id="c%d"><rect x="%d" y="%d" width="%d" height="%d"/></clipPath>' % (i, x, y, w, h))
        items = BODIES[name][1](clothes)
        parts.append('<!-- %s --><g clip-path="url(#c%d)"><g transform="translate(%s %s)">%s</g></g>' % (
            name, i, f(x + px), f(y + py), "".join(items)))
    return svg(32 * COLUMNS, 32 * rows, comment, ["<defs>" + "".join(clips) + "</defs>"] + parts, crisp=True)


# --------------------------------------------------------------------------
# The pose banks: per frame, the layers in drawing order.

def B(name, flip=False):
    return ("body", name, flip)


def H(view, at=HEAD_AT, flip=False):
    return ("head", view, at, flip)


def R(name, at=(0, 0)):
    return ("prop", name, at)


def mirror(frame):
    out = []
    for layer in frame:
        if layer[0] == "body":
            out.append(("body", layer[1], not layer[2]))
        elif layer[0] == "head":
            out.append(("head", layer[1], (-layer[2][0], layer[2][1]), not layer[3]))
        else:
            out.append(layer)
    return out


def pairs(a, b):
    return [a, a, b, b]


HAPPY_UP = (0.8, -23.4)
DOWN_AT = (2.8, -20.6)
WORK_FRONT = (3.0, -21.8)
WORK_BACK = (2.0, -22.4)
RUN_AT = (2.5, -22.4)
RUN_UP = (2.5, -23.2)
BAR_DOWN = (-5.2, -15.7)
BAR_UP = (-5.3, -20.7)
LIE_HEAD = (-12.4, -10.2)
DESK_HEAD = (1.0, -20.8)
DESK_UP = (1.1, -21.6)
BENCH_HEAD = (1.9, -22.3)
SIT_HEAD = (-1.5, -16.4)

SEAT_NOTE = ("the driver seated in a car by its direction: the helmet (picture 2) above the seat "
             "point, the torso over its chin (the arms towards the wheel) and, for the aura mark, "
             "the head picture's clear corner")


def seat_frames(up):
    frames = []
    for d in range(8):
        frames.append([("helmet", d), B(("seat_up_%d" if up else "seat_%d") % d), ("aura", d)])
    return frames


BANKS = [
    (0, "the small figure of a list row or a notice, standing (whole, 14 high)",
     [[B("mini"), H("mini", (0.4, -11.5))]]),
    (1, "standing, looking about", [[B("stand"), H("front")], [B("stand"), H("front")],
                                   [B("stand_hip"), H("front")], [B("stand_hip"), H("front", (-0.8, -22.6), True)]]),
    (2, SEAT_NOTE, seat_frames(False)),
    (3, "cheering: fists up, arms up", [[B("cheer_fists"), H("happy")], [B("cheer_up"), H("happy", HAPPY_UP)]]),
    (4, "let down, the head hanging", [[B("slump"), H("down", DOWN_AT)], [B("slump_sigh"), H("down", (3.4, -20.0))]]),
    (5, "seated in a car, an arm up (the same directions)", seat_frames(True)),
    (6, "pointing ahead", [[B("point"), H("front")], [B("point_up"), H("happy")]]),
    (7, "thinking, a hand at the chin", [[B("think"), H("front")], [B("think_tilt"), H("blink", (1.2, -22.4))]]),
    (8, "a mechanic standing with a spanner, then with it on the shoulder",
     [[B("mech_idle"), H("front")], [B("mech_idle"), H("front")], [B("mech_shoulder"), H("front")],
      [B("mech_shoulder"), H("blink")]]),
    (9, "waving", [[B("wave_out"), H("happy")], [B("wave_in"), H("happy")]]),
    (10, "a fist pumped up", [[B("fist_pump"), H("happy")], [B("fist_low"), H("happy")]]),
    (11, "let down, the spanner drooping", [[B("droop_spanner"), H("down", DOWN_AT)],
                                            [B("droop_head"), H("down", (3.0, -19.8))]]),
    (12, "a thumb up for the team's picture", [[B("thumb"), H("front")], [B("thumb_high"), H("happy")]]),
    (13, "hands on the hips, laughing", [[B("hips_both"), H("happy")], [B("hips_lean"), H("happy", (0.2, -22.8))]]),
    (14, "at work with a spanner, stepping, by facing (frames 2d and 2d + 1 face d: 0 up-right, "
         "1 down-right, 2 down-left, 3 up-left)",
     [[B("work_back_a"), H("back", WORK_BACK)], [B("work_back_b"), H("back", WORK_BACK)],
      [B("work_front_a"), H("effort", WORK_FRONT)], [B("work_front_b"), H("front", WORK_FRONT)]]),
    (15, "a job done (the frame is the finishing step): the spanner raised, a stretch, a thumb up, "
         "hands on the hips",
     pairs([B("done_spanner"), H("happy")], [B("done_stretch"), H("happy", HAPPY_UP)]) +
     pairs([B("done_thumb"), H("happy")], [B("done_hips"), H("happy", (0.4, -22.8))])),
    (16, "the small figure of a mechanic, with a spanner", [[B("mini_mech"), H("mini", (0.4, -11.5))]]),
    (17, "running (the track laps)", [[B("run_a"), H("effort", RUN_AT)], [B("run_b"), H("front", RUN_UP)],
                                      [B("run_c"), H("effort", RUN_AT)], [B("run_d"), H("front", RUN_UP)]]),
    (18, "lifting the bar on the bench (the weight training)",
     [[R("bench"), B("lie_down"), H("lying", LIE_HEAD), R("barbell", BAR_DOWN)],
      [R("bench"), B("lie_up"), H("lying", LIE_HEAD), R("barbell", BAR_UP)],
      [R("bench"), B("lie_up"), H("lying", LIE_HEAD), R("barbell", BAR_UP)],
      [R("bench"), B("lie_down"), H("lying", LIE_HEAD), R("barbell", BAR_DOWN)]]),
    (19, "writing at the desk (the mental practice); the hands over the desk",
     [[R("chair", (-1, -4)), B("desk_body"), H("down", DESK_HEAD), R("desk"), R("notebook", (3.5, -11.8)),
       B("desk_write_a")],
      [R("chair", (-1, -4)), B("desk_body"), H("down", DESK_HEAD), R("desk"), R("notebook", (3.5, -11.8)),
       B("desk_write_b")],
      [R("chair", (-1, -4)), B("desk_body"), H("down", DESK_HEAD), R("desk"), R("notebook", (3.5, -11.8)),
       B("desk_write_a")],
      [R("chair", (-1, -4)), B("desk_think"), H("front", DESK_UP), R("desk"), R("notebook", (3.5, -11.8)),
       B("desk_rest")]]),
    (20, "turning a spanner on an engine at the workbench (the workshop course)",
     [[B("bench_body"), H("effort", BENCH_HEAD), R("workbench"), R("engine", (8, -13)), B("bench_up")],
      [B("bench_body"), H("down", BENCH_HEAD), R("workbench"), R("engine", (8, -13)), B("bench_turn")],
      [B("bench_body"), H("effort", BENCH_HEAD), R("workbench"), R("engine", (8, -13)), B("bench_up")],
      [B("bench_body"), H("down", BENCH_HEAD), R("workbench"), R("engine", (8, -13)), B("bench_turn")]]),
    (21, "the bust of the driver panel: the head and shoulders within 20 above and 3 below the point",
     [[B("bust"), H("front", (0.6, -10.8))]]),
    (22, "the advisor's workshop: taking notes at the workbench",
     [[B("bench_notes"), H("down", BENCH_HEAD), R("workbench"), R("engine", (8, -13))],
      [B("bench_notes"), H("down", BENCH_HEAD), R("workbench"), R("engine", (8, -13))],
      [B("bench_look"), H("front", (1.6, -22.6)), R("workbench"), R("engine", (8, -13))],
      [B("bench_notes"), H("blink", BENCH_HEAD), R("workbench"), R("engine", (8, -13))]]),
    (23, "the advisor's laps: a brisk walk with a clipboard",
     [[B("walk_a"), H("front", (1.6, -22.8))], [B("walk_b"), H("front", (1.6, -23.2))],
      [B("walk_c"), H("front", (1.6, -22.8))], [B("walk_d"), H("blink", (1.6, -23.2))]]),
    (24, "a driver out of a wrecked car, sitting dazed", [[B("sit_a"), H("dizzy", SIT_HEAD)],
                                                        [B("sit_b"), H("dizzy", (-2.1, -16.2))]]),
    (25, "clapping (third place, after its turn on the podium)", [[B("clap_in"), H("happy")],
                                                                  [B("clap_out"), H("happy")]]),
    (26, "waving high (second place, after its turn on the podium)", [[B("wave_high"), H("happy")],
                                                                      [B("wave_high_in"), H("happy")]]),
    (27, "the bench with its bar on the rack (beside a person standing up from it)",
     [[R("bench"), R("rack", (-10, 0)), R("barbell", (-10, -17))]]),
]
# Bank 14's facings 2 and 3 mirror 1 and 0.
for number, note, frames in BANKS:
    if number == 14:
        frames += [mirror(frames[2]), mirror(frames[3]), mirror(frames[0]), mirror(frames[1])]


def part(layer, places):
    kind = layer[0]
    if kind == "body":
        x, y, w, h, px, py = places[layer[1]]
        text = "image 10 src %d %d size %d %d at %d %d" % (x, y, w, h, -px, -py)
        return text + (" flip h" if layer[2] else "")
    if kind == "head":
        view, at, flip = layer[1], layer[2], layer[3]
        cy = HEAD_CY + 0.7 if view == "mini" else HEAD_CY
        ox = int(round(at[0] - HEAD_CX))
        oy = int(round(at[1] - cy))
        # The small head fills only the middle of its cell.
        tx, ty, tw, th = (3, 4, 10, 9) if view == "mini" else (0, 0, 16, 16)
        text = "image 0 src %d %d size %d %d at %d %d" % (16 * head_index(view) + tx, ty, tw, th, ox + tx, oy + ty)
        return text + (" flip h" if flip else "")
    if kind == "prop":
        x, y, w, h, px, py = PROPS[layer[1]]
        return "image 3 src %d %d size %d %d at %d %d" % (x, y, w, h, int(round(layer[2][0] - px)),
                                                          int(round(layer[2][1] - py)))
    if kind == "helmet":
        return "image 2 src %d 0 size 16 16 at -8 -19" % (16 * layer[1])
    if kind == "aura":
        return "image 0 src 0 0 size 1 1 at -16 -30"
    raise ValueError(kind)


def bank_text(number, note, frames, places):
    lines = ["# %d: %s." % (number, note), "bank %d pose%d.seb frames %d" % (number, number, len(frames))]
    tracks = max(len(fr) for fr in frames)
    for t in range(tracks):
        lines.append("  track")
        previous = None
        for k, fr in enumerate(frames):
            text = part(fr[t], places) if t < len(fr) else "marker -1 at 0 0"
            if text != previous:
                lines.append("    key %d %s" % (k, text))
                previous = text
    return "\n".join(lines)


# --------------------------------------------------------------------------
# Portraits (28 x 28): the face straight on over the shoulders, on the
# ground colour of the person's place in the game.

PORTRAIT_COLUMNS = 10
GROUND = {DRIVER: "#cfe3f5", MECHANIC: "#f6e2c4", SECRETARY: "#e4dcf4", SPONSOR: "#d6ecd2"}


def portrait(role, look):
    cloth = look.portrait.get("cloth", "#5a6478")
    skin, skin_shade = SKIN[look.skin]
    out = [rect(0, 0, 28, 28, GROUND[role])]
    head = Head(look)
    cx, cy, r = 14, 11.5, 6.5
    back, _ = hair_shapes(look.hair)
    for d in back:
        out.append(path(shaped(d, cx, cy, r), hair_colour(look)))
    out.append(path("M3 28 Q3 19.2 14 18.6 Q25 19.2 25 28 Z", cloth))
    if role == DRIVER:
        out.append(path("M4.2 23.6 Q14 21.8 23.8 23.6 L24.4 25.6 Q14 23.8 3.6 25.6 Z", "#ffffff", ' opacity="0.45"'))
        out.append(rect(10.4, 17.6, 7.2, 2.6, cloth, 1.2))
        out.append(rect(10.4, 17.6, 7.2, 1.0, "#ffffff", 0.5, ' opacity="0.5"'))
    elif role == MECHANIC:
        out.append(path("M10.6 18.8 L14 22.6 L17.4 18.8 Z", "#f4f4f4"))
        out.append(rect(6.2, 23.4, 2.2, 4.6, "#ffffff", 0.6, ' opacity="0.35"'))
        out.append(rect(19.6, 23.4, 2.2, 4.6, "#ffffff", 0.6, ' opacity="0.35"'))
    elif role == SECRETARY:
        out.append(path("M11 18.8 L14 23 L17 18.8 Z", "#ffffff"))
    elif role == SPONSOR:
        out.append(path("M10.8 18.8 L14 24.2 L17.2 18.8 Z", "#f4f4f4"))
        out.append(path("M13.4 19.4 L14.6 19.4 L15.2 24.4 L14 25.8 L12.8 24.4 Z", look.portrait.get("tie", "#c83030")))
    out.append(rect(12, 16, 4, 3.4, skin_shade))
    out += head.draw(cx, cy, r, "front", turn=0.0, mood="calm", portrait=True)
    if "headset" in look.extras:
        headset(out, cx, cy, r, "front")
    return out


# --------------------------------------------------------------------------
# Writing it all.

# Head picture numbers: each person's own, the same as the id, but for the
# assistant, whose figure has head picture 29 (the head of the poses of their
# own, 22 and 23), and person 29, who takes 0.
def head_number(person):
    return {0: ADVISOR_HEAD, ADVISOR_HEAD: 0}.get(person, person)


ADVISOR_HEAD = 29


def main():
    people = {}
    for person, (role, clothes, look) in sorted(PEOPLE.items()):
        people[person] = (role, CLOTHES.index(clothes), head_number(person), look)

    for person, (role, clothes, number, look) in sorted(people.items()):
        write("art/figures/heads/head_%02d.svg" % number,
              head_sheet(look, "Head picture %d of head.dat (person %d): %s (written by art/people.py)."
                         % (number, person, ", ".join(HEAD_CELLS))))
    write("art/figures/cap.svg", cap_sheet())
    for number, name in enumerate(CLOTHES):
        write("art/figures/%s.svg" % name,
              body_sheet(CLOTHES_SETS[name], "Body set %d (body.dat body_%02d): %s, every pose's cells in the "
                         "team colours (written by art/people.py)." % (number, number, name)))
    write("art/figures/props.svg", props_sheet())
    # The portraits: the assistant's picture 0 on its own (the presenter's
    # face is cut from it), everybody's in one sheet of 28 x 28 cells.
    sheet = []
    for person, (role, _, _, look) in sorted(people.items()):
        items = portrait(role, look)
        if person == 0:
            write("art/resident/portrait.svg", svg(28, 28, "The assistant's portrait, the default portrait of "
                                                   "resident.dat (28 x 28; written by art/people.py).", items))
        x, y = person % PORTRAIT_COLUMNS * 28, person // PORTRAIT_COLUMNS * 28
        sheet.append('<!-- %d --><g transform="translate(%d %d)">%s</g>' % (person, x, y, "".join(items)))
    rows = (len(people) + PORTRAIT_COLUMNS - 1) // PORTRAIT_COLUMNS
    write("art/resident/portraits.svg", svg(28 * PORTRAIT_COLUMNS, 28 * rows,
                                            "The people's portraits, person n in cell n (28 x 28, %d to a row; "
                                            "written by art/people.py)." % PORTRAIT_COLUMNS, sheet))
    resident = open(os.path.join(ASSETS, "packs/resident.txt"), encoding="utf-8").read().split("\n")
    resident = [l for l in resident if not l.startswith("piece ") and not l.startswith("image 4 portraits.png")]
    at = next(i for i, l in enumerate(resident) if l.startswith("image 3 ")) + 1
    lines = ["image 4 portraits.png art/resident/portraits.svg"]
    for person in sorted(people):
        if person != 0:
            lines.append("piece %d portrait_%02d.bin 4 %d %d 28 28" % (
                10 + person, person, person % PORTRAIT_COLUMNS * 28, person // PORTRAIT_COLUMNS * 28))
    write("packs/resident.txt", "\n".join(resident[:at] + lines + resident[at:]))

    places, rows = layout()
    body_lines = [
        "# body.dat: the 28 pose banks of the people's figures and the team-coloured",
        "# body pictures, written by art/people.py. In a pose, part image 10 is the",
        "# person's body picture, image 0 the head picture (from head.dat), image 2",
        "# the helmet of a seated driver and image 3 the training's things. Every",
        "# pose draws body cells of its own; the figures stand on their point, 28",
        "# high (the small ones of the lists 14).",
    ]
    for number, name in enumerate(CLOTHES):
        body_lines.append("colour-set body_%02d art/figures/%s.svg cell 32 32" % (number, name))
    body_lines.append("image 2 seathelmet.png art/figures/seated_helmet.svg")
    body_lines.append("image 3 props.png art/figures/props.svg")
    for number, note, frames in BANKS:
        body_lines.append("")
        body_lines.append(bank_text(number, note, frames, places))
    write("packs/body.txt", "\n".join(body_lines) + "\n")

    head_lines = ["# head.dat: the head pictures, head picture n for the figures of the people",
                  "# whose figureDefault is n (written by art/people.py); each is a row of",
                  "# 16 x 16 cells: " + ", ".join(HEAD_CELLS) + "."]
    for number in sorted(p[2] for p in people.values()):
        head_lines.append("image %d head_%02d.png art/figures/heads/head_%02d.svg" % (number, number, number))
    write("packs/head.txt", "\n".join(head_lines) + "\n")

    # Each person's pictures in tables/charas.txt.
    columns = {}
    for person, (role, clothes, head, look) in sorted(people.items()):
        columns[person] = {"figureDefault": str(head), "figureImages": ",".join([str(100 + clothes)] * 6),
                           "portraitImage": str(0 if person == 0 else 10 + person)}
    table = os.path.join(ASSETS, "tables/charas.txt")
    lines = open(table, encoding="utf-8").read().split("\n")
    record = None
    for i, text in enumerate(lines):
        found = re.match(r"\[(\d+)\]$", text)
        if found:
            record = int(found.group(1))
            continue
        key = text.split(" = ")[0]
        if record in columns and key in columns[record]:
            lines[i] = key + " = " + columns[record][key]
    write("tables/charas.txt", "\n".join(lines))


if __name__ == "__main__":
    main()

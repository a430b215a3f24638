#!/usr/bin/env python3
"""Draws the interface sprites of the module as PNG files under assets/resources.

Every sprite is a stack of vector shapes (signed distance functions in a unit square, y up),
painted in order and rasterised with 4 x 4 samples per pixel. Run it after changing a shape:
    python3 assets/sprites/make_sprites.py
Only the Python standard library is used.
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SAMPLES = 4

WHITE = (1.0, 1.0, 1.0, 1.0)
SHADE = (0.08, 0.10, 0.14, 0.55)   # the translucent disc behind badge and button glyphs
INK = (0.13, 0.16, 0.22, 1.0)
ACCENT = (0.16, 0.55, 0.95, 1.0)
CLEAR = (0.0, 0.0, 0.0, 0.0)       # cuts holes (paints the layer below away)


# ---- shapes: each returns the signed distance of (x, y) (negative inside) ---------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    c, s = math.cos(-angle), math.sin(-angle)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        dx, dy = dx * c - dy * s, dx * s + dy * c
        qx, qy = abs(dx) - hw + radius, abs(dy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sdf


def segment(ax, ay, bx, by, width):
    def sdf(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return sdf


def polygon(points):
    """Convex or concave polygon, points in order."""
    def sdf(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            d = min(d, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return sdf


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def rotate(points, degrees, cx=0.5, cy=0.5):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


# ---- painting ---------------------------------------------------------------------------------

def paint(size, layers):
    """layers: (sdf, colour); CLEAR layers erase. Returns RGBA bytes, top row first."""
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                y = 1.0 - (py * SAMPLES + sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    colour = (0.0, 0.0, 0.0, 0.0)
                    for sdf, fill in layers:
                        if sdf(x, y) <= 0.0:
                            if fill == CLEAR:
                                colour = (0.0, 0.0, 0.0, 0.0)
                            else:
                                a = fill[3] + colour[3] * (1.0 - fill[3])
                                if a > 0.0:
                                    colour = tuple((fill[i] * fill[3] + colour[i] * colour[3] * (1.0 - fill[3])) / a
                                                   for i in range(3)) + (a,)
                    for i in range(3):
                        acc[i] += colour[i] * colour[3]
                    acc[3] += colour[3]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0.0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [1.0, 1.0, 1.0]  # transparent texels stay white so bilinear edges do not darken
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in rgb + [alpha])
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


# ---- the sprites ------------------------------------------------------------------------------

BACKDROP = [(circle(0.5, 0.5, 0.47), SHADE), (ring(0.5, 0.5, 0.45, 0.04), WHITE)]


def arrow(degrees):
    """An arrow pointing up, turned clockwise by `degrees`."""
    head = rotate([(0.5, 0.80), (0.30, 0.56), (0.70, 0.56)], -degrees)
    tail = rotate([(0.5, 0.24), (0.5, 0.60)], -degrees)
    return BACKDROP + [(polygon(head), WHITE),
                       (segment(tail[0][0], tail[0][1], tail[1][0], tail[1][1], 0.12), WHITE)]


SPRITES = {
    "Image/Spot-point": BACKDROP + [(ring(0.5, 0.5, 0.27, 0.07), WHITE), (circle(0.5, 0.5, 0.14), WHITE)],
    "Image/Spot-tag": BACKDROP + [
        (polygon(rotate([(0.30, 0.30), (0.30, 0.56), (0.50, 0.76), (0.70, 0.56), (0.70, 0.30)], 45)), WHITE),
        (circle(*rotate([(0.5, 0.60)], 45)[0], 0.05), SHADE)],
    "Image/Spot-memo": BACKDROP + [
        (box(0.5, 0.5, 0.22, 0.25, 0.04), WHITE),
        (segment(0.36, 0.62, 0.64, 0.62, 0.05), INK),
        (segment(0.36, 0.50, 0.64, 0.50, 0.05), INK),
        (segment(0.36, 0.38, 0.54, 0.38, 0.05), INK)],
    "Image/Spot-arrow-top": arrow(0),
    "Image/Spot-arrow-topright": arrow(45),
    "Image/Spot-arrow-right": arrow(90),
    "Image/Spot-arrow-topleft": arrow(-45),
    "Image/Spot-arrow-left": arrow(-90),
    # The hotspot icons under the names markers store ("iconType").
    "Image/Spot-frontArrow": arrow(0),
    "Image/Spot-rightFrontArrow": arrow(45),
    "Image/Spot-rightArrow": arrow(90),
    "Image/Spot-leftFrontArrow": arrow(-45),
    "Image/Spot-leftArrow": arrow(-90),
    "Image/Sticker-default": [
        (circle(0.5, 0.5, 0.48), WHITE), (ring(0.5, 0.5, 0.44, 0.03), INK),
        (polygon([(0.5, 0.78), (0.24, 0.54), (0.76, 0.54)]), ACCENT),
        (box(0.5, 0.41, 0.19, 0.15), ACCENT),
        (box(0.5, 0.35, 0.05, 0.09), WHITE)],
    "UI/Button-EnterVR": BACKDROP + [
        (box(0.5, 0.52, 0.28, 0.14, 0.07), WHITE),
        (circle(0.38, 0.52, 0.07), SHADE), (circle(0.62, 0.52, 0.07), SHADE),
        (polygon([(0.44, 0.38), (0.56, 0.38), (0.5, 0.47)]), CLEAR)],
    "UI/Button-EditImage": BACKDROP + [
        (box(0.5, 0.5, 0.25, 0.19, 0.02), WHITE), (box(0.5, 0.5, 0.20, 0.14), SHADE),
        (polygon([(0.32, 0.37), (0.45, 0.55), (0.56, 0.44), (0.62, 0.50), (0.68, 0.37)]), WHITE),
        (circle(0.60, 0.58, 0.04), WHITE)],
    "UI/Button-EditMarker": BACKDROP + [
        (union(circle(0.5, 0.58, 0.16), polygon([(0.37, 0.50), (0.63, 0.50), (0.5, 0.24)])), WHITE),
        (circle(0.5, 0.58, 0.06), SHADE)],
    "UI/Button-EditAngle": BACKDROP + [
        (ring(0.5, 0.5, 0.25, 0.05), WHITE),
        (polygon([(0.5, 0.72), (0.44, 0.5), (0.56, 0.5)]), ACCENT),
        (polygon([(0.5, 0.28), (0.44, 0.5), (0.56, 0.5)]), WHITE)],
    "UI/Button-ChangePanorama": BACKDROP + [
        (segment(0.30, 0.58, 0.62, 0.58, 0.07), WHITE), (polygon([(0.74, 0.58), (0.60, 0.68), (0.60, 0.48)]), WHITE),
        (segment(0.38, 0.42, 0.70, 0.42, 0.07), WHITE), (polygon([(0.26, 0.42), (0.40, 0.52), (0.40, 0.32)]), WHITE)],
    "UI/Button-Back": BACKDROP + [
        (segment(0.56, 0.70, 0.38, 0.50, 0.08), WHITE), (segment(0.38, 0.50, 0.56, 0.30, 0.08), WHITE)],
    # Card and hint backgrounds: drawn sliced, so the round corners keep their size (border 24).
    "UI/Panel": [(box(0.5, 0.5, 0.5, 0.5, 0.3), WHITE)],
    "UI/Spinner": [(ring(0.5, 0.5, 0.40, 0.08), (1.0, 1.0, 1.0, 0.3)),
                   (lambda x, y: max(ring(0.5, 0.5, 0.40, 0.08)(x, y), -(y - 0.5), -(x - 0.5)), WHITE)],
}

SIZES = {"Image/Sticker-default": 256, "UI/Panel": 64}


def main():
    for name, layers in SPRITES.items():
        size = SIZES.get(name, 128)
        write_png(os.path.join(ROOT, name + ".png"), size, paint(size, layers))
        print(name)


if __name__ == "__main__":
    main()

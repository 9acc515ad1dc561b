#!/usr/bin/env python3
"""Draws the window icon set (selkan-16.png ... selkan-256.png) beside this script.

The mark is a white "S" made of two open rings on a rounded square with a teal-to-violet
gradient. Pure Python (zlib only), anti-aliased by supersampling; run it again after changing
the drawing and commit the PNGs.
"""
import math
import os
import struct
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
SAMPLES = 4  # per axis, per pixel

TEAL = (29, 233, 182)
VIOLET = (124, 77, 255)
WHITE = (255, 255, 255)

RING_RADIUS = 0.155
STROKE = 0.062  # half the stroke width
TOP = (0.5, 0.345)
BOTTOM = (0.5, 0.655)


def rounded_square(x, y):
    """Inside the background tile: a square with corners of radius 0.22, inset a little."""
    inset, radius = 0.04, 0.22
    qx = abs(x - 0.5) - (0.5 - inset - radius)
    qy = abs(y - 0.5) - (0.5 - inset - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius <= 0.0


def on_ring(x, y, centre, gap):
    """On the ring around `centre`, except in the open angular range `gap` (degrees, y down)."""
    dx, dy = x - centre[0], y - centre[1]
    if abs(math.hypot(dx, dy) - RING_RADIUS) > STROKE:
        return False
    angle = math.degrees(math.atan2(dy, dx))
    low, high = gap
    return not (low < angle < high or low < angle + 360 < high)


def colour_at(x, y):
    if not rounded_square(x, y):
        return None
    if on_ring(x, y, TOP, (-35.0, 90.0)) or on_ring(x, y, BOTTOM, (145.0, 270.0)):
        return WHITE
    t = (x + y) / 2.0
    return tuple(round(a + (b - a) * t) for a, b in zip(TEAL, VIOLET))


def render(size):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    colour = colour_at(x, y)
                    if colour is not None:
                        covered += 1
                        total = [t + c for t, c in zip(total, colour)]
            if covered:
                row += bytes(round(t / covered) for t in total)
                row.append(round(255 * covered / SAMPLES**2))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        with open(os.path.join(here, f"selkan-{size}.png"), "wb") as out:
            out.write(png(size, render(size)))


if __name__ == "__main__":
    main()

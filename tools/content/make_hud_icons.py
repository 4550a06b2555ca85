#!/usr/bin/env python3
"""Draws the HUD's counter icons: content/ui/coin.png and content/ui/gem.png (64x64, RGBA).

    python3 tools/content/make_hud_icons.py          # writes the icons
    python3 tools/content/make_hud_icons.py --check  # compares instead of writing (exit 1 on a change)

Shapes are sampled 4x4 per pixel for smooth edges, and drawn with a dark outline so that they
read over any background. Python 3 standard library only; the same bytes on every run.
"""
import math
import struct
import sys
import zlib

import generated

GENERATOR = "tools/content/make_hud_icons.py"
SIZE = 64
SAMPLES = 4
OUTLINE = (0.04, 0.06, 0.09)


def png(pixels):
    """pixels: SIZE rows of SIZE (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(round(max(0.0, min(1.0, c)) * 255) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def render(shade):
    """shade(x, y) -> (r, g, b, a) or None, with x, y in -1..1 (y up); box-filtered per pixel."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    c = shade(x, y)
                    if c:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            row.append((acc[0] / acc[3] if acc[3] else 0, acc[1] / acc[3] if acc[3] else 0,
                        acc[2] / acc[3] if acc[3] else 0, a))
        rows.append(row)
    return rows


def coin(x, y):
    r = math.hypot(x, y)
    if r > 0.94:
        return None
    if r > 0.84:
        return (*OUTLINE, 1.0)
    if r > 0.7:
        return (0.78, 0.5, 0.12, 1.0)  # rim
    light = 0.5 + 0.5 * (-x * 0.5 + y * 0.7)
    body = (0.95 + 0.05 * light, 0.66 + 0.18 * light, 0.2 + 0.1 * light, 1.0)
    # An embossed star in the middle.
    angle = math.atan2(y, x) + math.pi / 2
    spoke = math.cos(2.5 * angle) ** 2
    if r < 0.22 + 0.24 * spoke:
        return (0.8, 0.5, 0.1, 1.0)
    return body


def gem(x, y):
    # A cut gem: a flat table on top, a pointed pavilion below.
    top, girdle, bottom = 0.62, 0.2, -0.86
    half_top, half_girdle = 0.42, 0.86
    if y > top + 0.1 or y < bottom - 0.12:
        return None
    if y >= girdle:
        w = half_girdle - (half_girdle - half_top) * (y - girdle) / (top - girdle)
    else:
        w = half_girdle * (y - bottom) / (girdle - bottom)
    if abs(x) > w + 0.1 or y > top + 0.1:
        return None
    inner = abs(x) <= w and y <= top
    if not inner:
        return (*OUTLINE, 1.0)
    if y >= girdle:
        facet = 0 if abs(x) < half_top * 0.55 else (1 if x < 0 else 2)
    else:
        facet = 3 if x < -0.25 * (y - bottom) else (5 if x > 0.25 * (y - bottom) else 4)
    shades = [(0.75, 0.95, 1.0), (0.45, 0.8, 0.98), (0.3, 0.65, 0.92), (0.35, 0.72, 0.95), (0.2, 0.52, 0.85),
              (0.12, 0.4, 0.75)]
    return (*shades[facet], 1.0)


def outputs():
    return [("ui/coin.png", png(render(coin))), ("ui/gem.png", png(render(gem)))]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))

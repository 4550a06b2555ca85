#!/usr/bin/env python3
"""Draws the house ad network's creatives into content/assets/house_ads/ (RGBA PNGs):
full-screen promotions (interstitials and rewarded videos), banner strips and the native-ad icon,
each promoting the game's own robots, modes and levels.

    python3 tools/content/make_house_ads.py          # writes the pictures
    python3 tools/content/make_house_ads.py --check  # compares instead of writing (exit 1 on a change)

Flat shapes on a gradient, one sample per pixel (the pictures are shown scaled up and soft).
Python 3 standard library only; the same bytes on every run.
"""
import math
import struct
import sys
import zlib

import generated

GENERATOR = "tools/content/make_house_ads.py"
FOLDER = "assets/house_ads/"

ACCENT = (1.0, 0.72, 0.16)
DARK = (0.04, 0.07, 0.09)


def png(width, height, shade):
    """shade(u, v) -> (r, g, b) with u in 0..1 left to right and v in 0..1 bottom to top."""
    raw = bytearray()
    for py in range(height):
        raw.append(0)
        v = 1 - (py + 0.5) / height
        for px in range(width):
            r, g, b = shade((px + 0.5) / width, v)
            raw.extend(round(max(0.0, min(1.0, c)) * 255) for c in (r, g, b))
            raw.append(255)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def gradient(top, bottom):
    return lambda u, v: mix(bottom, top, v)


def robot(cx, cy, s, colour):
    """A walking robot's silhouette centred at (cx, cy), `s` high, in the picture's aspect-corrected units."""
    def inside(x, y):
        x, y = (x - cx) / s, (y - cy) / s
        head = abs(x) < 0.12 and 0.36 < y < 0.5
        body = abs(x) < 0.28 and 0.0 < y < 0.36
        gun = 0.28 < x < 0.5 and 0.18 < y < 0.26
        legs = (0.08 < abs(x) < 0.2) and -0.5 < y < 0.0
        feet = (0.04 < abs(x) < 0.26) and -0.5 < y < -0.42
        return head or body or gun or legs or feet
    return inside, colour


def skyline(seed):
    def inside(x, y):
        column = int(x * 14 + seed)
        top = 0.18 + ((column * 37 + seed * 11) % 9) / 30
        return y < top
    return inside, (0.09, 0.12, 0.16)


def stripes(u, v, colour, every=0.12, width=0.03):
    return (u + v) % every < width


def picture(width, height, background, shapes, band=None):
    aspect = width / height

    def shade(u, v):
        x = u * aspect
        c = background(u, v)
        if band and band[0] < v < band[1]:
            c = mix(c, ACCENT, 0.85)
        for inside, colour in shapes:
            if inside(x, v):
                c = colour
        return c
    return png(width, height, shade)


def full_screen(name, background, shapes, band=(0.06, 0.16)):
    return (FOLDER + name + ".png", picture(320, 180, background, shapes, band))


def banner(name, background, shapes):
    return (FOLDER + name + ".png", picture(320, 50, background, shapes, (0.0, 0.12)))


def icon():
    def shade(u, v):
        r = math.hypot(u - 0.5, v - 0.5)
        c = mix((0.1, 0.16, 0.22), (0.2, 0.32, 0.45), v)
        if r > 0.46:
            c = ACCENT
        inside, colour = robot(0.5, 0.48, 0.7, (0.92, 0.94, 0.96))
        return colour if inside(u, v) else c
    return (FOLDER + "icon_robot.png", png(64, 64, shade))


def outputs():
    aspect = 320 / 180
    wide = 320 / 50
    return [
        # The robots on show: three robots of the roster striding side by side.
        full_screen("promo_robots", gradient((0.16, 0.24, 0.34), (0.05, 0.08, 0.11)),
                    [robot(aspect * 0.25, 0.52, 0.5, (0.85, 0.35, 0.25)),
                     robot(aspect * 0.5, 0.55, 0.62, (0.9, 0.9, 0.92)),
                     robot(aspect * 0.75, 0.52, 0.5, (0.3, 0.6, 0.85))]),
        # The modes: a robot before the city at dusk.
        full_screen("promo_modes", gradient((0.55, 0.3, 0.2), (0.12, 0.08, 0.12)),
                    [skyline(3), robot(aspect * 0.5, 0.5, 0.7, DARK)]),
        # The levels: the city skyline under a night sky, one robot on watch.
        full_screen("promo_levels", gradient((0.06, 0.1, 0.24), (0.02, 0.03, 0.06)),
                    [skyline(7), robot(aspect * 0.8, 0.42, 0.4, ACCENT)]),
        banner("banner_robots", gradient((0.16, 0.24, 0.34), (0.08, 0.12, 0.16)),
               [robot(wide * 0.08, 0.55, 0.8, (0.85, 0.35, 0.25)), robot(wide * 0.92, 0.55, 0.8, (0.3, 0.6, 0.85))]),
        banner("banner_levels", gradient((0.06, 0.1, 0.24), (0.03, 0.05, 0.1)),
               [skyline(5), robot(wide * 0.5, 0.55, 0.8, ACCENT)]),
        icon(),
    ]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))

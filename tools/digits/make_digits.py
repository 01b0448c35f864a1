#!/usr/bin/env python3
"""Draws the digit sprites of the counters: one PNG sheet of the ten digits side by side and the
sheet that names them "number_l_00" to "number_l_09". Standard library only.

    python3 tools/digits/make_digits.py [resources-dir]
"""
import json
import os
import struct
import sys
import zlib

# 5 x 7 glyphs, top row first.
GLYPHS = {
    0: ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    1: ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    2: ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    3: ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    4: ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    5: ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    6: ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    7: ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    8: ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    9: ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}
SCALE = 4
PAD = 2
CELL_W = 5 * SCALE + 2 * PAD  # 24
CELL_H = 7 * SCALE + 2 * PAD  # 32
INK = (74, 46, 20, 255)
CLEAR = (0, 0, 0, 0)


def pixel(x, y):
    digit, cx = divmod(x, CELL_W)
    gx, gy = (cx - PAD) // SCALE, (y - PAD) // SCALE
    if cx < PAD or y < PAD or not (0 <= gx < 5 and 0 <= gy < 7):
        return CLEAR
    return INK if GLYPHS[digit][gy][gx] == "1" else CLEAR


def png(width, height):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
    textures = os.path.join(root, "UI", "Textures")
    sprites = os.path.join(root, "UI", "Sprites")
    os.makedirs(textures, exist_ok=True)
    os.makedirs(sprites, exist_ok=True)
    with open(os.path.join(textures, "numbers.png"), "wb") as f:
        f.write(png(CELL_W * 10, CELL_H))
    sheet = {
        "texture": "UI/Textures/numbers",
        "sprites": [{"name": "number_l_%02d" % d, "rect": [d * CELL_W, 0, CELL_W, CELL_H], "pivot": [0.5, 0.5]}
                    for d in range(10)],
    }
    with open(os.path.join(sprites, "numbers.json"), "w", newline="\n") as f:
        json.dump(sheet, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()

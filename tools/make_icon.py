#!/usr/bin/env python3
"""Draws the program's icon (a port adapter on its cable, crossed out) and
writes res/KR420Uninst.ico: two images, 32 x 32 and 16 x 16, 16 colours each.

Pure Python and deterministic, so the committed icon can be checked against a
fresh run: `tools/make_icon.py --check`.
"""
import os
import struct
import sys

# The standard 16-colour VGA palette, as the system draws 4-bit icons.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREY, GREY, WHITE, RED, DARK_BLUE, BLUE = 0, 8, 7, 15, 9, 4, 12
CLEAR = None


def draw(size):
    """Returns rows (top first) of palette indices or CLEAR."""
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = c

    # Cable from the top edge into the adapter.
    rect(14, 0, 18, 8, BLACK)
    # Adapter body with a light face and a dark outline.
    rect(6, 8, 26, 28, BLACK)
    rect(7, 9, 25, 27, GREY)
    rect(7, 9, 25, 10, WHITE)
    rect(7, 9, 8, 27, WHITE)
    # The port: a blue socket with its pins.
    rect(10, 18, 22, 24, DARK_BLUE)
    rect(11, 19, 21, 23, BLUE)
    for x in (12, 15, 18):
        rect(x, 20, x + 2, 22, WHITE)
    # Product label strip.
    rect(10, 12, 22, 14, DARK_GREY)
    # Red cross over it all: this program removes the adapter's driver.
    for i in range(size):
        for w in range(-max(1, size // 16), max(1, size // 16) + 1):
            for (x, y) in ((i + w, i), (size - 1 - i + w, i)):
                if 0 <= x < size and i >= size // 8 and i < size - size // 16:
                    px[y][x] = RED
    return px


def dib(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, c in enumerate(row):
            v = 0 if c is CLEAR else c
            line[x // 2] |= v << (4 if x % 2 == 0 else 0)
            if c is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    return header + palette + bytes(xor) + bytes(mask)


def ico():
    images = [dib(draw(32)), dib(draw(16))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "KR420Uninst.ico")
    data = ico()
    if "--check" in sys.argv:
        with open(path, "rb") as f:
            if f.read() != data:
                sys.exit("res/KR420Uninst.ico differs from tools/make_icon.py's output")
        return
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

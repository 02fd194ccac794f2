#!/usr/bin/env python3
"""Draws the terminal window's link pictures: 200.png (connected: plug in its
socket, green) and 201.png (disconnected: plug apart, red). 32 x 32 pixels,
transparent background. Run from this folder to draw them again."""

import struct
import zlib

SIZE = 32


def png(pixels):
    rows = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(colour, plug_right, socket_left):
    dark = tuple(c // 2 for c in colour[:3]) + (255,)
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def box(x0, y0, x1, y1, fill):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                pixels[y][x] = dark if edge else fill

    box(0, 14, plug_right - 8, 17, colour)             # cable into the plug
    box(plug_right - 7, 9, plug_right, 22, colour)      # plug
    for y in (11, 19):                                  # its two pins
        box(plug_right + 1, y, plug_right + 4, y + 1, dark)
    box(socket_left, 8, socket_left + 7, 23, colour)    # socket
    box(socket_left + 8, 14, SIZE - 1, 17, colour)      # cable out of the socket
    return pixels


GREEN = (40, 170, 60, 255)
RED = (210, 40, 40, 255)
with open("200.png", "wb") as f:
    f.write(png(draw(GREEN, plug_right=14, socket_left=15)))
with open("201.png", "wb") as f:
    f.write(png(draw(RED, plug_right=11, socket_left=20)))

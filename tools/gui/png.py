"""PNG files from RGBA pixels: 8 bits a channel, deflate-compressed, one filter type a row."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _rows(width, height, pixels):
    """Filter byte and row, for every row. Rows that repeat the row above get the Up filter (all
    zero bytes); the others stay unfiltered, which deflate packs well for flat and gradient art."""
    stride = width * 4
    zero = bytes(stride)
    previous = None
    out = bytearray()
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        if row == previous:
            out += b"\x02" + zero
        else:
            out += b"\x00" + row
        previous = row
    return bytes(out)


def encode(width, height, pixels):
    """The PNG file of a width x height RGBA image (pixels: bytes, row by row from the top)."""
    if width <= 0 or height <= 0 or len(pixels) != width * height * 4:
        raise ValueError("image of %d x %d with %d bytes" % (width, height, len(pixels)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(_rows(width, height, pixels), 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")

"""Reads the pixels of the PNGs a browser's screenshots are (8-bit RGB or RGBA, not interlaced)."""

import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def pixels(data):
    """(width, height, rows) with rows a list of bytes objects of width * 3 RGB values."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    offset, idat, header = 8, b"", None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        offset += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, previous[i - channels] if i >= channels else 0)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def colour_spread(data):
    """(distinct colours, the share of pixels the commonest colour covers) of a PNG."""
    width, height, rows = pixels(data)
    counts = {}
    for row in rows:
        for x in range(0, width * 3, 3):
            key = row[x:x + 3]
            counts[key] = counts.get(key, 0) + 1
    return len(counts), max(counts.values()) / (width * height)


def compare(a, b, tolerance=8, block=16):
    """Two PNGs of one size, as the frame comparisons measure them: (the share of pixels whose
    channels all lie within tolerance levels, the largest difference of a block x block square's mean
    colour in levels). Renderers differ pixel by pixel at edges; a missing or misplaced picture moves
    its blocks' means."""
    width, height, rows_a = pixels(a)
    other_width, other_height, rows_b = pixels(b)
    if (width, height) != (other_width, other_height):
        raise ValueError(f"sizes differ: {width}x{height} and {other_width}x{other_height}")
    within = 0
    blocks_x, blocks_y = width // block, height // block
    sums = [[0, 0, 0] for _ in range(blocks_x * blocks_y)]
    for y in range(height):
        row_a, row_b = rows_a[y], rows_b[y]
        block_row = (y // block) * blocks_x if y < blocks_y * block else None
        for x in range(width):
            i = x * 3
            d = (row_a[i] - row_b[i], row_a[i + 1] - row_b[i + 1], row_a[i + 2] - row_b[i + 2])
            within += max(abs(d[0]), abs(d[1]), abs(d[2])) <= tolerance
            if block_row is not None and x < blocks_x * block:
                s = sums[block_row + x // block]
                s[0] += d[0]
                s[1] += d[1]
                s[2] += d[2]
    area = block * block
    worst = max((max(abs(c) for c in s) / area for s in sums), default=0.0)
    return within / (width * height), worst

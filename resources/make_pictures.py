#!/usr/bin/env python3
"""Draws Gleaner's pictures and writes them beside this script.

    python3 make_pictures.py [output-folder]

Everything is drawn from code with a fixed random seed, so running the script
again reproduces the committed files byte for byte.
"""

import math
import os
import random
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# File writers


def bmp_24(width, height, pixels):
    """pixels[y][x] = (r, g, b), top row first."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    return _bmp(width, height, 24, b"", 0, b"".join(rows))


def bmp_4(width, height, palette, indices):
    """palette: 16 (r, g, b); indices[y][x] in 0..15, top row first."""
    stride = ((width + 1) // 2 + 3) & ~3
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    rows = []
    for y in range(height - 1, -1, -1):
        line = list(indices[y]) + [0] * (width % 2)
        row = bytearray((line[i] << 4) | line[i + 1] for i in range(0, len(line), 2))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    return _bmp(width, height, 4, table, len(palette), b"".join(rows))


def _bmp(width, height, bits, table, colours_used, data):
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    # 2835 pixels per metre is 72 dots per inch.
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0,
                              len(data), 2835, 2835, colours_used, 0)
    return file_header + info_header + table + data


def png_rgba(width, height, pixels):
    """pixels[y][x] = (r, g, b, a), straight (not premultiplied) alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# The background tile: warm linen, seamless because every pattern in it
# repeats with a period that divides the tile size.

TILE = 80


def periodic_value_noise(rng, size, cells):
    """Smoothly interpolated random lattice that wraps around at `size`."""
    lattice = [[rng.uniform(-1.0, 1.0) for _ in range(cells)] for _ in range(cells)]
    step = size / cells

    def smooth(t):
        return t * t * (3 - 2 * t)

    out = [[0.0] * size for _ in range(size)]
    for y in range(size):
        gy, fy = divmod(y / step, 1.0)
        y0, y1, ty = int(gy) % cells, (int(gy) + 1) % cells, smooth(fy)
        for x in range(size):
            gx, fx = divmod(x / step, 1.0)
            x0, x1, tx = int(gx) % cells, (int(gx) + 1) % cells, smooth(fx)
            top = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx
            bottom = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx
            out[y][x] = top + (bottom - top) * ty
    return out


def draw_tile():
    rng = random.Random(1979)
    n = TILE
    mottle_large = periodic_value_noise(rng, n, 4)
    mottle_small = periodic_value_noise(rng, n, 10)

    # Each thread of the weave has its own shade; slubs are short thicker runs.
    # Outliers are clipped: a lone bright thread would repeat as a visible grid.
    weft = [max(-1.4, min(1.4, rng.gauss(0.0, 0.8))) for _ in range(n)]
    warp = [max(-1.4, min(1.4, rng.gauss(0.0, 0.8))) for _ in range(n)]
    slub = [[0.0] * n for _ in range(n)]
    for _ in range(14):
        horizontal = rng.random() < 0.6
        start, line = rng.randrange(n), rng.randrange(n)
        length, depth = rng.randrange(6, 22), rng.uniform(0.6, 1.0) * rng.choice((-1, 1))
        for i in range(length):
            fade = math.sin(math.pi * (i + 0.5) / length)
            a, b = (start + i) % n, line
            if horizontal:
                slub[b][a] += depth * fade
            else:
                slub[a][b] += depth * fade

    base = (236.0, 229.0, 214.0)
    tint = (1.0, 0.97, 0.88)  # darker spots turn slightly browner, as old cloth does
    pixels = []
    for y in range(n):
        row = []
        for x in range(n):
            # Over-and-under: alternate which thread lies on top.
            over = (x + y) % 2 == 0
            thread = 0.9 * (weft[y] if over else warp[x]) + 0.35 * (warp[x] if over else weft[y])
            v = (3.2 * mottle_large[y][x] + 1.6 * mottle_small[y][x]
                 + 2.2 * thread + 3.0 * slub[y][x] + rng.gauss(0.0, 0.6))
            row.append(tuple(max(0, min(255, round(c + v * t)))
                             for c, t in zip(base, tint)))
        pixels.append(row)
    return pixels


# ---------------------------------------------------------------------------
# The two 16 x 16 tool-button glyphs, in the classic 16-colour palette.

PALETTE_16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# The button shows the bottom-left pixel's colour as transparent; olive is used
# for nothing else in either glyph.
TRANSPARENT = 3

# Pixel art letters: background, navy, blue, aqua, white, grey.
GLYPH_KEYS = {".": TRANSPARENT, "N": 4, "B": 12, "A": 14, "W": 15, "G": 8}

HELP_GLYPH = """
................
.....NNNNNN.....
....NBBBBBBN....
...NBAABBBBBN...
...NBANNNNBBBN..
...NNN...NBBBNG.
.........NBBBNG.
........NBBBNG..
.......NBBBNG...
......NBBBNG....
......NBBNG.....
......NNNNG.....
......NBBNG.....
......NBBNG.....
......NNNNG.....
.......GGGG.....
"""


def draw_about_glyph():
    """An "i" in a blue disc with a navy rim and a grey shadow."""
    grid = [["."] * 16 for _ in range(16)]
    cx = cy = 7.5
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - cx, y - cy)
            shadow = math.hypot(x - cx - 1.0, y - cy - 1.0)
            if d <= 6.1:
                grid[y][x] = "B"
            elif d <= 7.3:
                grid[y][x] = "N"
            elif shadow <= 7.3:
                grid[y][x] = "G"
    # A glint on the upper left of the disc.
    for x, y in ((4, 3), (3, 4), (5, 3), (3, 5)):
        grid[y][x] = "A"
    # The letter: dot, then the stem with its serifs.
    for x, y in ((7, 3), (8, 3), (7, 4), (8, 4)):
        grid[y][x] = "W"
    for y in range(6, 12):
        grid[y][7] = grid[y][8] = "W"
    grid[6][6] = "W"
    for x in range(6, 10):
        grid[12][x] = "W"
    return "\n".join("".join(r) for r in grid)


def glyph_indices(art):
    rows = art.strip("\n").split("\n")
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), art
    return [[GLYPH_KEYS[c] for c in r] for r in rows]


# ---------------------------------------------------------------------------
# The program icon: a page of text whose words are gleaned into a small
# crossword grid. Drawn from shapes in a unit square, so that one design gives
# every size (and the SVG); edges are anti-aliased from signed distances.

INK = (34, 40, 78)
GRID_INK = (38, 38, 46)
PAGE = (253, 251, 244)
PAGE_EDGE = (118, 112, 100)
TEXT = (150, 154, 166)
MARKER = (255, 196, 56)
CELL_MARKED = (255, 231, 160)


class RoundRect:
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r = radius
        self.box = (x0, y0, x1, y1)

    def distance(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self, fill, extra=' stroke="none"'):
        x0, y0, x1, y1 = self.box
        return (f'<rect x="{x0 * 256:.2f}" y="{y0 * 256:.2f}" width="{(x1 - x0) * 256:.2f}" '
                f'height="{(y1 - y0) * 256:.2f}" rx="{self.r * 256:.2f}" fill="{fill}"{extra}/>')


class Outline:
    """The rim of another shape, `width` wide, centred on its edge."""

    def __init__(self, shape, width):
        self.shape, self.width = shape, width

    def distance(self, x, y):
        return abs(self.shape.distance(x, y)) - self.width / 2


class Stroke:
    """A polyline drawn with a round pen."""

    def __init__(self, points, width):
        self.points, self.width = points, width

    def distance(self, x, y):
        best = float("inf")
        for (ax, ay), (bx, by) in zip(self.points, self.points[1:] or self.points):
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return best - self.width / 2

    def svg(self, colour):
        pts = " ".join(f"{px * 256:.2f},{py * 256:.2f}" for px, py in self.points)
        return (f'<polyline points="{pts}" fill="none" stroke="{colour}" '
                f'stroke-width="{self.width * 256:.2f}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')


def letter(ch, cx, cy, half_w, half_h, width):
    """A stroke letter filling the box of half-sizes half_w, half_h around (cx, cy)."""
    w, h = half_w, half_h
    if ch == "H":
        paths = [[(-w, -h), (-w, h)], [(w, -h), (w, h)], [(-w, 0), (w, 0)]]
    elif ch == "E":
        paths = [[(w, -h), (-w, -h), (-w, h), (w, h)], [(-w, 0), (w * 0.6, 0)]]
    elif ch == "O":
        r = min(w, h) * 0.8
        corners = ((w - r, -h + r, -90), (w - r, h - r, 0), (-w + r, h - r, 90), (-w + r, -h + r, 180))
        path = []
        for ox, oy, start in corners:
            for i in range(9):
                a = math.radians(start + 90 * i / 8)
                path.append((ox + r * math.cos(a), oy + r * math.sin(a)))
        paths = [path + path[:1]]
    else:
        raise ValueError(ch)
    return [Stroke([(cx + px, cy + py) for px, py in path], width) for path in paths]


def icon_design():
    """Layers, back to front: (shape, colour, opacity, softness)."""
    layers = []
    svg = []
    # Coordinates are in pixels of the 32 x 32 icon, where edges and strokes
    # fall on whole pixels so that the smallest size stays crisp.
    p = 1 / 32

    page = RoundRect(1.5 * p, 1.5 * p, 21.5 * p, 27.5 * p, 1.5 * p)
    shadow = RoundRect(2.5 * p, 2.5 * p, 22.5 * p, 28.5 * p, 2 * p)
    layers.append((shadow, (0, 0, 0), 0.25, 1.0 * p))
    layers.append((page, PAGE, 1.0, 0.0))
    layers.append((Outline(page, 1 * p), PAGE_EDGE, 1.0, 0.0))
    svg.append(shadow.svg("#000", ' fill-opacity="0.25" stroke="none" filter="url(#soft)"'))
    svg.append(page.svg(_hex(PAGE), f' stroke="{_hex(PAGE_EDGE)}" stroke-width="{p * 256:.2f}"'))

    # Lines of text, a few words each, given as pixel edges left to right;
    # the marked word is the one gleaned.
    lines = {6: [(4, 10), (12, 19)], 10: [(4, 9)], 14: [(4, 9)], 18: [(4, 8)], 22: [(4, 9)]}
    marked = (10, 0)
    for y, words in lines.items():
        for j, (left, right) in enumerate(words):
            if (y, j) == marked:
                mark = RoundRect((left - 1) * p, (y - 2) * p, (right + 1) * p, (y + 2) * p, 1 * p)
                layers.append((mark, MARKER, 1.0, 0.0))
                svg.append(mark.svg(_hex(MARKER)))
            bar = Stroke([((left + 1) * p, y * p), ((right - 1) * p, y * p)], 2 * p)
            colour = INK if (y, j) == marked else TEXT
            layers.append((bar, colour, 1.0, 0.0))
            svg.append(bar.svg(_hex(colour)))

    # The crossword fragment: H O across, H E down, and a black square.
    x0, y0, cell = 11 * p, 11 * p, 9 * p
    size = 2 * cell + p
    grid = RoundRect(x0, y0, x0 + size, y0 + size)
    grid_shadow = RoundRect(x0 + p, y0 + p, x0 + size + p, y0 + size + p)
    layers.append((grid_shadow, (0, 0, 0), 0.30, 1.0 * p))
    layers.append((grid, GRID_INK, 1.0, 0.0))
    svg.append(grid_shadow.svg("#000", ' fill-opacity="0.30" stroke="none" filter="url(#soft)"'))
    svg.append(grid.svg(_hex(GRID_INK)))
    letters = {(0, 0): "H", (1, 0): "O", (0, 1): "E"}
    for (col, row), ch in letters.items():
        cx0, cy0 = x0 + p + col * cell, y0 + p + row * cell
        square = RoundRect(cx0, cy0, cx0 + cell - p, cy0 + cell - p)
        # The square where the marked word begins takes the marker's colour.
        fill = CELL_MARKED if (col, row) == (0, 0) else (255, 255, 255)
        layers.append((square, fill, 1.0, 0.0))
        svg.append(square.svg(_hex(fill)))
        # In the 8-pixel cell the strokes run on pixel centres 1.5 .. 6.5
        # across and 1.5 .. 5.5 down, so that the middle bars stay sharp.
        for stroke in letter(ch, cx0 + 4 * p, cy0 + 3.5 * p, 2.5 * p, 2 * p, 1 * p):
            layers.append((stroke, INK, 1.0, 0.0))
            svg.append(stroke.svg(_hex(INK)))
    return layers, svg


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


def render(layers, size, backdrop=None):
    """Straight-alpha RGBA pixels; over `backdrop` (rows of RGB) when given."""
    scale = 1.0 / size
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            ux, uy = (x + 0.5) * scale, (y + 0.5) * scale
            if backdrop:
                r, g, b = backdrop[y][x]
                acc = [r / 255, g / 255, b / 255, 1.0]
            else:
                acc = [0.0, 0.0, 0.0, 0.0]
            for shape, colour, opacity, soft in layers:
                d = shape.distance(ux, uy)
                edge = max(scale, soft)
                coverage = max(0.0, min(1.0, 0.5 - d / edge)) * opacity
                if coverage <= 0.0:
                    continue
                for k in range(3):
                    acc[k] = colour[k] / 255 * coverage + acc[k] * (1 - coverage)
                acc[3] = coverage + acc[3] * (1 - coverage)
            a = acc[3]
            if a <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(min(1.0, c / a) * 255) for c in acc[:3]) + (round(a * 255),))
        out.append(row)
    return out


def icon_svg(svg_elements):
    body = "\n  ".join(svg_elements)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <filter id="soft" x="-10%" y="-10%" width="120%" height="120%">
      <feGaussianBlur stdDeviation="2"/>
    </filter>
  </defs>
  {body}
</svg>
"""


# ---------------------------------------------------------------------------


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    tile = draw_tile()
    write("tile.bmp", bmp_24(TILE, TILE, tile))

    write("help.bmp", bmp_4(16, 16, PALETTE_16, glyph_indices(HELP_GLYPH)))
    write("about.bmp", bmp_4(16, 16, PALETTE_16, glyph_indices(draw_about_glyph())))

    layers, svg = icon_design()
    # The about box shows the icon opaque at (28, 20) of its tiled background,
    # so it is painted over exactly that part of the tile.
    backdrop = [row[28:60] for row in tile[20:52]]
    icon = render(layers, 32, backdrop)
    write("icon32.bmp", bmp_24(32, 32, [[px[:3] for px in row] for row in icon]))
    # The sizes of the icon theme's fixed-size folders, from 16 to 256 pixels.
    for size in ICON_SIZES:
        write(f"gleaner-{size}.png", png_rgba(size, size, render(layers, size)))
    write("gleaner.svg", icon_svg(svg).encode("ascii"))


if __name__ == "__main__":
    main()

"""The board model of the level generator: a hexagonal grid of cells, the shapes and colour
patterns levels are drawn with, and the checks every level must pass before it is written.

Rows count from 0 at the top; even rows have 11 cells (columns 0-10), odd rows 10 (columns 0-9)
and sit half a cell to the right. A cell's horizontal place x = column + 0.5 on odd rows runs from
0 to 10, with the board's middle at x = 5, so a shape or pattern written in x is symmetric when
it is symmetric around 5.
"""

ROWS = 200

# Board letters: plain colours upper case, their gems lower case.
COLOURS = {"R": "hong", "Y": "huang", "B": "lan", "G": "lv", "P": "zi", "O": "cheng"}
COLOUR_NUMBER = {"R": 1, "Y": 2, "B": 3, "G": 4, "P": 5, "O": 6}
SPECIALS = {"S": "shitou", "A": "kongqi", "L": "shandian", "H": "heidong", "C": "cat"}
# What each special is called in the report and the guides.
ELEMENT_OF_KEY = {
    "shitou": "stones",
    "kongqi": "air",
    "shandian": "lightning",
    "heidong": "black holes",
    "cat": "cats",
    "baoshi": "gems",
}


def width(row):
    return 11 - (row & 1)


def valid(row, col):
    return 0 <= row < ROWS and 0 <= col < width(row)


def xpos(row, col):
    return col + 0.5 * (row & 1)


def mirror_col(row, col):
    return width(row) - 1 - col


def neighbours(row, col):
    """The six cells around (row, col) that exist, in the game's own neighbour order."""
    shifted = col + 1 if row & 1 else col - 1
    around = [(row, col - 1), (row, col + 1), (row - 1, col), (row + 1, col), (row - 1, shifted), (row + 1, shifted)]
    return [(r, c) for r, c in around if valid(r, c)]


class Cell:
    """One starting bubble: its type key, gem values, and what lies under or over it."""

    def __init__(self, key, gem_colour=0, gem_core=False):
        self.key = key
        self.gem_colour = gem_colour
        self.gem_core = gem_core
        self.star = False
        self.cloud = False

    def letter(self):
        if self.key == "baoshi":
            for letter, number in COLOUR_NUMBER.items():
                if number == self.gem_colour:
                    return letter.lower()
        for table in (COLOURS, SPECIALS):
            for letter, key in table.items():
                if key == self.key:
                    return letter
        return "?"


class Board:
    """The cells of one level, keyed by (row, column)."""

    def __init__(self):
        self.cells = {}

    # --- drawing -------------------------------------------------------------------------------

    def fill(self, rows, shape, colour):
        """Fills every cell of rows 0..rows-1 for which shape(row, x) holds with the colour letter
        colour(row, x) returns."""
        for r in range(rows):
            for c in range(width(r)):
                x = xpos(r, c)
                if shape(r, x):
                    self.put(r, c, colour(r, x))
        return self

    def art(self, lines):
        """Draws from a picture: one text line per row, two characters per cell (odd rows start
        with one space, so the picture looks like the board). First character: a board letter or
        '.' for none; second: ' ', '*' a star tile under it, '~' a cloud over it, '@' a gem core."""
        for r, line in enumerate(lines):
            body = line[1:] if r & 1 else line
            for c in range(width(r)):
                token = body[2 * c : 2 * c + 2].ljust(2)
                if token[0] in ". ":
                    continue
                self.put(r, c, token[0])
                mark = token[1]
                if mark == "*":
                    self.cells[(r, c)].star = True
                elif mark == "~":
                    self.cells[(r, c)].cloud = True
                elif mark == "@":
                    self.cells[(r, c)].gem_core = True
                elif mark != " ":
                    raise ValueError("row %d cell %d: unknown mark %r" % (r, c, mark))
        return self

    def put(self, row, col, letter):
        if not valid(row, col):
            raise ValueError("cell %d,%d is off the board" % (row, col))
        if letter in COLOURS:
            self.cells[(row, col)] = Cell(COLOURS[letter])
        elif letter.upper() in COLOURS and letter.islower():
            self.cells[(row, col)] = Cell("baoshi", COLOUR_NUMBER[letter.upper()])
        elif letter in SPECIALS:
            self.cells[(row, col)] = Cell(SPECIALS[letter])
        else:
            raise ValueError("cell %d,%d: unknown letter %r" % (row, col, letter))
        return self

    def put_pair(self, row, col, letter):
        """Puts letter on (row, col) and on its mirror cell."""
        self.put(row, col, letter)
        self.put(row, mirror_col(row, col), letter)
        return self

    def gem(self, row, col, letter):
        """A gem of colour letter: its core on (row, col), its ring on the six cells around."""
        for r, c in neighbours(row, col):
            self.put(r, c, letter.lower())
        self.put(row, col, letter.lower())
        self.cells[(row, col)].gem_core = True
        return self

    def stars(self, cells):
        for r, c in cells:
            self.cells[(r, c)].star = True
        return self

    def star_pairs(self, cells):
        for r, c in cells:
            self.stars([(r, c), (r, mirror_col(r, c))])
        return self

    def lowest(self, x, skip=0):
        """The lowest plain bubble at horizontal place x (whole numbers: even rows; halves: odd
        rows), skipping the skip lowest ones."""
        found = sorted(
            ((r, c) for (r, c), cell in self.cells.items() if xpos(r, c) == x and cell.key in COLOURS.values()),
            reverse=True,
        )
        if len(found) <= skip:
            raise ValueError("no plain bubble at x %s" % x)
        return found[skip]

    def low_stars(self, places, skip=0):
        """Star tiles under the lowest plain bubble at each place x and at its mirror 10 - x."""
        for x in places:
            self.stars({self.lowest(x, skip), self.lowest(10 - x, skip)})
        return self

    def low_put(self, places, letter, skip=0):
        """letter in place of the lowest plain bubble at each place x and at its mirror."""
        for x in places:
            for cell in {self.lowest(x, skip), self.lowest(10 - x, skip)}:
                self.put(cell[0], cell[1], letter)
        return self

    def clouds(self, cells):
        for r, c in cells:
            self.cells[(r, c)].cloud = True
        return self

    def cloud_rows(self, first, last, keep=lambda r, c: True):
        """Covers every plain bubble of rows first..last (for which keep holds) with a cloud."""
        for (r, c), cell in self.cells.items():
            if first <= r <= last and cell.key in COLOURS.values() and keep(r, c):
                cell.cloud = True
        return self

    def clear(self, cells):
        for cell in cells:
            self.cells.pop(cell, None)
        return self

    # --- reading -------------------------------------------------------------------------------

    def depth(self):
        return 1 + max(r for r, _ in self.cells)

    def keys(self):
        return {cell.key for cell in self.cells.values()}

    def plain_keys(self):
        order = list(COLOURS.values())
        return sorted({cell.key for cell in self.cells.values() if cell.key in order}, key=order.index)

    def count(self, key):
        return sum(1 for cell in self.cells.values() if cell.key == key)

    def gem_cores(self):
        return sum(1 for cell in self.cells.values() if cell.key == "baoshi" and cell.gem_core)

    def star_tiles(self):
        return sorted(pos for pos, cell in self.cells.items() if cell.star)

    def picture(self):
        lines = []
        for r in range(self.depth()):
            tokens = []
            for c in range(width(r)):
                cell = self.cells.get((r, c))
                if cell is None:
                    tokens.append(". ")
                    continue
                mark = "*" if cell.star else "~" if cell.cloud else "@" if cell.gem_core else " "
                tokens.append(cell.letter() + mark)
            lines.append((" " if r & 1 else "") + "".join(tokens).rstrip())
        return lines

    def problems(self):
        """What makes the board unplayable: cells that hang on nothing, gems without a core, a
        ring cell that touches no core, clouds on specials."""
        found = []
        if not self.cells:
            return ["no bubbles"]
        held = [pos for pos in self.cells if pos[0] == 0]
        seen = set(held)
        while held:
            for n in neighbours(*held.pop()):
                if n in self.cells and n not in seen:
                    seen.add(n)
                    held.append(n)
        loose = sorted(set(self.cells) - seen)
        if loose:
            found.append("cells hang on nothing: %s" % loose[:6])
        for (r, c), cell in self.cells.items():
            if cell.key == "baoshi" and not cell.gem_core:
                cores = [n for n in neighbours(r, c) if n in self.cells and self.cells[n].gem_core]
                if not cores:
                    found.append("gem ring cell %d,%d touches no core" % (r, c))
            if cell.cloud and cell.key not in COLOURS.values():
                found.append("a cloud over a %s at %d,%d" % (cell.key, r, c))
            if cell.star and cell.key == "baoshi":
                found.append("a star tile under a gem at %d,%d" % (r, c))
        return found


# --- shapes: (row, x) -> bool ----------------------------------------------------------------------


def full(r, x):
    return True


def taper(top, bottom, rows):
    """Half-width top at row 0 narrowing (or widening) linearly to bottom at the last row."""

    def shape(r, x):
        half = top + (bottom - top) * r / max(1, rows - 1)
        return abs(x - 5) <= half + 0.01

    return shape


def band(shape, lo, hi):
    """shape, but only in columns whose x lies in [lo, hi] or its mirror."""
    return lambda r, x: shape(r, x) and lo - 0.01 <= min(x, 10 - x) <= hi + 0.01


def without(shape, hole):
    return lambda r, x: shape(r, x) and not hole(r, x)


def pillars(count, half, gap_rows=0):
    """count hanging pillars of half-width half, spread evenly; a full top of gap_rows rows."""
    centres = [5.0] if count == 1 else [10.0 * i / (count - 1) for i in range(count)]

    def shape(r, x):
        return r < gap_rows or any(abs(x - c) <= half + 0.01 for c in centres)

    return shape


def arch(rows, inner, slope=0.9):
    """A full top that opens into an arch: the middle is empty below row inner."""
    return lambda r, x: r < inner or abs(x - 5) >= (r - inner + 1) * slope


def vee(rows):
    """Deep at the walls, shallow in the middle."""
    return lambda r, x: abs(x - 5) >= 5 * r / rows - 0.01 or r < 2


def heart(rows):
    def shape(r, x):
        d = abs(x - 5)
        if r < 2:
            return d >= 0.4 or r == 0
        return d <= 5.2 - (r - 2) * 5.2 / max(1, rows - 3)

    return shape


def diamond(rows):
    """A diamond hung from the top by a broad neck: one from a point would fall at one pop."""
    mid = (rows - 1) / 2

    def shape(r, x):
        half = 5.3 - abs(r - mid) * 5.3 / (mid + 0.5)
        return r == 0 or abs(x - 5) <= (max(half, 3.1) if r < mid else half)

    return shape


# --- colour patterns: (row, x) -> letter ---------------------------------------------------------


def bricked(palette, pattern, length=2.5):
    """pattern's bands laid in bricks: every other brick of length cells (counted from the middle
    out, so the board stays symmetric) takes the colour half the palette away. A band of one
    colour from wall to wall would drop everything under it at one pop; bricks of four colours or
    more never touch one of their own colour, so a pop takes one brick. Three colours are too few
    to lay bricks that way and keep their bands."""
    if len(palette) < 4:
        return pattern

    def colour(r, x):
        letter = pattern(r, x)
        if int((abs(x - 5) + 0.25) // length) % 2 == 0:
            return letter
        return palette[(palette.index(letter) + len(palette) // 2) % len(palette)]

    return colour


def rows_of(palette, thick=1):
    return bricked(palette, lambda r, x: palette[(r // thick) % len(palette)])


def columns_of(palette, thick=1):
    """Symmetric vertical stripes, from the middle out."""
    return lambda r, x: palette[int((abs(x - 5) + 0.25) // thick) % len(palette)]


def chevrons(palette, thick=1, up=False):
    def colour(r, x):
        d = abs(x - 5) * 0.9
        k = int((r - d if up else r + d) // thick)
        return palette[k % len(palette)]

    return bricked(palette, colour)


def rings(palette, thick=1, centre_row=0):
    def colour(r, x):
        d = max(abs(r - centre_row) * 0.87, abs(x - 5))
        return palette[int(d // thick) % len(palette)]

    return bricked(palette, colour)


def checks(palette, size=2):
    """Blocks of size x size, mirrored, so every block is a ready group."""

    def colour(r, x):
        bx = int((abs(x - 5) + 0.25) // size)
        by = r // size
        # Twice the row: blocks that touch corner to corner differ too, so no chain of one
        # colour runs from the middle to the walls.
        return palette[(bx + (2 if len(palette) >= 4 else 1) * by) % len(palette)]

    return colour


def halves(left, right):
    """One pattern on the left half, another on the right (the middle column takes the left)."""
    return lambda r, x: left(r, x) if x <= 5 else right(r, x)

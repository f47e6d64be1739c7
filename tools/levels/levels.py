"""The sixty levels of Quellmoor, one short description each, page by page.

Each page of the map (six levels) has a theme; its first levels teach, its last level is the
hardest of the page. A level is built by a function returning (board, goal); the decorator
@level names its number, title and what it teaches (the elements the player meets there for the
first time, shown with the guide pages of GUIDES). Shots and star scores do not live here: the
bot measures them (tools/levels/tune.py writes tuning.json).
"""

from board import (
    Board,
    arch,
    band,
    checks,
    chevrons,
    columns_of,
    diamond,
    full,
    halves,
    heart,
    pillars,
    rings,
    rows_of,
    taper,
    vee,
    without,
)

LEVELS = {}
PAGES = {
    1: "Meadow",
    2: "Crystal Cave",
    3: "Storm Peaks",
    4: "Cloud Kingdom",
    5: "Cat Village",
    6: "Gem Mines",
    7: "Starry Night",
    8: "Thunder Sea",
    9: "The Void",
    10: "Castle of Storms",
}


def level(number, title, teaches=()):
    def register(build):
        LEVELS[number] = {"title": title, "teaches": list(teaches), "build": build}
        return build

    return register


# Guide pages per teaching level: (picture widget, text). Texts fit the guide panel: three short
# lines at most.
GUIDES = {
    1: [
        ("guid_pic1", "Make groups of three or more\nbubbles of one colour\nto pop them!"),
        ("guid_pic2", "Clear the bubbles over the\nstars to uncover them all!"),
        ("guid_finger", "Drag to aim, let go to shoot!"),
    ],
    2: [("guid_pic_tubes", "Bubbles you cut loose fall\ninto the jars: the gold jar\nin the middle pays most!")],
    3: [("guid_pic_walls", "Can't reach it? Bank your\nshot off the wall to get\nbehind the bubbles!")],
    4: [("guid_pic3", "Free the cats: pop the\nbubbles they hang from\nand let them fall!")],
    5: [("guid_pic_furballs", "Every group you pop brings\na furball. Falling bubbles\nbounce off them for points!")],
    7: [("guid_pic4", "Break the gems: hit each one\nwith a bubble of its colour.\nOther colours repaint it.")],
    8: [("guid_pic_stones", "Stones break when a bubble\nnext to them pops.")],
    9: [("guid_pic_air", "Shots fly straight through\nair bubbles and pop them\non the way!")],
    13: [("guid_pic_lightning", "Touch a lightning bubble\nand its whole row\nis gone in a flash!")],
    14: [("guid_pic_blackhole", "A black hole swallows\ntwo shots. The third one\nbreaks it!")],
    19: [("guid_pic_clouds", "Clouds hide a bubble's colour.\nPop or land a bubble beside it\nto blow the cloud away!")],
}

# The elements and the element names the report uses for them.
ELEMENTS_BY_LEVEL = {
    1: ["groups", "star tiles"],
    2: ["tubes"],
    3: ["banks off the walls"],
    4: ["cats"],
    5: ["furballs"],
    7: ["gems"],
    8: ["stones"],
    9: ["air"],
    13: ["lightning"],
    14: ["black holes"],
    19: ["clouds"],
}

# ------------------------------------------------------------------------------------------------
# Page 1, Meadow: three colours, then four; one new thing a level.


@level(1, "First Pop", ELEMENTS_BY_LEVEL[1])
def _():
    # Chunky blocks of three colours: every shot finds a ready group.
    b = Board().fill(7, full, checks("RYB", 2))
    b.star_pairs([(6, 1), (6, 3), (5, 4)])
    return b, "stars"


@level(2, "Falling Curtains", ELEMENTS_BY_LEVEL[2])
def _():
    # Four curtains hang from a thin top; popping a band high up drops the rest into the jars.
    b = Board().fill(9, pillars(4, 0.6, gap_rows=1), rows_of("YRB", 2))
    b.star_pairs([(8, 0), (8, 3)])
    return b, "stars"


@level(3, "Round the Corner", ELEMENTS_BY_LEVEL[3])
def _():
    # A wide curtain guards the middle; the stars sit in the top corners, best reached off a wall.
    b = Board().art(
        [
            "B B Y Y R R R Y Y B B",
            " B*B*. R R R R . B*B*",
            "Y Y . R Y Y Y R . Y Y",
            " . . R Y B B Y R . .",
            ". . R Y B R B Y R . .",
            " . . R Y B B Y R . .",
            ". . . B R R R B . . .",
            " . . B Y Y Y Y B . .",
            ". . . B R Y R B . . .",
            " . . . B B B B . . .",
        ]
    )
    return b, "stars"


@level(4, "Cat Nap", ELEMENTS_BY_LEVEL[4])
def _():
    # Three cats dangle from short strands under a striped canopy.
    b = Board().art(
        [
            "R R Y Y B B B Y Y R R",
            " R Y Y B B B B Y Y R",
            "Y Y B B R R R B B Y Y",
            " Y . B R . . R B . Y",
            "B . . R . . . R . . B",
            " C . . R . . R . . C",
            ". . . . R . R . . . .",
            " . . . . Y Y . . . .",
            ". . . . . C . . . . .",
        ]
    )
    return b, "cats"


@level(5, "Bouncy Meadow", ELEMENTS_BY_LEVEL[5])
def _():
    # Many ready groups in a row earn furballs; a fourth colour joins.
    b = Board().fill(8, full, checks("RYBG", 2))
    b.star_pairs([(7, 0), (7, 2), (7, 4)])
    return b, "stars"


@level(6, "Meadow Heart")
def _():
    # A heart of four colours holding four cats near its point.
    b = Board().fill(11, heart(11), chevrons("RYGB", 2))
    for r, c in [(5, 2), (5, 7), (7, 3), (7, 6)]:
        b.put(r, c, "C")
    return b, "cats"


# ------------------------------------------------------------------------------------------------
# Page 2, Crystal Cave: gems, stones, air.


@level(7, "Crystal Eyes", ELEMENTS_BY_LEVEL[7])
def _():
    b = Board().fill(8, full, rows_of("BGRY", 2))
    b.gem(4, 3, "R").gem(4, 7, "B")
    return b, "gems"


@level(8, "Stepping Stones", ELEMENTS_BY_LEVEL[8])
def _():
    # Stars lie under a chain of stones; pop the colours beside them to crack them.
    b = Board().fill(8, full, columns_of("RYBG", 2))
    for r, c in [(5, 1), (5, 8), (6, 3), (6, 7), (7, 4), (7, 5), (4, 5)]:
        b.put(r, c, "S")
    b.stars([(5, 1), (5, 8), (6, 3), (6, 7), (7, 4), (7, 5)])
    return b, "stars"


@level(9, "Bubbles of Air", ELEMENTS_BY_LEVEL[9])
def _():
    # An airy veil under the cave roof: shots fly through it to the cats behind.
    b = Board().fill(8, full, rows_of("RBYG", 2))
    for c in range(11):
        if c % 2 == 0:
            b.put(8, c, "A")
    for c in (1, 4, 5, 8):
        b.put(7, c, "A")
    for r, c in [(5, 2), (5, 7), (6, 5)]:
        b.put(r, c, "C")
    return b, "cats"


@level(10, "Gem Vault")
def _():
    b = Board().fill(9, full, chevrons("GRYB", 2))
    b.gem(3, 2, "Y").gem(3, 7, "B").gem(6, 5, "R")
    for r, c in [(6, 2), (6, 8), (7, 3), (7, 6), (8, 4), (8, 6)]:
        b.put(r, c, "S")
    return b, "gems"


@level(11, "Stone Cells")
def _():
    # Cats in cells of stone.
    b = Board().fill(10, full, checks("GYBR", 2))
    for r, c in [(6, 2), (6, 8), (8, 5)]:
        b.put(r, c, "C")
        for n in [(r, c - 1), (r, c + 1), (r - 1, c - 1 + (r & 1)), (r - 1, c + (r & 1))]:
            b.put(n[0], n[1], "S")
    return b, "cats"


@level(12, "The Deep Vault")
def _():
    # Four gems behind stones and air, five colours.
    b = Board().fill(11, full, rings("RYBGP", 2))
    b.gem(3, 2, "G").gem(3, 7, "P").gem(7, 3, "R").gem(7, 6, "B")
    for r, c in [(9, 1), (9, 4), (9, 5), (9, 8), (5, 4), (5, 5)]:
        b.put(r, c, "S")
    for c in (0, 3, 7, 10):
        b.put(10, c, "A")
    return b, "gems"


# ------------------------------------------------------------------------------------------------
# Page 3, Storm Peaks: lightning and black holes.


@level(13, "First Flash", ELEMENTS_BY_LEVEL[13])
def _():
    b = Board().fill(9, full, columns_of("YBRG", 1))
    for r, c in [(2, 5), (5, 2), (5, 7), (6, 5)]:
        b.put(r, c, "L")
    b.star_pairs([(8, 1), (8, 3), (8, 5)])
    return b, "stars"


@level(14, "Event Horizon", ELEMENTS_BY_LEVEL[14])
def _():
    # Black holes stand guard under two gems.
    b = Board().fill(8, full, rows_of("RGYB", 2))
    b.gem(3, 3, "Y").gem(3, 6, "G")
    b.put(6, 3, "H").put(6, 7, "H")
    return b, "gems"


@level(15, "Twin Peaks")
def _():
    b = Board().fill(11, vee(11), chevrons("BYRG", 2, up=True))
    for r, c in [(9, 1), (9, 8)]:
        b.put(r, c, "L")
    for r, c in [(8, 1), (8, 9), (10, 0), (10, 10)]:
        b.put(r, c, "C")
    return b, "cats"


@level(16, "Storm Pillars")
def _():
    b = Board().fill(10, pillars(3, 1.6, gap_rows=2), rows_of("BRYG", 2))
    # The lightning waits under the stars: it clears the way up, not the stars themselves.
    b.low_stars([1, 4.5, 5], skip=4)
    b.put(9, 0, "H").put(9, 9, "H").put(8, 5, "L")
    return b, "stars"


@level(17, "Thunder Gems")
def _():
    b = Board().fill(10, full, chevrons("GBRY", 2))
    b.gem(2, 5, "B").gem(5, 2, "R").gem(5, 7, "Y")
    for r, c in [(7, 1), (7, 8), (8, 5)]:
        b.put(r, c, "L")
    for r, c in [(9, 2), (9, 3), (9, 6), (9, 7)]:
        b.put(r, c, "S")
    return b, "gems"


@level(18, "Eye of the Storm")
def _():
    # A deep arch of five colours; cats in its shoulders behind black holes and lightning.
    b = Board().fill(12, arch(12, 5), rings("RYBGP", 1, centre_row=11))
    for r, c in [(8, 1), (8, 9), (10, 0), (10, 10), (6, 2), (6, 8)]:
        b.put(r, c, "C")
    b.put(9, 1, "H").put(9, 8, "H").put(9, 0, "L").put(9, 9, "L")
    return b, "cats"


# ------------------------------------------------------------------------------------------------
# Page 4, Cloud Kingdom: clouds hide colours.


@level(19, "Head in the Clouds", ELEMENTS_BY_LEVEL[19])
def _():
    b = Board().fill(8, full, checks("YBRG", 2))
    b.cloud_rows(4, 7, keep=lambda r, c: (r + c) % 2 == 0)
    b.star_pairs([(7, 1), (7, 3), (6, 4)])
    return b, "stars"


@level(20, "Cats on Clouds")
def _():
    b = Board().fill(10, taper(5.5, 3.5, 10), chevrons("BGYR", 2))
    b.cloud_rows(3, 9, keep=lambda r, c: c % 3 == 0)
    for r, c in [(7, 2), (7, 7), (8, 5)]:
        b.put(r, c, "C")
    return b, "cats"


@level(21, "Silver Lining")
def _():
    b = Board().fill(10, full, rows_of("RYBG", 2))
    b.cloud_rows(0, 9, keep=lambda r, c: r % 2 == 0 and c % 2 == 1)
    for c in (1, 4, 5, 8):
        b.put(9, c, "A")
    b.star_pairs([(8, 0), (8, 3), (7, 4)])
    return b, "stars"


@level(22, "Cloud Gems")
def _():
    b = Board().fill(10, full, columns_of("GRBY", 2))
    b.gem(3, 3, "B").gem(3, 6, "R").gem(7, 5, "G")
    b.cloud_rows(5, 9, keep=lambda r, c: (r + c) % 3 == 0)
    return b, "gems"


@level(23, "Thunderhead")
def _():
    b = Board().fill(11, diamond(11), rings("YGRB", 1, centre_row=5))
    b.cloud_rows(2, 10, keep=lambda r, c: (r * 3 + c) % 4 == 0)
    for r, c in [(8, 2), (8, 8), (10, 5)]:
        b.put(r, c, "L")
    b.star_pairs([(5, 1), (5, 3), (6, 4)])
    return b, "stars"


@level(24, "Above the Storm")
def _():
    # Five colours, half of them hidden; stars deep down and black holes at the rim.
    b = Board().fill(12, full, chevrons("RYBGP", 2))
    b.cloud_rows(2, 11, keep=lambda r, c: (r + c) % 2 == 1)
    b.put(11, 2, "H").put(11, 7, "H")
    b.star_pairs([(11, 0), (10, 2), (11, 4), (9, 4)])
    return b, "stars"


# ------------------------------------------------------------------------------------------------
# Page 5, Cat Village: cats in little houses, five colours.


def village(rows, palette, cats, stones=(), air=(), clouds=None):
    b = Board().fill(rows, pillars(4, 1.1, gap_rows=3), palette)
    for r, c in cats:
        b.put(r, c, "C")
    for r, c in stones:
        b.put_pair(r, c, "S")
    for r, c in air:
        b.put_pair(r, c, "A")
    if clouds:
        b.cloud_rows(*clouds)
    return b, "cats"


@level(25, "Village Green")
def _():
    return village(9, rows_of("RYBG", 2), [(8, 0), (8, 10), (8, 3), (8, 7)], stones=[(6, 1), (6, 3)])


@level(26, "Rooftops")
def _():
    b = Board().fill(10, taper(5.5, 2.5, 10), chevrons("GPYB", 2, up=True))
    for r, c in [(4, 0), (4, 1), (5, 0)]:
        b.put_pair(r, c, "S")
    b.low_stars([2.5, 4, 5], skip=2)
    return b, "stars"


@level(27, "Chimney Smoke")
def _():
    return village(10, columns_of("BRYP", 1), [(9, 0), (9, 9), (9, 3), (9, 6)], air=[(8, 1), (8, 2)])


@level(28, "Market Gems")
def _():
    b = Board().fill(10, full, checks("YBPR", 2))
    b.gem(4, 5, "P").gem(6, 2, "Y").gem(6, 8, "B")
    for r, c in [(9, 1), (9, 4)]:
        b.put_pair(r, c, "S")
    b.put(8, 5, "A")
    return b, "gems"


@level(29, "Foggy Lanes")
def _():
    return village(11, rows_of("PGRYB", 2), [(10, 0), (10, 10), (10, 3), (10, 7), (8, 2), (8, 8)],
                   stones=[(7, 0)], clouds=(4, 10))


@level(30, "Cat Festival")
def _():
    # Six cats among every old friend: stones, air, lightning, a black hole, clouds.
    b = Board().fill(12, heart(12), rings("RYBGP", 1, centre_row=4))
    for r, c in [(6, 2), (6, 8), (8, 3), (8, 7), (9, 4), (9, 5)]:
        b.put(r, c, "C")
    b.put_pair(7, 2, "S").put_pair(5, 0, "A").put(4, 5, "H").put(10, 5, "L")
    b.cloud_rows(2, 9, keep=lambda r, c: (r + c) % 3 == 0)
    return b, "cats"


# ------------------------------------------------------------------------------------------------
# Page 6, Gem Mines: gems in seams of stone.


def mine(rows, palette, gems, stones=(), holes=(), lightning=(), shape=full):
    b = Board().fill(rows, shape, palette)
    for r, c, colour in gems:
        b.gem(r, c, colour)
    for r, c in stones:
        b.put_pair(r, c, "S")
    for r, c in holes:
        b.put(r, c, "H")
    for r, c in lightning:
        b.put(r, c, "L")
    return b, "gems"


@level(31, "Mine Shaft")
def _():
    return mine(9, columns_of("RYGB", 2), [(4, 5, "G"), (6, 2, "R"), (6, 8, "Y")], stones=[(8, 0), (8, 4)])


@level(32, "Ore Seams")
def _():
    return mine(10, rows_of("BPYR", 1), [(2, 2, "P"), (2, 8, "R"), (6, 5, "B"), (8, 2, "Y"), (8, 8, "B")],
                stones=[(4, 0), (6, 3)])


@level(33, "Deep Lantern")
def _():
    return mine(11, chevrons("GYPB", 2), [(3, 3, "Y"), (3, 6, "P"), (6, 5, "G")], lightning=[(9, 2), (9, 7)],
                stones=[(10, 1), (10, 4)])


@level(34, "Shaft of Stars")
def _():
    b = Board().fill(11, full, halves(rows_of("RYB", 2), rows_of("BPG", 2)))
    for r in range(3, 11):
        b.put(r, 5 if r % 2 == 0 else 4, "S")
        if r % 2 == 1:
            b.put(r, 5, "S")
    b.star_pairs([(10, 1), (9, 2), (10, 3), (7, 1)])
    return b, "stars"


@level(35, "Sealed Chamber")
def _():
    return mine(11, rings("PBRYG", 2, centre_row=5), [(3, 2, "B"), (3, 7, "G"), (6, 5, "P"), (8, 2, "R"), (8, 8, "Y")],
                holes=[(10, 5)], stones=[(10, 0), (10, 3)])


@level(36, "Mother Lode")
def _():
    # Six gems, black holes at the seam's mouth.
    return mine(12, checks("RYBGP", 2),
                [(2, 2, "R"), (2, 8, "B"), (6, 5, "G"), (8, 2, "Y"), (8, 8, "P"), (10, 5, "R")],
                holes=[(11, 2), (11, 7)], stones=[(4, 0), (4, 2)])


# ------------------------------------------------------------------------------------------------
# Page 7, Starry Night: stars under shapes of the night sky.


@level(37, "Evening Star")
def _():
    b = Board().fill(10, diamond(10), rings("BPYG", 1, centre_row=5))
    b.star_pairs([(6, 2), (5, 2), (4, 1), (3, 3)])
    return b, "stars"


@level(38, "Crescent")
def _():
    b = Board().fill(11, without(full, lambda r, x: r >= 3 and r <= 9 and abs(x - 6.2) + abs(r - 6.5) * 0.8 < 2.4),
                     columns_of("YBPR", 2))
    b.stars([(10, 1), (10, 2), (9, 1), (8, 0), (10, 9), (10, 10)])
    return b, "stars"


@level(39, "Milky Way")
def _():
    b = Board().fill(11, full, chevrons("PBYGR", 2))
    b.cloud_rows(5, 10, keep=lambda r, c: (r + 2 * c) % 5 == 0)
    b.star_pairs([(10, 0), (10, 2), (10, 4), (9, 3)])
    return b, "stars"


@level(40, "Shooting Stars")
def _():
    b = Board().fill(11, vee(11), rows_of("GYRBP", 1))
    for r, c in [(5, 1), (8, 0)]:
        b.put_pair(r, c, "L")
    b.low_stars([1, 3.5, 5])
    return b, "stars"


@level(41, "Constellation")
def _():
    b = Board().fill(12, full, checks("BYRPG", 2))
    for r, c in [(4, 2), (7, 4), (10, 1)]:
        b.put_pair(r, c, "S")
    b.stars([(4, 2), (4, 8), (7, 4), (7, 5), (10, 1), (10, 9), (11, 5)])
    return b, "stars"


@level(42, "Midnight")
def _():
    # Six colours under a starless sky: clouds, black holes and air.
    b = Board().fill(12, full, rings("RYBGPO", 1, centre_row=0))
    b.cloud_rows(3, 11, keep=lambda r, c: (r + c) % 2 == 0)
    b.put(11, 3, "H").put(11, 6, "H")
    for c in (0, 9):
        b.put(11, c, "A")
    b.star_pairs([(11, 1), (10, 2), (11, 5), (9, 4), (8, 3)])
    return b, "stars"


# ------------------------------------------------------------------------------------------------
# Page 8, Thunder Sea: waves of colour, lightning and air.


@level(43, "High Tide")
def _():
    b = Board().fill(10, full, chevrons("BGYR", 1, up=True))
    for r, c in [(8, 2), (8, 8), (9, 4), (9, 5)]:
        b.put(r, c, "L")
    for c in range(0, 11, 2):
        b.put(10, c, "A")
    b.star_pairs([(5, 1), (5, 3), (4, 4)])
    return b, "stars"


@level(44, "Sea Cats")
def _():
    b = Board().fill(11, taper(5.5, 4.0, 11), chevrons("BPGY", 2))
    for r, c in [(10, 2), (10, 8), (9, 4), (9, 5), (7, 1), (7, 8)]:
        b.put(r, c, "C")
    b.put_pair(10, 4, "L").put_pair(8, 0, "A")
    return b, "cats"


@level(45, "Pearl Divers")
def _():
    return mine(11, chevrons("BYGPR", 2, up=True), [(4, 5, "B"), (6, 2, "G"), (6, 8, "P"), (8, 5, "Y")],
                lightning=[(9, 0), (9, 9)])


@level(46, "Rolling Waves")
def _():
    b = Board().fill(12, full, chevrons("RBYGP", 1))
    b.put_pair(9, 2, "L").put(10, 5, "L")
    for r, c in [(11, 1), (11, 4)]:
        b.put_pair(r, c, "A")
    b.star_pairs([(7, 0), (6, 2), (7, 3), (6, 5)])
    return b, "stars"


@level(47, "Storm Surge")
def _():
    b = Board().fill(12, vee(12), rows_of("YRPGB", 2))
    for r, c in [(11, 0), (11, 9), (9, 1), (9, 8), (6, 0), (6, 10)]:
        b.put(r, c, "C")
    b.put_pair(10, 0, "L").put_pair(8, 0, "A")
    b.cloud_rows(3, 11, keep=lambda r, c: c % 4 == 2)
    return b, "cats"


@level(48, "Maelstrom")
def _():
    # Rings of six colours swirling round black holes; lightning in the eye.
    b = Board().fill(13, full, rings("RYBGPO", 1, centre_row=7))
    b.gem(4, 2, "O").gem(4, 8, "P").gem(10, 5, "B")
    b.put(6, 5, "L").put(12, 2, "H").put(12, 8, "H")
    b.put_pair(11, 0, "A")
    return b, "gems"


# ------------------------------------------------------------------------------------------------
# Page 9, The Void: black holes and clouds in rings.


@level(49, "Dark Matter")
def _():
    b = Board().fill(11, full, rings("PBGY", 1, centre_row=5))
    b.put(4, 5, "H").put(8, 2, "H").put(8, 8, "H")
    b.star_pairs([(10, 1), (10, 3), (9, 4), (10, 5)])
    return b, "stars"


@level(50, "Lost Cats")
def _():
    b = Board().fill(11, arch(11, 4, 0.6), columns_of("GPBR", 1))
    for r, c in [(10, 0), (10, 10), (8, 1), (8, 9), (6, 2), (6, 8)]:
        b.put(r, c, "C")
    b.put(9, 0, "H").put(9, 9, "H")
    b.cloud_rows(1, 10, keep=lambda r, c: (r + c) % 3 == 1)
    return b, "cats"


@level(51, "Gravity Well")
def _():
    return mine(12, rings("YBPGR", 2, centre_row=6), [(3, 3, "P"), (3, 6, "G"), (6, 5, "Y"), (10, 2, "B"), (10, 8, "R")],
                holes=[(6, 1), (6, 9), (11, 4), (11, 5)])


@level(52, "Nebula")
def _():
    b = Board().fill(12, diamond(12), checks("RGBPY", 2))
    b.cloud_rows(1, 11, keep=lambda r, c: (r + c) % 2 == 0)
    b.low_stars([2, 3.5, 5], skip=3)
    b.put(6, 5, "H").put_pair(9, 3, "L")
    return b, "stars"


@level(53, "Event Horizon II")
def _():
    b = Board().fill(12, full, halves(chevrons("PBGR", 2), chevrons("YRGB", 2)))
    for c in (1, 4, 5, 8):
        b.put(11, c, "H")
    b.star_pairs([(10, 0), (10, 2), (10, 4), (9, 3), (11, 5)])
    return b, "stars"


@level(54, "Singularity")
def _():
    # Six colours, every cat behind a black hole, clouds over half the field.
    b = Board().fill(13, full, rings("RYBGPO", 1, centre_row=6))
    for r, c in [(11, 1), (11, 8), (12, 5), (8, 3), (8, 7)]:
        b.put(r, c, "C")
    for r, c in [(12, 1), (12, 9), (9, 4), (9, 5)]:
        b.put(r, c, "H")
    b.cloud_rows(2, 12, keep=lambda r, c: (r + c) % 2 == 1)
    return b, "cats"


# ------------------------------------------------------------------------------------------------
# Page 10, Castle of Storms: everything at once, six colours, deep fields.


@level(55, "Castle Gate")
def _():
    b = Board().fill(12, without(full, lambda r, x: r >= 6 and abs(x - 5) < 1.6), columns_of("RYBGP", 1))
    for r in range(6, 12):
        b.put(r, 2 if r % 2 == 0 else 2, "S")
        b.put(r, 8 if r % 2 == 0 else 7, "S")
    b.low_stars([0, 1.5, 3.5])
    b.put(4, 5, "H")
    return b, "stars"


@level(56, "Battlements")
def _():
    b = Board().fill(12, pillars(5, 0.9, gap_rows=4), rows_of("GBPYR", 2))
    for r, c in [(11, 0), (11, 9), (10, 5), (9, 3), (9, 6)]:
        b.put(r, c, "C")
    b.put_pair(6, 0, "A").put_pair(11, 4, "L")
    b.cloud_rows(4, 11, keep=lambda r, c: r % 3 == 0)
    return b, "cats"


@level(57, "Treasury")
def _():
    return mine(12, checks("OPBYR", 2), [(3, 2, "O"), (3, 7, "P"), (6, 5, "B"), (9, 2, "Y"), (9, 7, "R")],
                holes=[(11, 4), (11, 5)], stones=[(11, 0), (11, 2)], lightning=[(6, 1), (6, 9)])


@level(58, "Throne Room")
def _():
    b = Board().fill(13, full, halves(rings("RYBO", 1, centre_row=12), rings("GPBO", 1, centre_row=12)))
    b.cloud_rows(3, 12, keep=lambda r, c: (2 * r + c) % 3 == 0)
    b.put(12, 5, "H").put_pair(8, 0, "S").put_pair(10, 2, "S")
    b.star_pairs([(12, 0), (11, 1), (12, 3), (10, 4)])
    return b, "stars"


@level(59, "Tower Top")
def _():
    b = Board().fill(14, taper(5.5, 2.2, 14), chevrons("RYBGPO", 2))
    for r, c in [(13, 4), (13, 5), (11, 3), (11, 6), (9, 2), (9, 7)]:
        b.put(r, c, "C")
    b.put_pair(12, 3, "L").put(12, 5, "H").put_pair(10, 2, "S")
    b.cloud_rows(2, 13, keep=lambda r, c: (r + c) % 2 == 0)
    return b, "cats"


@level(60, "Storm King")
def _():
    # The last level: six colours, deep, every element on guard round five gems.
    b = Board().fill(14, full, rings("RYBGPO", 1, centre_row=7))
    b.gem(3, 2, "R").gem(3, 7, "B").gem(8, 5, "O").gem(11, 2, "G").gem(11, 7, "P")
    b.put(6, 5, "H").put(12, 5, "L").put_pair(13, 1, "S").put_pair(13, 3, "A")
    b.cloud_rows(4, 13, keep=lambda r, c: (r + c) % 3 == 0)
    return b, "gems"

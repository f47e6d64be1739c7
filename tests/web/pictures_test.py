"""The page's pictures are the desktop's, pixel for pixel: every lossless WebP the page packs decodes
(dwebp) to exactly the RGBA pixels of the desktop's PNG of the same name (read by Pillow), the
colour of transparent pixels included; the page lacks none of the desktop's PNGs and packs no PNG.

    pictures_test.py PAGE_RESOURCES DESKTOP_RESOURCES

Exits 77 (skipped) without a web build or without dwebp (tools/setup.sh installs both)."""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

SKIP = 77


def main(page_resources, desktop_resources):
    dwebp = shutil.which("dwebp")
    if not os.path.isdir(page_resources) or not dwebp:
        print(f"skipped: no web build's resources in {page_resources} or no dwebp")
        return SKIP
    page = files_by_picture(page_resources)
    desktop = files_by_picture(desktop_resources)
    faults = [f"{name}: the page packs a PNG (its pictures are WebP)" for name, kind in page.items() if kind == ".png"]
    faults += [f"{name}: the desktop has the PNG, the page no WebP" for name in desktop if page.get(name) != ".webp"]
    faults += [f"{name}: the page has a WebP, the desktop no PNG" for name, kind in page.items()
               if kind == ".webp" and desktop.get(name) != ".png"]
    compared = 0
    for name in sorted(n for n, kind in page.items() if kind == ".webp" and desktop.get(n) == ".png"):
        fault = difference(dwebp, os.path.join(page_resources, name + ".webp"),
                           os.path.join(desktop_resources, name + ".png"))
        compared += 1
        if fault:
            faults.append(f"{name}.webp: {fault}")
    # The comparison itself must see a single changed value, or its silence above means nothing.
    if compared:
        faults += self_check(dwebp, page_resources, desktop_resources, min(
            (n for n, kind in page.items() if kind == ".webp" and desktop.get(n) == ".png"),
            key=lambda n: os.path.getsize(os.path.join(desktop_resources, n + ".png"))))
    for fault in faults:
        print(fault)
    print(f"{compared} pictures compared, {len(faults)} faults")
    return 1 if faults or not compared else 0


def files_by_picture(folder):
    """Each picture file under folder, without its suffix, mapped to the suffix (.png or .webp)."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            stem, suffix = os.path.splitext(name)
            if suffix in (".png", ".webp"):
                found[os.path.relpath(os.path.join(root, stem), folder)] = suffix
    return found


def webp_pixels(dwebp, path):
    """(width, height, RGBA bytes) of a WebP file, decoded by dwebp into a PAM."""
    decoded = subprocess.run([dwebp, "-quiet", "-pam", path, "-o", "-"], capture_output=True, check=False)
    if decoded.returncode != 0:
        raise ValueError(f"dwebp cannot decode it: {decoded.stderr.decode(errors='replace').strip()}")
    header, _, pixels = decoded.stdout.partition(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in header.split(b"\n")[1:] if b" " in line)
    width, height = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"])
    if fields[b"DEPTH"] != b"4" or len(pixels) != width * height * 4:
        raise ValueError("dwebp wrote no RGBA picture")
    return width, height, pixels


def png_pixels(path):
    with Image.open(path) as picture:
        return picture.width, picture.height, picture.convert("RGBA").tobytes()


def difference(dwebp, webp_path, png_path, png=None):
    """What differs between the two pictures' pixels, or None."""
    try:
        width, height, pixels = webp_pixels(dwebp, webp_path)
    except ValueError as error:
        return str(error)
    png_width, png_height, expected = png or png_pixels(png_path)
    if (width, height) != (png_width, png_height):
        return f"{width}x{height}, the PNG {png_width}x{png_height}"
    if pixels == expected:
        return None
    at = next(i for i in range(len(pixels)) if pixels[i] != expected[i]) // 4
    changed = sum(pixels[i:i + 4] != expected[i:i + 4] for i in range(0, len(pixels), 4))
    return (f"{changed} pixels differ, the first at ({at % width}, {at // width}): "
            f"RGBA {tuple(pixels[at * 4:at * 4 + 4])}, the PNG {tuple(expected[at * 4:at * 4 + 4])}")


def self_check(dwebp, page_resources, desktop_resources, name):
    width, height, pixels = png_pixels(os.path.join(desktop_resources, name + ".png"))
    faults = []
    # one channel of one pixel: a visible one's colour, then a transparent one's (kept by cwebp -exact)
    for index in (len(pixels) // 2, next((i for i in range(3, len(pixels), 4) if pixels[i] == 0), None)):
        if index is None:
            continue
        changed = bytearray(pixels)
        changed[index - index % 4] ^= 1
        if not difference(dwebp, os.path.join(page_resources, name + ".webp"), None,
                          (width, height, bytes(changed))):
            faults.append(f"self-check: a changed pixel of {name} went unnoticed")
    with tempfile.NamedTemporaryFile(suffix=".webp") as damaged:
        with open(os.path.join(page_resources, name + ".webp"), "rb") as source:
            damaged.write(source.read()[:-8])
        damaged.flush()
        if not difference(dwebp, damaged.name, None, (width, height, pixels)):
            faults.append(f"self-check: a cut-short {name}.webp went unnoticed")
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))

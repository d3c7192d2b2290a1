"""Checks the installed icons against the XPM picture as Pillow reads it.

Usage: check_icons.py ICON_THEME_FOLDER XPM

Each icon must keep the pixel art sharp: only whole pixels of the picture, none blended. Sizes
that are whole multiples of 32 are the picture scaled by Pillow's nearest neighbour. 16 is the
picture halved, each pixel the most frequent colour of its 2 x 2 block; 22 and 24 show that
once, centred, and 48 three times.
"""

import io
import sys
from collections import Counter

from PIL import Image

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def read_xpm(path):
    # Pillow wants each of the picture's strings at the start of its line.
    text = b"\n".join(line.strip() for line in open(path, "rb").read().splitlines())
    return Image.open(io.BytesIO(text)).convert("RGBA")


def transparent_to_zero(image):
    """Every fully transparent pixel as (0, 0, 0, 0), whatever colour it carries."""
    data = [p if p[3] else (0, 0, 0, 0) for p in image.getdata()]
    out = Image.new("RGBA", image.size)
    out.putdata(data)
    return out


def centred(picture, size):
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    offset = (size - picture.width) // 2
    out.paste(picture, (offset, offset))
    return out


def check_halved(picture, half):
    faults = []
    for y in range(16):
        for x in range(16):
            block = Counter(picture.getpixel((2 * x + dx, 2 * y + dy))
                            for dy in (0, 1) for dx in (0, 1))
            pixel = half.getpixel((x, y))
            if block[pixel] != max(block.values()):
                faults.append(f"16 px at {x},{y} is {pixel}, not a most frequent of {dict(block)}")
    return faults


def main():
    folder, xpm = sys.argv[1], sys.argv[2]
    picture = transparent_to_zero(read_xpm(xpm))
    colours = set(picture.getdata())
    faults = []
    icons = {}
    for size in SIZES:
        path = f"{folder}/{size}x{size}/apps/tidyFetchDesk.png"
        try:
            icon = Image.open(path)
        except OSError as error:
            faults.append(f"{path}: {error}")
            continue
        if icon.size != (size, size):
            faults.append(f"{path} is {icon.size}, not {size} x {size}")
            continue
        icons[size] = transparent_to_zero(icon.convert("RGBA"))
        blended = set(icons[size].getdata()) - colours
        if blended:
            faults.append(f"{size} px has colours the picture has not: {sorted(blended)[:4]}")
    if 16 in icons:
        faults += check_halved(picture, icons[16])
        expected = {22: centred(icons[16], 22), 24: centred(icons[16], 24),
                    48: icons[16].resize((48, 48), Image.NEAREST)}
    else:
        expected = {}
    for size in (32, 64, 128, 256):
        expected[size] = picture.resize((size, size), Image.NEAREST)
    for size, wanted in expected.items():
        if size in icons and list(icons[size].getdata()) != list(wanted.getdata()):
            faults.append(f"{size} px is not the picture scaled as expected")
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Draws the time zone map pictures of the World Time tool.

Writes into the folder given as the only argument (default assets/maps):
  TimeZones.png       the visible map, 722 x 403, lettered military zone bands
  TimeZonesIndex.png  the index map, same geometry: every band or area in its
                      key colour, black borders and coastlines, no anti-aliasing
  WorldTimeMap.png    the small map of the World Time page
  PickMap.png         the small map of the World Clock dialog

Needs GMT with its coastline and country data (Debian: gmt, gmt-gshhg-low,
gmt-dcw) and Pillow (python3-pil); see README.md for the data and licences.
The build does not run this script: its output is committed.
"""
import math
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 722, 403
# 25 bands of 15 degrees across the width: half of M and half of Y at each edge.
LON_WEST, LON_EAST = -187.5, 187.5
# Miller cylindrical projection, with the horizontal scale fixed by the width.
LAT_NORTH, LAT_SOUTH = 86.2, -72.0

# Key colours of the index picture, by UTC offset in hours (east positive).
BAND_KEYS = {
    1: (0xFF, 0x00, 0xFF), 2: (0xFF, 0x20, 0x40), 3: (0x00, 0xC0, 0x40), 4: (0x80, 0xC0, 0x00),
    5: (0xFF, 0x20, 0x00), 6: (0xFF, 0xFF, 0x00), 7: (0x00, 0x80, 0xFF), 8: (0xA0, 0x00, 0x80),
    9: (0x00, 0xA0, 0x80), 10: (0xFF, 0x80, 0xFF), 11: (0xA0, 0xA0, 0xFF), 12: (0xC0, 0x80, 0x40),
    0: (0x80, 0x40, 0xFF), -1: (0x00, 0xFF, 0x80), -2: (0xFF, 0xA0, 0xFF), -3: (0x00, 0x20, 0xFF),
    -4: (0xFF, 0x60, 0x80), -5: (0x20, 0x60, 0x40), -6: (0xFF, 0x20, 0x80), -7: (0x60, 0xC0, 0x80),
    -8: (0x20, 0x40, 0x80), -9: (0xC0, 0x20, 0x40), -10: (0x00, 0xA0, 0x40), -11: (0x60, 0xC0, 0xFF),
    # Band Y: a colour of its own, unlike every other key and black.
    -12: (0x40, 0x20, 0x10),
}
IRAN_KEY = (0xFF, 0x80, 0x80)   # UTC+3:30
INDIA_KEY = (0xFF, 0x80, 0x40)  # UTC+5:30
# Areas with other fractional offsets: a colour outside the table, so they pick nothing.
OTHER_KEY = (0xC8, 0xC8, 0xC8)

LETTERS = {0: 'Z'}
for h, c in zip(range(1, 13), 'ABCDEFGHIKLM'):
    LETTERS[h] = c
for h, c in zip(range(1, 13), 'NOPQRSTUVWXY'):
    LETTERS[-h] = c

# Countries that keep one whole-hour offset across several bands: the band
# follows their borders, as on the usual time zone maps.
COUNTRY_BANDS = {
    'CN': 8, 'AR': -3, 'ES': 1, 'FR': 1, 'BE': 1, 'NL': 1, 'DE': 1, 'NO': 1, 'SE': 1,
    'PL': 1, 'IT': 1, 'SA': 3, 'TR': 3, 'KZ': 5, 'MN': 8, 'CL': -4, 'VE': -4, 'BO': -4,
    'GL': -2, 'IS': 0, 'PT': 0, 'GB': 0, 'IE': 0,
}
HALF_HOUR = {'IR': IRAN_KEY, 'IN': INDIA_KEY, 'LK': INDIA_KEY}
OTHER = ['AF', 'NP', 'MM', 'AU.NT', 'AU.SA']

SCALE = WIDTH / math.radians(LON_EAST - LON_WEST)  # pixels per radian


def miller(lat):
    lat = max(-89.0, min(89.0, lat))
    return 1.25 * math.log(math.tan(math.pi / 4 + 0.4 * math.radians(lat)))


Y_TOP = miller(LAT_NORTH)
Y_BOTTOM = miller(LAT_SOUTH)
PX_HEIGHT = (Y_TOP - Y_BOTTOM) * SCALE


def to_pixel(lon, lat):
    x = (lon - LON_WEST) / (LON_EAST - LON_WEST) * WIDTH
    y = (Y_TOP - miller(lat)) / (Y_TOP - Y_BOTTOM) * HEIGHT
    return x, y


def latitude_of_row(row):
    m = Y_TOP - (row + 0.5) / HEIGHT * (Y_TOP - Y_BOTTOM)
    return math.degrees((math.atan(math.exp(m / 1.25)) - math.pi / 4) / 0.4)


def longitude_of_column(col):
    return LON_WEST + (col + 0.5) / WIDTH * (LON_EAST - LON_WEST)


def band_of_longitude(lon):
    lon = (lon + 180.0) % 360.0 - 180.0
    if lon < -172.5:
        return -12
    if lon >= 172.5:
        return 12
    return int(math.floor((lon + 7.5) / 15.0))


def gmt(*args):
    return subprocess.run(['gmt', *args], check=True, capture_output=True).stdout


def segments(text):
    """Parses GMT multi-segment text into lists of (lon, lat)."""
    result, current = [], []
    for line in text.decode().splitlines():
        if line.startswith('>'):
            if current:
                result.append(current)
            current = []
        elif line.strip():
            lon, lat = map(float, line.split()[:2])
            current.append((lon, lat))
    if current:
        result.append(current)
    return result


def land_mask():
    """1 where the pixel centre lies on land (GSHHG, low resolution)."""
    step = 0.1
    gmt('grdlandmask', '-Rd', f'-I{step}', '-Dl', '-A500', '-N0/1/0/1/0', '-r', '-Gland.nc')
    raw = gmt('grd2xyz', 'land.nc', '-ZTLc')
    os.remove('land.nc')
    cols, rows = int(360 / step), int(180 / step)
    mask = Image.new('1', (WIDTH, HEIGHT), 0)
    px = mask.load()
    for y in range(HEIGHT):
        lat = latitude_of_row(y)
        r = min(rows - 1, int((90.0 - lat) / step))
        for x in range(WIDTH):
            lon = (longitude_of_column(x) + 180.0) % 360.0 - 180.0
            c = min(cols - 1, int((lon + 180.0) / step))
            px[x, y] = raw[r * cols + c]
    return mask


def shifted(points):
    """The polyline's pixel points, split where it wraps, at each repeat of the world."""
    for offset in (-360.0, 0.0, 360.0):
        run = []
        prev = None
        for lon, lat in points:
            if prev is not None and abs(lon - prev) > 180.0:
                if len(run) > 1:
                    yield run
                run = []
            run.append(to_pixel(lon + offset, lat))
            prev = lon
        if len(run) > 1:
            yield run


def country_mask(code):
    mask = Image.new('1', (WIDTH, HEIGHT), 0)
    draw = ImageDraw.Draw(mask)
    for poly in segments(gmt('coast', f'-E{code}', '-M', '-Dl')):
        for run in shifted(poly):
            if len(run) > 2:
                draw.polygon(run, fill=1, outline=1)
    return mask


def draw_coasts_and_borders(image):
    draw = ImageDraw.Draw(image)
    coast = segments(gmt('coast', '-Rd', '-Dl', '-A500/1/2', '-W', '-M'))
    borders = segments(gmt('coast', '-Rd', '-Dl', '-N1', '-M'))
    for line in coast + borders:
        for run in shifted(line):
            draw.line(run, fill=1, width=1)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'maps')
    os.makedirs(out, exist_ok=True)
    land = land_mask()
    landpx = land.load()

    # Region of every pixel: a band offset, or a key colour of an area.
    region = [[band_of_longitude(longitude_of_column(x)) for x in range(WIDTH)] for y in range(HEIGHT)]
    for code, band in COUNTRY_BANDS.items():
        m = country_mask(code).load()
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if m[x, y] and landpx[x, y]:
                    region[y][x] = band
    for code, key in list(HALF_HOUR.items()) + [(c, OTHER_KEY) for c in OTHER]:
        m = country_mask(code).load()
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if m[x, y] and landpx[x, y]:
                    region[y][x] = key

    index = Image.new('RGB', (WIDTH, HEIGHT))
    visible = Image.new('RGB', (WIDTH, HEIGHT))
    ipx, vpx = index.load(), visible.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            r = region[y][x]
            ipx[x, y] = BAND_KEYS[r] if isinstance(r, int) else r
            vpx[x, y] = visible_colour(r, landpx[x, y])

    # Black edges between regions and along coasts and borders, 1 pixel, both pictures alike.
    edges = Image.new('1', (WIDTH, HEIGHT), 0)
    epx = edges.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if x + 1 < WIDTH and region[y][x] != region[y][x + 1]:
                epx[x, y] = 1
            if y + 1 < HEIGHT and region[y][x] != region[y + 1][x] and (landpx[x, y] or landpx[x, y + 1]):
                epx[x, y] = 1
    draw_coasts_and_borders(edges)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if epx[x, y]:
                ipx[x, y] = (0, 0, 0)
                vpx[x, y] = (40, 40, 40) if landpx[x, y] else (70, 90, 120)

    draw_letters(visible)
    index.save(os.path.join(out, 'TimeZonesIndex.png'), optimize=True)
    visible.save(os.path.join(out, 'TimeZones.png'), optimize=True)
    visible.resize((240, 134), Image.LANCZOS).save(os.path.join(out, 'WorldTimeMap.png'), optimize=True)
    visible.resize((200, 112), Image.LANCZOS).save(os.path.join(out, 'PickMap.png'), optimize=True)


# Two alternating tints so neighbouring bands stand apart; land darker than
# sea; the fractional areas orange (with a row) or grey (without).
def visible_colour(r, on_land):
    if not on_land:
        return (150, 200, 235) if isinstance(r, tuple) or r % 2 == 0 else (190, 220, 245)
    if isinstance(r, tuple):
        return (200, 200, 200) if r == OTHER_KEY else (235, 170, 120)
    return (120, 180, 110) if r % 2 == 0 else (165, 205, 140)


def draw_letters(image):
    draw = ImageDraw.Draw(image)
    try:
        font = ImageFont.truetype('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', 11)
    except OSError:
        font = ImageFont.load_default()
    for band, letter in LETTERS.items():
        centres = [band * 15.0]
        if band == 12:
            centres = [176.25, -183.75]
        if band == -12:
            centres = [-176.25, 183.75]
        for lon in centres:
            x, _ = to_pixel(lon, 0)
            for y in (7, HEIGHT - 8):
                draw.text((x, y), letter, fill=(20, 20, 60), font=font, anchor='mm')


if __name__ == '__main__':
    main()

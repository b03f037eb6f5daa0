#!/usr/bin/python3
"""Draws the time zone map pictures of the World Time tool.

Writes into the folder given as the only argument (default assets/maps):
  TimeZones.png       the visible map, 722 x 403, lettered military zone bands
  TimeZonesIndex.png  the index map, same geometry: every band or area in its
                      key colour, black borders and coastlines, no anti-aliasing
  WorldTimeMap.png    the small map of the World Time page
  PickMap.png         the small map of the World Clock dialog

Both big pictures come from one grid of regions: the sea in straight 15-degree
bands, land in the band of its tz zone's standard offset, by country or state
as zone_areas.txt and the tz database's zone.tab say (README.md tells how).

Needs GMT with its coastline and country data (Debian: gmt, gmt-gshhg-low,
gmt-dcw), Pillow (python3-pil) and the tz database (tzdata); see README.md for
the data and licences.
The build does not run this script: its output is committed.
"""
import colorsys
import math
import os
import re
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


# Lakes at least this large (km2) are water with shores; smaller ones, reservoirs and
# the rivers GSHHG holds as lakes count as land, so towns on their banks do not sit
# on an outline.
LAKE_AREA = 20000


def surface():
    """Per pixel, row by row: 0 sea, 1 land, 2 lake, at the pixel's centre (GSHHG, low resolution)."""
    step = 0.1
    cols, rows = int(360 / step), int(180 / step)

    def grid(*args):
        gmt('grdlandmask', '-Rd', f'-I{step}', '-Dl', *args, '-r', '-Gland.nc')
        raw = gmt('grd2xyz', 'land.nc', '-ZTLc')
        os.remove('land.nc')
        return raw

    land = grid('-A500', '-N0/1/1/1/1')
    lakes = grid(f'-A{LAKE_AREA}', '-N0/0/1/0/0')
    result = bytearray(WIDTH * HEIGHT)
    for y in range(HEIGHT):
        r = min(rows - 1, int((90.0 - latitude_of_row(y)) / step))
        for x in range(WIDTH):
            lon = (longitude_of_column(x) + 180.0) % 360.0 - 180.0
            k = r * cols + min(cols - 1, int((lon + 180.0) / step))
            result[y * WIDTH + x] = 2 if land[k] and lakes[k] else land[k]
    return result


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


def polygon_copies(points):
    """A closed outline's pixel points at each repeat of the world, its longitudes made continuous."""
    unwrapped, prev = [], None
    for lon, lat in points:
        if prev is not None:
            lon += 360.0 * round((prev - lon) / 360.0)
        unwrapped.append((lon, lat))
        prev = lon
    for offset in (-360.0, 0.0, 360.0):
        yield [to_pixel(lon + offset, lat) for lon, lat in unwrapped]


# --- The tz database: zones' places and standard offsets ---------------------

TZDIR = os.environ.get('TZDIR', '/usr/share/zoneinfo')


def tab_angle(text, degree_digits):
    sign = -1.0 if text[0] == '-' else 1.0
    digits = text[1:]
    value = int(digits[:degree_digits]) + int(digits[degree_digits:degree_digits + 2]) / 60.0
    if len(digits) > degree_digits + 2:
        value += int(digits[degree_digits + 2:]) / 3600.0
    return sign * value


def zone_places():
    """zone.tab: the zones of each country code, and each zone's place (lon, lat)."""
    by_country, places = {}, {}
    with open(os.path.join(TZDIR, 'zone.tab'), encoding='utf-8') as tab:
        for line in tab:
            if line.startswith('#') or not line.strip():
                continue
            code, coordinates, zone = line.rstrip('\n').split('\t')[:3]
            split = max(coordinates.rfind('+'), coordinates.rfind('-'))
            lat, lon = coordinates[:split], coordinates[split:]
            places[zone] = (tab_angle(lon, 3), tab_angle(lat, 2))
            by_country.setdefault(code, []).append(zone)
    return by_country, places


POSIX_TZ = re.compile(r'(?:<[^>]*>|[A-Za-z]+)([+-]?[\d:]+)((?:<[^>]*>|[A-Za-z]+)([+-]?[\d:]+)?)?')


def posix_seconds(text):
    sign = -1 if text.startswith('-') else 1
    parts = [int(p) for p in text.lstrip('+-').split(':')] + [0, 0]
    return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2])


def standard_minutes(zone):
    """The zone's standard offset east of UTC in minutes, from the rule at the end of
    its TZif file. A daylight time behind standard time (Europe/Dublin's winter)
    counts as the standard time, as the program reads it."""
    with open(os.path.join(TZDIR, zone), 'rb') as f:
        rule = f.read().rstrip(b'\n').rsplit(b'\n', 1)[1].decode()
    m = POSIX_TZ.match(rule)
    if not m:
        raise SystemExit(f'{zone}: cannot read its rule "{rule}"')
    standard = -posix_seconds(m.group(1))
    if not m.group(2):
        return standard // 60
    daylight = -posix_seconds(m.group(3)) if m.group(3) else standard + 3600
    return min(standard, daylight) // 60


def region_of_minutes(minutes):
    """A whole-hour band, one of the two key-coloured areas, or OTHER_KEY (picks nothing)."""
    if minutes % 60 == 0 and -720 <= minutes <= 720:
        return minutes // 60
    return {210: IRAN_KEY, 330: INDIA_KEY}.get(minutes, OTHER_KEY)


# --- Which zone each DCW area follows --------------------------------------------

def read_areas(path, places):
    """zone_areas.txt: area code -> [(zone or None, (lon, lat) or None)]."""
    areas = {}
    with open(path, encoding='utf-8') as table:
        for line in table:
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            zone = None if words[0] == '-' else words[0]
            if zone and not os.path.isfile(os.path.join(TZDIR, zone)):
                raise SystemExit(f'{path}: no zone {zone}')
            for word in words[1:]:
                code, _, at = word.partition('@')
                place = tuple(float(v) for v in at.split(',')) if at else None
                areas.setdefault(code, []).append((zone, place))
    resolved = {}
    for code, entries in areas.items():
        if len(entries) == 1 and entries[0][1] is None:
            resolved[code] = entries[0][0]
            continue
        seeds = []
        for zone, place in entries:
            place = place or places.get(zone)
            if zone is None or place is None:
                raise SystemExit(f'{path}: {code} is split, but {zone} has no place')
            seeds.append((unit_vector(*place), zone))
        resolved[code] = seeds
    return resolved


def unit_vector(lon, lat):
    lon, lat = math.radians(lon), math.radians(lat)
    return (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))


def dcw_names(flag):
    """GMT's DCW list: code -> name (+l countries, +L states)."""
    result = subprocess.run(['gmt', 'coast', f'-E{flag}'], check=True, capture_output=True, text=True)
    return dict(line.split('\t', 1) for line in (result.stdout + result.stderr).splitlines() if '\t' in line)


def outlines(codes, header_to_code):
    """The outer polygons of the DCW areas `codes`: code -> [[(lon, lat)]]."""
    result = {}
    codes = sorted(codes)
    for i in range(0, len(codes), 30):  # GMT takes a short list per call
        text = gmt('coast', '-E' + ','.join(codes[i:i + 30]), '-M')
        current = None
        for line in text.decode().splitlines():
            if line.startswith('>'):
                name = re.sub(r' Segment \d+$', '', line[1:].strip())
                # Holes (-Ph) are left out: enclaves are painted after the areas around them.
                current = None if name.startswith('-Ph ') else []
                if current is not None:
                    result.setdefault(header_to_code[name], []).append(current)
            elif current is not None and line.strip():
                lon, lat = map(float, line.split()[:2])
                current.append((lon, lat))
    return result


def polygon_area(points):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))) / 2


def area_labels(codes, outline):
    """Per pixel the index of the area that covers it, 0 where none; larger areas first, so
    enclaves and states end on top."""
    labels = Image.new('I', (WIDTH, HEIGHT), 0)
    draw = ImageDraw.Draw(labels)
    countries = sorted((c for c in codes if '.' not in c), key=lambda c: -sum(polygon_area(p) for p in outline[c]))
    states = sorted((c for c in codes if '.' in c), key=lambda c: -sum(polygon_area(p) for p in outline[c]))
    for code in countries + states:
        for poly in outline[code]:
            for run in polygon_copies(poly):
                if len(run) > 2:
                    draw.polygon(run, fill=codes.index(code) + 1)
    return labels


def assignments():
    """Every DCW area with a zone, or its split by places; None for straight bands."""
    by_country, places = zone_places()
    table = read_areas(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'zone_areas.txt'), places)
    countries = dcw_names('+l')
    states = dcw_names('+L')
    for code in countries:
        if code in table:
            continue
        zones = by_country.get(code)
        if not zones:
            raise SystemExit(f'{code} ({countries[code]}) has no zone in zone.tab: name it in zone_areas.txt')
        if len({standard_minutes(z) for z in zones}) > 1:
            raise SystemExit(f'{code}: its zones {zones} differ: name it in zone_areas.txt')
        table[code] = zones[0]
    unknown = [c for c in table if c not in countries and c not in states]
    if unknown:
        raise SystemExit(f'zone_areas.txt names areas DCW does not hold: {unknown}')
    header_to_code = {name: code for code, name in countries.items()}
    for code in table:
        if '.' in code:
            header_to_code[f'{states[code]} ({countries[code.split(".")[0]]})'] = code
    return table, header_to_code


def regions(ground):
    """The region of every pixel, row by row: a band (offset in hours) or an area's key."""
    table, header_to_code = assignments()
    codes = sorted(table)
    outline = outlines(codes, header_to_code)
    missing = [c for c in codes if c not in outline]
    if missing:
        raise SystemExit(f'GMT gave no outline for {missing}')
    labels = area_labels(codes, outline).load()
    fixed = {c: (None if table[c] is None else region_of_minutes(standard_minutes(table[c])))
             for c in codes if not isinstance(table[c], list)}
    seed_regions = {c: [(v, region_of_minutes(standard_minutes(z))) for v, z in table[c]]
                    for c in codes if isinstance(table[c], list)}

    result = [band_of_longitude(longitude_of_column(i % WIDTH)) for i in range(WIDTH * HEIGHT)]
    owner = [0] * (WIDTH * HEIGHT)
    for y in range(HEIGHT):
        lat = latitude_of_row(y)
        for x in range(WIDTH):
            i = y * WIDTH + x
            label = labels[x, y]
            if not ground[i] or not label:
                continue
            owner[i] = label
            code = codes[label - 1]
            if code in fixed:
                if fixed[code] is not None:
                    result[i] = fixed[code]
                continue
            here = unit_vector(longitude_of_column(x), lat)
            result[i] = max(seed_regions[code], key=lambda s: sum(a * b for a, b in zip(here, s[0])))[1]
    # Land the country outlines miss by a pixel or two (the data sets' coasts differ)
    # takes the region of the nearest land that has one, so coasts do not fleck.
    frontier = [i for i in range(WIDTH * HEIGHT) if owner[i]]
    for _ in range(3):
        grown = []
        for i in frontier:
            x, y = i % WIDTH, i // WIDTH
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                j = ny * WIDTH + nx
                if 0 <= nx < WIDTH and 0 <= ny < HEIGHT and ground[j] and not owner[j]:
                    owner[j] = owner[i]
                    result[j] = result[i]
                    grown.append(j)
        frontier = grown
    return result


def draw_coasts_and_borders(image, scale=1):
    """Draws at `scale` times the size: a 2x picture gets lines as thin as the 1x one's."""
    draw = ImageDraw.Draw(image)
    coast = segments(gmt('coast', '-Rd', '-Dl', '-A500/1/1', '-W', '-M'))
    coast += segments(gmt('coast', '-Rd', '-Dl', f'-A{LAKE_AREA}/2/2', '-W', '-M'))
    borders = segments(gmt('coast', '-Rd', '-Dl', '-N1', '-M'))
    for line in coast + borders:
        for run in shifted(line):
            # A 1x pixel's centre is at +0.5: the same point at 2x is (x + 0.5) * 2 - 0.5.
            points = [((x + 0.5) * scale - 0.5, (y + 0.5) * scale - 0.5) for x, y in run]
            draw.line(points, fill=1, width=scale)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'maps')
    os.makedirs(out, exist_ok=True)
    ground = surface()
    region = regions(ground)

    index = Image.new('RGB', (WIDTH, HEIGHT))
    visible = Image.new('RGB', (WIDTH, HEIGHT))
    ipx, vpx = index.load(), visible.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            r = region[y * WIDTH + x]
            ipx[x, y] = BAND_KEYS[r] if isinstance(r, int) else r
            vpx[x, y] = visible_colour(r, ground[y * WIDTH + x] == 1)

    # Black edges between regions and along coasts and borders, 1 pixel, both pictures alike.
    edges = Image.new('1', (WIDTH, HEIGHT), 0)
    epx = edges.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = y * WIDTH + x
            if x + 1 < WIDTH and region[i] != region[i + 1]:
                epx[x, y] = 1
            if y + 1 < HEIGHT and region[i] != region[i + WIDTH] and (ground[i] or ground[i + WIDTH]):
                epx[x, y] = 1
    draw_coasts_and_borders(edges)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if epx[x, y]:
                ipx[x, y] = (0, 0, 0)
                vpx[x, y] = (40, 40, 40) if ground[y * WIDTH + x] else (70, 90, 120)

    draw_letters(visible)
    index.save(os.path.join(out, 'TimeZonesIndex.png'), optimize=True)
    visible.save(os.path.join(out, 'TimeZones.png'), optimize=True)
    visible.resize((240, 134), Image.LANCZOS).save(os.path.join(out, 'WorldTimeMap.png'), optimize=True)
    visible.resize((200, 112), Image.LANCZOS).save(os.path.join(out, 'PickMap.png'), optimize=True)

    # The same map at twice the size for screens scaled to 200 %: the regions of
    # the 1x grid (so a click picks what the 1x index says), coasts, borders and
    # letters drawn afresh at the double size instead of enlarged.
    double = visible_at_double_size(region, ground)
    double.save(os.path.join(out, 'TimeZones@2x.png'), optimize=True)
    double.resize((480, 268), Image.LANCZOS).save(os.path.join(out, 'WorldTimeMap@2x.png'), optimize=True)
    double.resize((400, 224), Image.LANCZOS).save(os.path.join(out, 'PickMap@2x.png'), optimize=True)


def visible_at_double_size(region, ground):
    w2, h2 = WIDTH * 2, HEIGHT * 2
    image = Image.new('RGB', (w2, h2))
    px = image.load()
    edges = Image.new('1', (w2, h2), 0)
    epx = edges.load()
    for y in range(h2):
        for x in range(w2):
            i = (y // 2) * WIDTH + x // 2
            px[x, y] = visible_colour(region[i], ground[i] == 1)
    # Region borders where the 1x picture has them: the regions are the 1x grid's.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = y * WIDTH + x
            if (x + 1 < WIDTH and region[i] != region[i + 1]) or (
                    y + 1 < HEIGHT and region[i] != region[i + WIDTH] and (ground[i] or ground[i + WIDTH])):
                for dx in (0, 1):
                    for dy in (0, 1):
                        epx[2 * x + dx, 2 * y + dy] = 1
    draw_coasts_and_borders(edges, 2)
    for y in range(h2):
        for x in range(w2):
            if epx[x, y]:
                px[x, y] = (40, 40, 40) if ground[(y // 2) * WIDTH + x // 2] else (70, 90, 120)
    draw_letters(image, 2)
    return image


# Visible tints: one hue per region, neighbouring offsets seven steps of 25 apart on
# the colour wheel so they stand apart; land stronger than water; the areas that
# pick nothing grey. Every region has its own two tints, so the visible picture
# shows exactly the index picture's regions.
def visible_colour(region, on_land):
    if region == OTHER_KEY:
        return (200, 200, 200) if on_land else (226, 226, 226)
    step = {IRAN_KEY: 3.5, INDIA_KEY: 5.5}.get(region, region)
    hue = ((step * 7) % 25) / 25.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.42, 0.86) if on_land else colorsys.hsv_to_rgb(hue, 0.14, 0.98)
    return (round(r * 255), round(g * 255), round(b * 255))


def draw_letters(image, scale=1):
    draw = ImageDraw.Draw(image)
    try:
        font = ImageFont.truetype('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', 11 * scale)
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
                draw.text(((x + 0.5) * scale - 0.5, (y + 0.5) * scale - 0.5), letter,
                          fill=(20, 20, 60), font=font, anchor='mm')


if __name__ == '__main__':
    main()

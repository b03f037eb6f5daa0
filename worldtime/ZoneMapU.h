#pragma once

#include <QPointF>

#include <cstdint>

#include <optional>

/// The regions of the time zone map's index picture: each band and area has a
/// key colour and a value, the negated UTC offset in hours (the sign of a
/// zone's Bias / 60).
struct TMapRegion {
    char Letter; ///< the band's letter; '\0' for an area
    double Value;
    std::uint32_t Key;
};

/// The 27 regions in the order they are searched.
const TMapRegion *MapRegions(int &count);

/// The value of the first region whose key colour is `colour` (0xRRGGBB; alpha ignored).
std::optional<double> RegionValueOfColour(std::uint32_t colour);

/// The longitude (x) and latitude (y) in degrees of a point of a map picture
/// `width` x `height` pixels: Miller cylindrical from 187.5 W to 187.5 E and
/// from 86.2 N to 72 S, as scripts/maps/make_maps.py draws the maps.
QPointF MapLonLat(QPointF pixel, double width, double height);

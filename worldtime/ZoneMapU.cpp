/*
 * Turns what is under a point of the map into numbers: a pixel's colour into a zone offset by a
 * linear search of a fixed table, and a pixel's position into degrees by undoing the map
 * projection. The functions keep no state and can be called in any order.
 */
#include "worldtime/ZoneMapU.h"

#include <cmath>

namespace {

// Band Y's key is the picture's own choice; the others are fixed.
constexpr TMapRegion Regions[] = {
    {'A', -1.0, 0xFF00FF}, {'B', -2.0, 0xFF2040},  {'C', -3.0, 0x00C040},  {'D', -4.0, 0x80C000},
    {'E', -5.0, 0xFF2000}, {'F', -6.0, 0xFFFF00},  {'G', -7.0, 0x0080FF},  {'H', -8.0, 0xA00080},
    {'I', -9.0, 0x00A080}, {'K', -10.0, 0xFF80FF}, {'L', -11.0, 0xA0A0FF}, {'M', -12.0, 0xC08040},
    {'Z', 0.0, 0x8040FF},  {'N', 1.0, 0x00FF80},   {'O', 2.0, 0xFFA0FF},   {'P', 3.0, 0x0020FF},
    {'Q', 4.0, 0xFF6080},  {'R', 5.0, 0x206040},   {'S', 6.0, 0xFF2080},   {'T', 7.0, 0x60C080},
    {'U', 8.0, 0x204080},  {'V', 9.0, 0xC02040},   {'W', 10.0, 0x00A040},  {'X', 11.0, 0x60C0FF},
    {'Y', 12.0, 0x402010}, {'\0', -3.5, 0xFF8080}, {'\0', -5.5, 0xFF8040},
};

} // namespace

const TMapRegion *MapRegions(int &count)
{
    count = static_cast<int>(sizeof(Regions) / sizeof(Regions[0]));
    return Regions;
}

std::optional<double> RegionValueOfColour(std::uint32_t colour)
{
    // A pixel read as 0xFFFF00FF becomes 0xFF00FF and so finds band A, -1.0; with the alpha left
    // in, no key would match.
    const std::uint32_t rgb = colour & 0xFFFFFFu;
    for (const TMapRegion &r : Regions)
        if (r.Key == rgb)
            return r.Value;
    return std::nullopt;
}

QPointF MapLonLat(QPointF pixel, double width, double height)
{
    const auto miller = [](double lat) {
        return 1.25 * std::log(std::tan(M_PI / 4 + 0.4 * lat * M_PI / 180.0));
    };
    const double top = miller(86.2);
    const double bottom = miller(-72.0);
    // The left edge gives -187.5 and the middle 0; results beyond 180 either way are not wrapped.
    const double lon = pixel.x() / width * 375.0 - 187.5;
    const double m = top - pixel.y() / height * (top - bottom);
    // The inverse of `miller`: y = 0 gives back 86.2, y = height gives -72.
    const double lat = (std::atan(std::exp(m / 1.25)) - M_PI / 4) / 0.4 * 180.0 / M_PI;
    return {lon, lat};
}

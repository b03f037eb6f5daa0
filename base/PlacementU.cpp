/*
 * Works out window positions from rectangles alone, keeping no state of its own. Clamping and
 * centring correct the right and bottom edges before the left and top, so the later rule wins when
 * both cannot hold. Snapping runs one axis routine against each of the four edges, with the pull
 * carried between calls in the caller's offsets.
 */
#include "base/PlacementU.h"

#include <cstdlib>

// QRect's right() and bottom() are the last pixel inside; the rules here use
// the edge after it, as window rectangles are usually given.
namespace {
int RightEdge(const QRect &r)
{
    return r.x() + r.width();
}
int BottomEdge(const QRect &r)
{
    return r.y() + r.height();
}
} // namespace

QRect ClampRectToWorkArea(const QRect &window, const QRect &workArea)
{
    const int w = window.width();
    const int h = window.height();
    int left = window.x();
    int top = window.y();
    if (left + w > RightEdge(workArea))
        left = RightEdge(workArea) - w;
    if (top + h > BottomEdge(workArea))
        top = BottomEdge(workArea) - h;
    if (left < workArea.x())
        left = workArea.x();
    if (top < workArea.y())
        top = workArea.y();
    return {left, top, w, h};
}

QPoint CenterOverRect(const QRect &mainWindow, const QSize &dialogSize, const QRect &workArea)
{
    // A dialog wider than the main window gives a negative half: 300 over 200 at x 100 starts at
    // 50.
    int x = mainWindow.x() + (mainWindow.width() - dialogSize.width()) / 2;
    int y = mainWindow.y() + (mainWindow.height() - dialogSize.height()) / 2;
    if (x + dialogSize.width() > RightEdge(workArea))
        x = RightEdge(workArea) - dialogSize.width();
    if (y + dialogSize.height() > BottomEdge(workArea))
        y = BottomEdge(workArea) - dialogSize.height();
    // The limit is the screen origin, not the work area's corner.
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    return {x, y};
}

void SnapAxis(int edge, int &pos, int &offset, int threshold)
{
    if (std::abs(edge - pos) >= threshold)
        return;
    if (std::abs(offset) > threshold) {
        // Pulled far enough: the window jumps to where the pointer wants it.
        pos += offset;
        offset = 0;
    } else if (pos != edge) {
        // The swallowed movement adds up over calls. With edge 0 and threshold 10, positions 4 and
        // 7 leave offset 11; a next position of 2 then jumps to 13.
        offset += pos - edge;
        pos = edge;
    }
}

QRect SnapRect(const QRect &proposed, const QRect &workArea, int threshold, TSnapOffsets &offsets)
{
    const int w = proposed.width();
    const int h = proposed.height();
    int left = proposed.x();
    int top = proposed.y();
    SnapAxis(workArea.x(), left, offsets.X, threshold);
    SnapAxis(workArea.y(), top, offsets.Y, threshold);
    // The far edges are given as the left or top that touches them: right edge 1920 and width 800
    // snap at 1120.
    SnapAxis(RightEdge(workArea) - w, left, offsets.X, threshold);
    SnapAxis(BottomEdge(workArea) - h, top, offsets.Y, threshold);
    return {left, top, w, h};
}

THitZone ResizeHitTest(int x, int y, int width, int height)
{
    if (x < 5 && y < 5)
        return THitZone::TopLeft;
    if (x > width - 5 && y < 5)
        return THitZone::TopRight;
    // This corner reaches further in than the others, and corners are tested before sides: in a
    // 100 x 100 window, (85, 90) is BottomRight.
    if (x > width - 20 && y > height - 20)
        return THitZone::BottomRight;
    if (x < 5 && y > height - 5)
        return THitZone::BottomLeft;
    if (x < 5)
        return THitZone::Left;
    if (y < 5)
        return THitZone::Top;
    if (x > width - 5)
        return THitZone::Right;
    if (y > height - 5)
        return THitZone::Bottom;
    return THitZone::None;
}

#pragma once

#include <QPoint>
#include <QRect>

/// The rules that keep windows on the screen, as plain rectangle arithmetic.
/// Rectangles are the windows' outer frames in screen pixels.

/// Moves `window` into `workArea` without changing its size. The left and top
/// rules come last, so a window larger than the work area ends flush with its
/// left or top edge.
QRect ClampRectToWorkArea(const QRect &window, const QRect &workArea);

/// The top-left corner that places a `dialogSize` window over the centre of
/// `mainWindow`, kept inside the work area's right and bottom edges and never
/// above or left of the screen origin.
QPoint CenterOverRect(const QRect &mainWindow, const QSize &dialogSize, const QRect &workArea);

/// How far the pointer has pulled a window away from the edge it sticks to.
struct TSnapOffsets {
    int X = 0;
    int Y = 0;
};

/// One axis of snapping: `pos` and `offset` change in place.
void SnapAxis(int edge, int &pos, int &offset, int threshold);

/// Snaps a proposed window rectangle to the work area's edges; returns the
/// rectangle to use instead. `offsets` carries the pull of the current drag.
QRect SnapRect(const QRect &proposed, const QRect &workArea, int threshold, TSnapOffsets &offsets);

/// Where a pointer at client position (`x`, `y`) grabs a resizable frameless
/// window `width` x `height` pixels big.
enum class THitZone { None, TopLeft, TopRight, BottomRight, BottomLeft, Left, Top, Right, Bottom };
THitZone ResizeHitTest(int x, int y, int width, int height);

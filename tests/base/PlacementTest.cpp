#include "base/PlacementU.h"

#include <gtest/gtest.h>

namespace {

const QRect Work(0, 0, 1000, 700); // right edge 1000, bottom edge 700

struct TSnapStep {
    int Proposed;
    int Expected;
    int OffsetAfter;
};

// A window 200 wide dragged along the x axis; the rows form one drag.
TEST(SnapTest, OneDragAlongTheLeftEdge)
{
    const TSnapStep steps[] = {
        {20, 0, 20},     // within 30 of the left edge: sticks, the pull is recorded
        {25, 0, 45},     // still stuck, the pull grows
        {10, 55, 0},     // pulled more than 30: the window jumps to the pointer
        {40, 40, 0},     // not near any edge
        {0, 0, 0},       // exactly on the edge: nothing changes
        {790, 800, -10}, // near the right edge (1000 - 200)
    };
    TSnapOffsets offsets;
    for (const TSnapStep &s : steps) {
        const QRect r = SnapRect(QRect(s.Proposed, 300, 200, 100), Work, 30, offsets);
        EXPECT_EQ(r.x(), s.Expected) << "proposed " << s.Proposed;
        EXPECT_EQ(offsets.X, s.OffsetAfter) << "proposed " << s.Proposed;
        EXPECT_EQ(r.size(), QSize(200, 100));
    }
}

TEST(SnapTest, AxesSnapIndependently)
{
    TSnapOffsets offsets;
    const QRect r = SnapRect(QRect(12, 7, 200, 100), Work, 30, offsets);
    EXPECT_EQ(r.topLeft(), QPoint(0, 0));
    EXPECT_EQ(offsets.X, 12);
    EXPECT_EQ(offsets.Y, 7);
    const QRect bottom = SnapRect(QRect(400, 590, 200, 100), Work, 30, offsets);
    EXPECT_EQ(bottom.y(), 600); // 700 - 100
    EXPECT_EQ(offsets.Y, 7 - 10);
    EXPECT_EQ(offsets.X, 12); // untouched: x was not near an edge
}

TEST(SnapTest, WorkAreaWithPanels)
{
    const QRect work(0, 32, 1280, 960); // a top panel of 32 pixels
    TSnapOffsets offsets;
    const QRect r = SnapRect(QRect(1075, 50, 200, 100), work, 30, offsets);
    EXPECT_EQ(r.topLeft(), QPoint(1080, 32));
}

TEST(ClampTest, Rules)
{
    struct TRow {
        QRect In;
        QPoint Out;
    } rows[] = {
        {{100, 100, 300, 200}, {100, 100}},  // inside: unchanged
        {{1500, 900, 300, 200}, {700, 500}}, // on a vanished second monitor
        {{-400, -50, 300, 200}, {0, 0}},     // off the top left
        {{50, 10, 1200, 200}, {0, 10}},      // wider than the work area: flush left
        {{50, 10, 300, 900}, {50, 0}},       // taller: flush top
    };
    for (const TRow &row : rows) {
        const QRect out = ClampRectToWorkArea(row.In, Work);
        EXPECT_EQ(out.topLeft(), row.Out) << row.In.x() << "," << row.In.y();
        EXPECT_EQ(out.size(), row.In.size());
    }
}

TEST(CenterTest, Rules)
{
    // Over the centre of the main window; divisions truncate.
    EXPECT_EQ(CenterOverRect(QRect(100, 100, 601, 401), QSize(200, 100), Work), QPoint(300, 250));
    // Pushed in from the right and bottom of the work area.
    EXPECT_EQ(CenterOverRect(QRect(800, 600, 400, 300), QSize(300, 200), Work), QPoint(700, 500));
    // A dialog larger than the main window at the screen's corner: edges at 0.
    EXPECT_EQ(CenterOverRect(QRect(0, 0, 300, 200), QSize(500, 400), Work), QPoint(0, 0));
    // The limit is the screen origin, not the work area's corner.
    EXPECT_EQ(CenterOverRect(QRect(0, 0, 300, 200), QSize(400, 300), QRect(0, 40, 1000, 660)),
              QPoint(0, 0));
}

TEST(HitTestTest, Zones)
{
    struct TRow {
        int X, Y;
        THitZone Zone;
    } rows[] = {
        {3, 10, THitZone::Left},        {2, 2, THitZone::TopLeft},
        {397, 2, THitZone::TopRight},   {385, 285, THitZone::BottomRight},
        {2, 297, THitZone::BottomLeft}, {200, 2, THitZone::Top},
        {397, 100, THitZone::Right},    {100, 297, THitZone::Bottom},
        {200, 150, THitZone::None},
    };
    for (const TRow &row : rows)
        EXPECT_EQ(ResizeHitTest(row.X, row.Y, 400, 300), row.Zone) << row.X << "," << row.Y;
}

} // namespace

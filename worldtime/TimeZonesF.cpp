/*
 * Lets the user pick a UTC offset on a world map by looking up colours in a hidden index picture.
 * Pointer moves and arrow keys both end in Image2MouseMove, which records the region and point;
 * Image2Click reads that record instead of a click position, so a move or step has to come first.
 * showEvent clears the pick when the window opens, and PickOffset relies on this to tell a
 * cancelled dialog from a click.
 */
#include "worldtime/TimeZonesF.h"

#include "base/DataPathsU.h"
#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"
#include "worldtime/MapPictureF.h"
#include "worldtime/ZoneMapU.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString RegionText(int colour)
{
    const auto value = RegionValueOfColour(static_cast<std::uint32_t>(colour));
    if (!value)
        return {};
    // The region value is the negated offset in hours. Rounding to whole minutes removes
    // floating-point remainders: -5.5 gives 330 and UTC+05:30.
    const int minutes = static_cast<int>(std::lround(-*value * 60.0));
    const int a = std::abs(minutes);
    QString text = QStringLiteral("UTC%1%2:%3")
                       .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                       .arg(a / 60, 2, 10, QLatin1Char('0'))
                       .arg(a % 60, 2, 10, QLatin1Char('0'));
    int count = 0;
    const TMapRegion *regions = MapRegions(count);
    for (int i = 0; i < count; ++i)
        if (regions[i].Key == static_cast<std::uint32_t>(colour) && regions[i].Letter != '\0')
            text += TTimeZonesForm::tr(" (zone %1)").arg(QLatin1Char(regions[i].Letter));
    return text;
}

} // namespace

TTimeZonesForm::TTimeZonesForm(const TDataPaths &paths, QWidget *parent)
    : TDialogFrame({tr("Time Zones"), QString(), QIcon(), QString()}, nullptr, parent)
    , m_image2(new TMapPicture(this))
{
    setObjectName(QStringLiteral("TimeZonesForm"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The map fills the whole window: no header, no margins.
    Header()->hide();
    SetBodyMargins(QMargins());
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setFixedSize(MapWidth, MapHeight);
    m_image2->setMouseTracking(true);
    const QString dir = paths.AssetsDir + QStringLiteral("maps/");
    m_visible = ReadPngImage(dir + QStringLiteral("TimeZones.png"), qApp->devicePixelRatio());
    // Read without a pixel ratio, since pointer positions serve directly as its pixel coordinates.
    m_image1 = ReadPngImage(dir + QStringLiteral("TimeZonesIndex.png"));
    m_image2->setPixmap(QPixmap::fromImage(m_visible));
    Body()->addWidget(m_image2);
    setFixedSize(MapWidth, MapHeight);
    connect(m_image2, &TMapPicture::MouseMoved, this, &TTimeZonesForm::Image2MouseMove);
    connect(m_image2, &TMapPicture::Clicked, this, [this](QPoint) { Image2Click(); });
    connect(m_image2, &TMapPicture::Stepped, this, &TTimeZonesForm::Image2Step);
    m_image2->setAccessibleName(tr("Time zone map"));
}

void TTimeZonesForm::ShowMap()
{
    if (isVisible() && !isModal()) {
        raise();
        activateWindow();
        return;
    }
    // Open modally, the window belongs to the caller waiting in PickOffset and is left alone.
    if (isVisible())
        return;
    setModal(false);
    show();
}

std::optional<double> TTimeZonesForm::PickOffset()
{
    // The map may be open without a modal loop (from the main window): start afresh.
    if (isVisible())
        hide();
    // Hiding first matters because showEvent, which empties the old pick, runs when the window is
    // shown again. Closing without a click therefore returns no value.
    exec();
    return m_pickedOffset;
}

void TTimeZonesForm::showEvent(QShowEvent *event)
{
    // m_hoverPoint keeps its old value; a colour of -1 marks it as stale.
    m_hoverColour = -1;
    m_image2->SetMarker({-1, -1});
    m_pickedOffset.reset();
    m_pickedLonLat.reset();
    ShowHighlight();
    TDialogFrame::showEvent(event);
}

void TTimeZonesForm::Image2MouseMove(QPoint position)
{
    if (!m_image1.valid(position))
        return;
    const int c = static_cast<int>(m_image1.pixel(position) & 0xFFFFFFu);
    // Black belongs to no region, so crossing it keeps the last region and point.
    if (c == 0)
        return;
    // Stored before the early return, because the picked longitude and latitude depend on the
    // point even within one region.
    m_hoverPoint = position;
    if (c == m_hoverColour)
        return;
    m_hoverColour = c;
    ShowHighlight();
}

void TTimeZonesForm::Image2Step(int dx, int dy)
{
    if (m_image1.isNull())
        return;
    const auto colourAt = [this](QPoint p) {
        return static_cast<int>(m_image1.pixel(p) & 0xFFFFFFu);
    };
    // With nothing hovered yet the search starts at the centre, so the first key press leads away
    // from the centre's region.
    QPoint p = m_image1.valid(m_hoverPoint) && m_hoverColour != -1 ? m_hoverPoint
                                                                   : m_image1.rect().center();
    const int from = colourAt(p);
    // Sideways the map wraps around; up and down it ends at its edges.
    const int steps = dx != 0 ? m_image1.width() : m_image1.height();
    for (int i = 0; i < steps; ++i) {
        p += QPoint(dx, dy);
        // Brings x = -1 to the last column and x = width to 0. A full turn ends on the starting
        // pixel, whose colour fails the test after the loop.
        p.setX((p.x() + m_image1.width()) % m_image1.width());
        if (!m_image1.valid(p))
            return;
        const int c = colourAt(p);
        if (c != 0 && c != from)
            break;
    }
    if (colourAt(p) == 0 || colourAt(p) == from)
        return;
    m_image2->SetMarker(p);
    Image2MouseMove(p);
}

void TTimeZonesForm::Image2Click()
{
    if (m_hoverColour != -1) {
        if (const auto value = RegionValueOfColour(static_cast<std::uint32_t>(m_hoverColour))) {
            m_pickedOffset = value;
            // The half pixel moves the point to the middle of its pixel.
            m_pickedLonLat =
                MapLonLat(QPointF(m_hoverPoint) + QPointF(0.5, 0.5), MapWidth, MapHeight);
        }
    }
    if (isModal())
        accept();
    else
        hide();
}

// Lightens the region under the pointer and names its offset, so the user
// sees what a click will pick.
void TTimeZonesForm::ShowHighlight()
{
    const QString text = m_hoverColour == -1 ? QString() : RegionText(m_hoverColour);
    m_image2->setToolTip(text);
    // A screen reader hears the region as the map's description changes.
    m_image2->setAccessibleDescription(text);
    if (m_visible.isNull())
        return;
    if (text.isEmpty()) {
        m_image2->setPixmap(QPixmap::fromImage(m_visible));
        return;
    }
    // The stored colour has lost its alpha, which the exact comparison needs back. Matching pixels
    // become index 1 of the colour table, white at 120 of 255; the rest stay transparent.
    QImage mask = m_image1.createMaskFromColor(static_cast<QRgb>(m_hoverColour) | 0xFF000000u,
                                               Qt::MaskInColor);
    mask.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 120)});
    QImage shown = m_visible.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The index has the regions pixel for pixel: at twice the size, each
    // pixel of it covers four of the sharper picture.
    QImage light = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // With equal ratios both images are drawn pixel for pixel; otherwise the overlay would come
    // out at the wrong size.
    light.setDevicePixelRatio(shown.devicePixelRatio());
    QPainter painter(&shown);
    painter.drawImage(0, 0, light);
    painter.end();
    m_image2->setPixmap(QPixmap::fromImage(shown));
}

#pragma once

#include "base/components/DialogFrameF.h"

#include <QImage>

#include <optional>

class TMapPicture;
struct TDataPaths;

/// The "Time Zones" window: the world map of the lettered zone bands. Shown
/// not modal from the main window, where a click only closes it, or modal
/// from the clock dialog, which reads the value of the region clicked. The
/// pictures come from the assets folder of `paths`.
class TTimeZonesForm : public TDialogFrame {
    Q_OBJECT
public:
    static constexpr int MapWidth = 722;
    static constexpr int MapHeight = 403;

    explicit TTimeZonesForm(const TDataPaths &paths, QWidget *parent = nullptr);

    /// Shows the map, not modal (the main window's World Time page and Extras menu).
    void ShowMap();
    /// Shows the map modally and gives the value picked (negated UTC offset in hours).
    std::optional<double> PickOffset();

    /// The index picture's colour (0xRRGGBB) at the last pointer position that
    /// was neither black nor outside the picture; -1 when none.
    int HoverColour() const { return m_hoverColour; }
    std::optional<double> PickedOffset() const { return m_pickedOffset; }
    /// Where the pick was: longitude (x) and latitude (y) in degrees.
    std::optional<QPointF> PickedLonLat() const { return m_pickedLonLat; }

    void Image2MouseMove(QPoint position);
    void Image2Click();
    /// An arrow key on the map: the marker moves on to the next region in
    /// that direction (around the world sideways), which is then shown as
    /// under the pointer.
    void Image2Step(int dx, int dy);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowHighlight();

    TMapPicture *m_image2;
    QImage m_visible;
    QImage m_image1; ///< the index picture, never shown
    int m_hoverColour = -1;
    QPoint m_hoverPoint;
    std::optional<double> m_pickedOffset;
    std::optional<QPointF> m_pickedLonLat;
};

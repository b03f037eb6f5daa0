#pragma once

#include <QRect>
#include <QString>

class QSettings;

/// A window's placement as kept between runs: the normal (not maximised)
/// size and position and whether it was maximised.
struct TFormPlacement {
    bool HasSize = false;     // Width, Height and Maximized were all there
    bool HasPosition = false; // Left and Top were there too
    QRect Normal;
    bool Maximized = false;
};

/// The per-user store of the placement of `key` ("Corvanta\Brisken"): organisation
/// and application from the key, group "FormPosition".
QString FormPosOrganisation(const QString &key);
QString FormPosApplication(const QString &key);

/// Reads the group "FormPosition" of `settings`. Values that are not whole
/// numbers count as missing.
TFormPlacement ReadFormPlacement(QSettings &settings);
/// Writes Maximized, Width and Height, and Left and Top when `savePosition`.
void WriteFormPlacement(QSettings &settings, const TFormPlacement &placement, bool savePosition);

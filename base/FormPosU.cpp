/*
 * Keeps a window's placement in the "FormPosition" group of a QSettings store. A backslash key is
 * split into the two names for that store. Reading fetches all five values before judging them, so
 * an incomplete group gives a placement with its flags unset rather than an error.
 */
#include "base/FormPosU.h"

#include <QSettings>

#include <optional>

namespace {

std::optional<int> IntValue(QSettings &settings, const QString &name)
{
    if (!settings.contains(name))
        return std::nullopt;
    bool ok = false;
    // Going through text accepts a number stored either as an integer or as a string, so " 12 "
    // gives 12.
    const int v = settings.value(name).toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

QString FormPosOrganisation(const QString &key)
{
    return key.section(QLatin1Char('\\'), 0, 0);
}

QString FormPosApplication(const QString &key)
{
    // "A\B\C" gives "B\C"; a key without a backslash serves as both names.
    const QString app = key.section(QLatin1Char('\\'), 1);
    return app.isEmpty() ? key : app;
}

TFormPlacement ReadFormPlacement(QSettings &settings)
{
    TFormPlacement p;
    settings.beginGroup(QStringLiteral("FormPosition"));
    const auto width = IntValue(settings, QStringLiteral("Width"));
    const auto height = IntValue(settings, QStringLiteral("Height"));
    const auto maximized = IntValue(settings, QStringLiteral("Maximized"));
    const auto left = IntValue(settings, QStringLiteral("Left"));
    const auto top = IntValue(settings, QStringLiteral("Top"));
    settings.endGroup();
    // Without a usable size the position is dropped too, and the caller gets the defaults.
    if (!width || !height || !maximized || *width <= 0 || *height <= 0)
        return p;
    p.HasSize = true;
    p.Normal.setSize(QSize(*width, *height));
    p.Maximized = *maximized != 0;
    if (left && top) {
        p.HasPosition = true;
        // Moves the rectangle without changing the size set above; negative coordinates are
        // accepted.
        p.Normal.moveTopLeft(QPoint(*left, *top));
    }
    return p;
}

void WriteFormPlacement(QSettings &settings, const TFormPlacement &placement, bool savePosition)
{
    settings.beginGroup(QStringLiteral("FormPosition"));
    settings.setValue(QStringLiteral("Maximized"), placement.Maximized ? 1 : 0);
    settings.setValue(QStringLiteral("Width"), placement.Normal.width());
    settings.setValue(QStringLiteral("Height"), placement.Normal.height());
    // When skipped, a Left and Top stored earlier stay in the group.
    if (savePosition) {
        settings.setValue(QStringLiteral("Left"), placement.Normal.x());
        settings.setValue(QStringLiteral("Top"), placement.Normal.y());
    }
    settings.endGroup();
    settings.sync();
}

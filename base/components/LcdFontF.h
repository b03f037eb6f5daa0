#pragma once

#include <QString>

/// Registers the digital display face `assetsDir` + "LCD.ttf" for this process
/// and maps the name "LCD" to the family it brings, so every display can ask
/// for QFont("LCD"). Returns that family, empty when the file is missing
/// (the displays then fall back to another face).
QString RegisterLcdFont(const QString &assetsDir);
/// Removes the face again (Exit).
void UnregisterLcdFont();

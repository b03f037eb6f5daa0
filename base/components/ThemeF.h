#pragma once

#include <QString>

/// The looks of the program, by the `Theme` setting: 0 "Default",
/// 1 "OfficeXP", 2 "Stripes", 3 "Office11Adaptive", 4 "HighContrast". Each is
/// a widget style, a palette and a few rules for the menu bar, navigation bar
/// and status bar.
constexpr int HighContrastTheme = 4;
constexpr int ThemeCount = 5;

/// The theme name for a `Theme` value, empty for a value outside the looks.
QString ThemeName(int theme);

/// Switches the whole application to the look of `theme`; returns false and
/// changes nothing for a value outside the looks.
bool ApplyThemeLook(int theme);

/// The look in use, -1 before the first ApplyThemeLook.
int CurrentThemeLook();

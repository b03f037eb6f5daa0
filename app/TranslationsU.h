#pragma once

#include <QLocale>
#include <QString>

/// Installs the translations for the user-interface languages of `locale`:
/// the program's own from `assetsDir`translations/, and Qt's own from Qt's
/// install, so that standard buttons and dialogs speak the same language. A
/// language without a translation keeps the English texts, with English's
/// plural forms. Returns true when the program's own translation of the
/// user's language was installed (English has one: its plural forms).
bool InstallTranslations(const QString &assetsDir, const QLocale &locale);

#pragma once

// A calendar's password, kept in the desktop's Secret Service (GNOME
// Keyring, KWallet) and never in the document or any file of ours.

#include <QObject>
#include <QString>

#include <functional>

/// Reads the password of `user` at `url`; `done` gets it, or an empty one and
/// why there is none that can be used (no Secret Service; none stored is no error).
void ReadCalendarPassword(const QString &url, const QString &user, QObject *context,
                          std::function<void(const QString &password, const QString &error)> done);

/// Keeps the password of `user` at `url` (an empty one is forgotten); `done`
/// gets why it could not be kept, or an empty text.
void StoreCalendarPassword(const QString &url, const QString &user, const QString &password,
                           QObject *context, std::function<void(const QString &error)> done);

/// ReadCalendarPassword, waiting for the answer (the command line).
QString ReadCalendarPasswordNow(const QString &url, const QString &user, QString *error);

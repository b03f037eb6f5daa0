/*
 * Wraps Qt's event delivery so that a throwing handler makes notify return false; the exception's
 * text goes to a debug category that is off by default.
 */
#include "app/BriskenAppU.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcApp, "brisken.app", QtWarningMsg)

TBriskenApplication::TBriskenApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool TBriskenApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qCDebug(lcApp) << "discarded:" << e.what();
    } catch (...) {
        qCDebug(lcApp) << "discarded an exception";
    }
    return false;
}

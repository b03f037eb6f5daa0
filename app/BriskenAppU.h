#pragma once

#include <QApplication>

/// The application object. An exception that escapes an event handler, a
/// timer or a signal's slot is discarded here: the handler that raised it ends
/// early and the program carries on.
class TBriskenApplication : public QApplication {
    Q_OBJECT
public:
    TBriskenApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

#include "base/DisplayConnectionU.h"

#include <QByteArray>
#include <QtGlobal>

void PrepareDisplayConnection()
{
    // On X11, images sent through shared memory make the server answer every
    // window update with a completion event, which wakes the toolkit's event
    // thread and then the main thread. The program's updates are small (the
    // stopwatch repaints a few digits up to 60 times a second), so sending
    // them over the connection costs less than half as much. A user's own
    // choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

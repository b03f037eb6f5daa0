// Session dates follow the user's own formats (here a German desktop), even
// when the program's default locale is another one.
#include "config/DateTimeU.h"
#include "worktimer/WorkSessionsF.h"

#include <QLocale>
#include <QTest>

class SessionDateLocaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void germanShortDateAndLongTime()
    {
        QCOMPARE(QLocale::system().name(),
                 QStringLiteral("de_DE")); // set by the test's environment
        QLocale::setDefault(QLocale::c());
        const TDateTime value = EncodeDateTime(QDate(2026, 3, 14), QTime(9, 5, 7));
        QCOMPARE(SessionDateTimeText(value), QStringLiteral("14.03.26 09:05:07"));
        QCOMPARE(SessionDateTimeText(EncodeDateTime(QDate(2026, 12, 1), QTime(0, 0))),
                 QStringLiteral("01.12.26"));
    }
};

QTEST_MAIN(SessionDateLocaleTest)
#include "SessionDateLocaleTest.moc"

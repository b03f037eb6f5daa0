// Pictures of the Work Reports window for a person to look at: a week, a
// month and a year of a small document, in a light and a dark palette.
//   reports_shots DIR   (QT_QPA_PLATFORM=offscreen works without a display)

#include "base/ClockU.h"
#include "base/components/HelpViewerF.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkReportU.h"
#include "worktimer/WorkReportsF.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPalette>
#include <QTest>

#include <cstdio>

namespace {

// Builds one small document of work sessions in memory, freezes the program's clock at a fixed
// moment and saves what the reports window draws as PNG files. Two palettes times three spans give
// six pictures. The document, the clock override and the help stub are made before the windows
// that use them and outlive them. The exit code is 2 for wrong usage and 1 when the directory or a
// picture can't be written.
class TNoHelp : public THelpViewer {
public:
    void ShowTopic(QWidget *, const QString &) override {}
};

TDateTime At(int y, int m, int d, int h, int min = 0)
{
    return EncodeDateTime(QDate(y, m, d), QTime(h, min));
}

IXMLProjectType AddProject(TXMLConfigType &document, const QString &title)
{
    const IXMLProjectType p = document.WorkTime()->Add();
    p->SetTitle(title);
    p->SetKind(0);
    p->SetStatus(0);
    p->SetTimeWorked(0);
    p->SetTimeNow(0);
    return p;
}

void AddSession(const IXMLProjectType &p, TDateTime started, TDateTime finished)
{
    const IXMLASessionType s = p->WorkSessions()->Add();
    s->SetStarted(started);
    s->SetFinished(finished);
}

// Roles not set here are left to Qt's defaults. The light pass sets no palette at all, so its
// pictures take whatever the application's palette is.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    p.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: reports_shots DIR\n");
        return 2;
    }
    const QDir shots(QString::fromLocal8Bit(argv[1]));
    if (!shots.mkpath(QStringLiteral(".")))
        return 1;
    // Wednesday 2026-03-25, 12:00 in Berlin.
    TManualClock clock;
    TClockOverride use(clock);
    // The offset is in minutes, so 11:00 UTC plus 60 reads as 12:00 local time.
    clock.SetUtcOffsetMinutes(60);
    clock.SetUtcMSecs(QDateTime(QDate(2026, 3, 25), QTime(11, 0), Qt::UTC).toMSecsSinceEpoch());
    const IXMLConfigType doc = NewConfig();
    const IXMLProjectType a = AddProject(*doc, QStringLiteral("Writing, \"draft\""));
    AddSession(a, At(2026, 3, 23, 9), At(2026, 3, 23, 12));
    // Runs from 23:00 to 01:00, so its two hours fall on two days.
    AddSession(a, At(2026, 3, 24, 23), At(2026, 3, 25, 1));
    // Sunday of the pictured week, and later than the frozen clock's present.
    AddSession(a, At(2026, 3, 29, 1, 30), At(2026, 3, 29, 3, 30));
    const IXMLProjectType b = AddProject(*doc, QStringLiteral("Review"));
    AddSession(b, At(2026, 3, 23, 13), At(2026, 3, 23, 14, 30));
    // The Monday one week earlier: inside the month and the year, but outside the week of 23 to 29
    // March.
    AddSession(b, At(2026, 3, 16, 10), At(2026, 3, 16, 11));
    TNoHelp help;
    for (const bool dark : {false, true}) {
        TWorkReportsForm form(*doc, help);
        if (dark)
            form.setPalette(DarkPalette());
        form.resize(900, 640);
        form.Reload();
        form.show();
        for (const TReportSpan span : {TReportSpan::Week, TReportSpan::Month, TReportSpan::Year}) {
            form.SetPeriod(ReportPeriodOf(span, QDate(2026, 3, 25), Qt::Monday));
            // Runs the event loop for 50 ms, so that pending layout and paint events are handled
            // before the window is grabbed.
            QTest::qWait(50);
            const QString name = QStringLiteral("reports-%1-%2.png")
                                     .arg(static_cast<int>(span))
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            if (!form.grab().save(shots.filePath(name)))
                return 1;
            std::printf("%s\n", qPrintable(shots.filePath(name)));
        }
    }
    return 0;
}

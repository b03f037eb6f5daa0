/*
 * Lets the user set the start and end of a work session in a modal dialog. EditSession fills the
 * two fields and waits in exec(); OK leads to Confirm, which either shows a problem and keeps the
 * dialog open or accepts, and only then does EditSession hand the times out. The project is
 * borrowed for the length of that call.
 */
#include "worktimer/SessionEditF.h"

#include "base/ClockU.h"
#include "base/components/PageHeaderF.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkHistoryU.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

TSessionEditForm::TSessionEditForm(THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Edit Session"), tr("When you worked on this project."),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
{
    setObjectName(QStringLiteral("SessionEditForm"));
    // The user's own date and time formats, with seconds: lengths are exact to the second.
    const QLocale locale = QLocale::system();
    QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                     locale.timeFormat(QLocale::LongFormat);
    // "t" stands for the time zone in the long time format. Taking it out of "HH:mm:ss t" leaves a
    // space at the end, which trimmed() removes below.
    format.remove(QLatin1Char('t'));
    m_start = new QDateTimeEdit(this);
    m_start->setObjectName(QStringLiteral("StartEdit"));
    m_start->setDisplayFormat(format.trimmed());
    m_start->setCalendarPopup(true);
    m_end = new QDateTimeEdit(this);
    m_end->setObjectName(QStringLiteral("EndEdit"));
    m_end->setDisplayFormat(format.trimmed());
    m_end->setCalendarPopup(true);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ProblemLabel"));
    m_problem->setWordWrap(true);
    QPalette red = m_problem->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    m_problem->setPalette(red);
    auto *form = new QFormLayout;
    form->addRow(tr("Started:"), m_start);
    form->addRow(tr("Stopped:"), m_end);
    Body()->addLayout(form);
    Body()->addWidget(m_problem);
    Body()->addStretch();

    QPushButton *ok = AddButton(tr("OK"), QStringLiteral("OkButton"));
    ok->setDefault(true);
    QPushButton *cancel = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &TSessionEditForm::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A message speaks of the times as they were at the last OK, so a change to either field takes
    // it away.
    connect(m_start, &QDateTimeEdit::dateTimeChanged, m_problem, &QLabel::clear);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, m_problem, &QLabel::clear);
    setMinimumWidth(fontMetrics().height() * 24);
}

bool TSessionEditForm::EditSession(TXMLProjectType &project, int index, TDateTime &started,
                                   TDateTime &finished)
{
    m_project = &project;
    m_index = index;
    TSessionRecord r;
    // An index outside the list leaves the record empty, and both times then come from the
    // fallbacks below.
    if (index >= 0 && index < project.WorkSessions()->Count())
        r = ReadSession(*project.WorkSessions()->ASession(index));
    const TDateTime now = Clock().Now();
    // A new session: the last hour, to the second.
    const TDateTime end = r.Finished.value_or(MSecsToDateTime(DateTimeToMSecs(now) / 1000 * 1000));
    // Each time falls back by itself: a session with only a readable end of 17:00:00 is offered
    // with a start of 16:00:00.
    const TDateTime start = r.Started.value_or(end - OneHour);
    m_start->setDateTime(DateTimeToQDateTime(start));
    m_end->setDateTime(DateTimeToQDateTime(end));
    // Setting a field to the time it already holds sends no change signal, so a message from an
    // earlier use is cleared here.
    m_problem->clear();
    setWindowTitle(index < 0 ? tr("Add Session") : tr("Edit Session"));
    Header()->SetTexts(windowTitle(), index < 0
                                          ? tr("Time you worked on this project without the timer.")
                                          : tr("When you worked on this project."));
    const bool ok = exec() == QDialog::Accepted;
    // Confirm needs the project only while exec() runs; afterwards the pointer could outlive what
    // it points to.
    m_project = nullptr;
    if (!ok)
        return false;
    started = QDateTimeToDateTime(m_start->dateTime());
    finished = QDateTimeToDateTime(m_end->dateTime());
    return true;
}

void TSessionEditForm::Confirm()
{
    // Confirm is public and may be called while no session is being edited.
    if (!m_project)
        return;
    const QString problem =
        SessionEditProblem(*m_project, m_index, QDateTimeToDateTime(m_start->dateTime()),
                           QDateTimeToDateTime(m_end->dateTime()));
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        return;
    }
    accept();
}

#include "worktimer/WorkSessionsF.h"

#include "base/components/WindowHelpersF.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QString SessionDateTimeText(TDateTime value)
{
    const QDate date = DateOf(value);
    const QTime time = TimeOf(value);
    if (!date.isValid())
        return {};
    // The user's own formats, whatever the program's default locale is.
    const QLocale locale = QLocale::system();
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time.isValid() && time != QTime(0, 0)) {
        // The long time form without its zone name: every session is local time.
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(QLatin1Char('t'));
        text += QLatin1Char(' ') + locale.toString(time, format.trimmed());
    }
    return text;
}

TWorkSessionsForm::TWorkSessionsForm(THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Work Sessions"), tr("A history of the job done by you on this project."),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
{
    setObjectName(QStringLiteral("WorkSessionsForm"));

    m_titleBand = new QLabel(this);
    m_titleBand->setObjectName(QStringLiteral("TitleBand"));
    m_titleBand->setTextFormat(Qt::PlainText);
    QFont bold = m_titleBand->font();
    bold.setBold(true);
    m_titleBand->setFont(bold);
    m_titleBand->setContentsMargins(4, 4, 4, 4);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("SessionList"));
    m_list->setHeaderLabels({tr("Started"), tr("Stopped"), tr("Length")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(0, 130);
    m_list->setColumnWidth(1, 130);
    m_list->header()->setStretchLastSection(true);

    // Clear at the left end of the button row, away from Close.
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("ClearButton"));
    m_clearButton->setAutoDefault(false);
    ButtonRow()->insertWidget(0, m_clearButton);
    QPushButton *close = AddButton(tr("Close"), QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(m_clearButton, &QPushButton::clicked, this, &TWorkSessionsForm::ClearButtonClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    Body()->addWidget(m_titleBand);
    Body()->addWidget(m_list, 1);
    resize(520, 360);
    setMinimumSize(380, 260);
}

void TWorkSessionsForm::ShowWorkSessions(const IXMLProjectType &project)
{
    if (!project)
        return;
    m_project = project;
    m_titleBand->setText(project->Title());
    FillList();
    if (!isVisible())
        exec();
}

void TWorkSessionsForm::FillList()
{
    m_list->clear();
    const std::vector<IXMLASessionType> sessions =
        m_project ? m_project->WorkSessions()->Items() : std::vector<IXMLASessionType>{};
    m_clearButton->setEnabled(!sessions.empty());
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(sessions.size()));
    for (const IXMLASessionType &session : sessions) {
        const TSessionRecord s = ReadSession(*session);
        QString length;
        if (s.Started && s.Finished)
            length =
                FormatWorkTime((DateTimeToMSecs(*s.Finished) - DateTimeToMSecs(*s.Started)) / 1000);
        auto *row = new QTreeWidgetItem(
            QStringList{s.Started ? SessionDateTimeText(*s.Started) : QString(),
                        s.Finished ? SessionDateTimeText(*s.Finished) : QString(), length});
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
    // 130 pixels each, wider when the user's date and time format needs it.
    for (int column : {0, 1}) {
        m_list->resizeColumnToContents(column);
        m_list->setColumnWidth(column, qMax(130, m_list->columnWidth(column)));
    }
}

bool TWorkSessionsForm::ConfirmClear()
{
    return MessageModalToOwner(
               this, QMessageBox::Warning, windowTitle(),
               tr("Are you sure you want to delete current project's work sessions information?"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

void TWorkSessionsForm::ClearButtonClick()
{
    if (!m_project || !ConfirmClear())
        return;
    ClearHistory(*m_project);
    FillList();
}

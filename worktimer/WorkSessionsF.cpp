#include "worktimer/WorkSessionsF.h"

#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"
#include "worktimer/WorkTimeU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

std::optional<TDateTime> Read(TXMLASessionType &session, TDateTime (TXMLASessionType::*read)())
{
    try {
        return (session.*read)();
    } catch (const EBriskenError &) {
        return std::nullopt;
    }
}

} // namespace

QString SessionDateTimeText(TDateTime value)
{
    const QDate date = DateOf(value);
    const QTime time = TimeOf(value);
    if (!date.isValid())
        return {};
    const QLocale locale;
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time.isValid() && time != QTime(0, 0)) {
        // The long time form without its zone name: every session is local time.
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(QLatin1Char('t'));
        text += QLatin1Char(' ') + locale.toString(time, format.trimmed());
    }
    return text;
}

TWorkSessionsForm::TWorkSessionsForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WorkSessionsForm"));
    setWindowTitle(tr("Work Sessions"));
    auto *header = new TPageHeader(tr("Work Sessions"),
                                   tr("A history of the job done by you on this project."),
                                   QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                                   QStringLiteral("Work_Timer_Screen.htm"), this);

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

    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("ClearButton"));
    m_clearButton->setAutoDefault(false);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(m_clearButton, &QPushButton::clicked, this, &TWorkSessionsForm::ClearButtonClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(m_titleBand);
    body->addWidget(m_list, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addLayout(body, 1);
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
        const std::optional<TDateTime> started = Read(*session, &TXMLASessionType::Started);
        const std::optional<TDateTime> finished = Read(*session, &TXMLASessionType::Finished);
        QString length;
        if (started && finished)
            length =
                FormatWorkTime((DateTimeToMSecs(*finished) - DateTimeToMSecs(*started)) / 1000);
        auto *row = new QTreeWidgetItem(
            QStringList{started ? SessionDateTimeText(*started) : QString(),
                        finished ? SessionDateTimeText(*finished) : QString(), length});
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

void TWorkSessionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOverMainForm(this);
}

bool TWorkSessionsForm::ConfirmClear()
{
    return QMessageBox::warning(
               this, windowTitle(),
               tr("Are you sure you want to delete current project's work sessions information?"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

void TWorkSessionsForm::ClearButtonClick()
{
    if (!m_project || !ConfirmClear())
        return;
    m_project->WorkSessions()->Clear();
    FillList();
}

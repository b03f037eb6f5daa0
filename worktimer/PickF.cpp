#include "worktimer/PickF.h"

#include "worktimer/ProcessControlU.h"

#include <QCollator>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

TPPickForm::TPPickForm(TXMLConfigType &document, TProcessControl &processes, THelpViewer &help,
                       QWidget *parent)
    : TDialogFrame({tr("App Picker"), tr("Choose a program from the list"),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
    , m_document(document)
    , m_processes(processes)
{
    setObjectName(QStringLiteral("PPickForm"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AppList"));
    m_list->setToolTip(tr("List of currently active apps"));
    m_list->setUniformItemSizes(true);

    m_pickButton = AddButton(tr("&Pick"), QStringLiteral("PickButton"));
    m_pickButton->setDefault(true);
    QPushButton *cancel = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    connect(m_pickButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TPPickForm::UpdatePickButton);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item) {
            m_list->setCurrentItem(item);
            accept();
        }
    });

    Body()->addWidget(m_list, 1);
    setMinimumSize(235, 300);
    // The classic size, wider where the user's language needs more room for the header.
    resize(QSize(300, 400).expandedTo(sizeHint()));
}

void TPPickForm::FillList(TPickMode mode)
{
    m_mode = mode;
    QStringList entries;
    if (mode == TPickMode::RunningPrograms) {
        QStringList names;
        m_processes.GetProcessNames(names);
        QSet<QString> seen;
        for (const QString &name : std::as_const(names))
            if (!seen.contains(name)) {
                seen.insert(name);
                entries.append(name);
            }
    } else {
        for (const IXMLAppEntryType &entry : m_document.AppDB()->Items())
            entries.append(entry->Name());
    }
    // Sorted in the user's alphabetical order, as a person reads a list.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), collator);
    m_list->clear();
    m_list->addItems(entries);
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    UpdatePickButton();
}

QString TPPickForm::PickedName() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return {};
    const QString text = selected.constFirst()->text();
    if (m_mode == TPickMode::RunningPrograms)
        return text;
    for (const IXMLAppEntryType &entry : m_document.AppDB()->Items())
        if (entry->Name() == text)
            return entry->ExeName();
    // The list changed under the picker: nothing to give rather than a made-up name.
    return {};
}

std::optional<QString> TPPickForm::PickApplication(TPickMode mode)
{
    if (isVisible())
        return std::nullopt;
    FillList(mode);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = PickedName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void TPPickForm::UpdatePickButton()
{
    m_pickButton->setEnabled(!m_list->selectedItems().isEmpty());
}

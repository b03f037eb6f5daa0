/*
 * Runs a modal dialog that returns the program names stored on the chosen entry. PickApplication
 * drives it: FillList rebuilds the list from the running processes, or from the document and the
 * desktop's applications, exec waits for the user, and PickedNames reads the selected item. The
 * names travel as item data rather than as the visible text, and the list's selection decides both
 * the result and whether the pick button is enabled.
 */
#include "worktimer/PickF.h"

#include "worktimer/ProcessControlU.h"

#include <QCollator>
#include <QHash>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each entry carries the program names it gives, so equal texts of AppDB and
// of the desktop stay apart.
constexpr int NamesRole = Qt::UserRole;

std::vector<TDesktopApp> SystemDesktopApps()
{
    return ReadDesktopApps(DesktopDataDirs(),
                           qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts),
                           QLocale().name());
}

QIcon AppIcon(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    return icon.startsWith(QLatin1Char('/')) ? QIcon(icon) : QIcon::fromTheme(icon);
}

} // namespace

TPPickForm::TPPickForm(TXMLConfigType &document, TProcessControl &processes, THelpViewer &help,
                       QWidget *parent, TDesktopAppSource desktopApps)
    : TDialogFrame({tr("App Picker"), tr("Choose a program from the list"),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
    , m_document(document)
    , m_processes(processes)
    , m_desktopApps(desktopApps ? std::move(desktopApps) : SystemDesktopApps)
{
    setObjectName(QStringLiteral("PPickForm"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AppList"));
    m_list->setAccessibleName(tr("Programs"));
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
            // PickedNames reads the selection, so the double-clicked item has to be current, and
            // with it selected, before the dialog closes.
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
    // These items belong to no list until addItem hands them over below; an early return in
    // between would leak them.
    std::vector<QListWidgetItem *> items;
    const auto add = [&items](const QString &text, const QStringList &names, const QIcon &icon) {
        auto *item = new QListWidgetItem(icon, text);
        item->setData(NamesRole, names);
        items.push_back(item);
    };
    if (mode == TPickMode::RunningPrograms) {
        for (const QString &name : m_processes.RunningPrograms())
            add(name, {name}, {});
    } else {
        // Every entry is listed; equal names give the first entry's program.
        QHash<QString, QString> firstExe;
        const QIcon predefined(QStringLiteral(":/brisken/worktimer/frompredefined.svg"));
        for (const IXMLAppEntryType &entry : m_document.AppDB()->Items()) {
            const QString name = entry->Name();
            if (!firstExe.contains(name))
                firstExe.insert(name, entry->ExeName());
            add(name, {firstExe.value(name)}, predefined);
        }
        for (const TDesktopApp &app : m_desktopApps())
            add(app.name, app.programNames, AppIcon(app.icon));
    }
    // Sorted in the user's alphabetical order, as a person reads a list.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so texts that compare equal, such as "Vim" and "vim", keep the order they were added
    // in: predefined entries come before desktop ones.
    std::stable_sort(items.begin(), items.end(), [&collator](const auto *a, const auto *b) {
        return collator.compare(a->text(), b->text()) < 0;
    });
    m_list->clear();
    for (QListWidgetItem *item : items)
        m_list->addItem(item);
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    // Called directly because the selection signal need not fire when nothing was selected before,
    // as on the first filling.
    UpdatePickButton();
}

QStringList TPPickForm::PickedNames() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return {};
    QStringList names = selected.constFirst()->data(NamesRole).toStringList();
    // An entry may carry an empty program name. With that removed the result can be empty, which a
    // caller sees just like Cancel.
    names.removeAll(QString());
    return names;
}

QStringList TPPickForm::PickApplication(TPickMode mode)
{
    // exec runs its own event loop, so a second request can arrive while the dialog is open. It
    // gets nothing, and the list the user is looking at is not refilled.
    if (isVisible())
        return {};
    FillList(mode);
    if (exec() != QDialog::Accepted)
        return {};
    return PickedNames();
}

void TPPickForm::UpdatePickButton()
{
    m_pickButton->setEnabled(!m_list->selectedItems().isEmpty());
}

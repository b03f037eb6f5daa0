/*
 * Shows the document's alarms as rows with a check box and lets the user add, edit, delete and
 * switch them. FillAlarmList rebuilds the rows and, with them, m_rows, which holds the alarm of
 * each row at the same index; selection and check boxes find their alarm through it, so the two
 * must change together. Dialogs open without blocking: NewAlarm and EditAlarm note in m_editing
 * what is being edited, and DialogFinished writes the result to the document and refills the list.
 * Marks of missed alarms are cleared when the page is hidden after having shown them.
 */
#include "alarms/AlarmsPageF.h"

#include "base/components/EmptyListHintF.h"
#include "base/components/PageToolbarF.h"

#include "alarms/AlarmF.h"
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "config/FieldReaderU.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TAlarmsPage::TAlarmsPage(TXMLConfigType &document, const TDataPaths &paths, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_paths(paths)
    , m_alarmForm([this] {
        auto *form = new TAlarmForm(m_paths, this);
        // Hands over the player known by now; one set later reaches the form through
        // SetSoundPlayer.
        form->SetSoundPlayer(m_player);
        connect(form, &QDialog::finished, this, &TAlarmsPage::DialogFinished);
        return form;
    })
{
    setObjectName(QStringLiteral("AlarmsPage"));
    m_newButton = PageToolButton(this, QStringLiteral("NewAlarmBtn"), tr(" &New "),
                                 QStringLiteral(":/brisken/new.svg"), tr("Add new alarm"));
    m_editButton = PageToolButton(this, QStringLiteral("EditAlarmBtn"), tr(" &Edit "),
                                  QStringLiteral(":/brisken/edit.svg"), tr("Edit selected alarm"));
    m_deleteButton =
        PageToolButton(this, QStringLiteral("DelAlarmBtn"), tr(" &Delete "),
                       QStringLiteral(":/brisken/delete.svg"), tr("Delete selected alarm"));
    connect(m_newButton, &QToolButton::clicked, this, &TAlarmsPage::NewAlarm);
    connect(m_editButton, &QToolButton::clicked, this, &TAlarmsPage::EditAlarmBtnClick);
    connect(m_deleteButton, &QToolButton::clicked, this, &TAlarmsPage::DelAlarmBtnClick);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("AlarmsListView"));
    m_list->setAccessibleName(tr("Alarms"));
    m_emptyHint = SetEmptyListHint(m_list, EmptyHint());
    m_list->setHeaderLabels({tr("Description"), tr("Time"), tr("Recurrence")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // SelectedAlarm relies on this when it takes the first selected row.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAllColumnsShowFocus(true);
    // Set before the widths below are worked out, because CellWidth measures with the list's font.
    QFont font = m_list->font();
    font.setPixelSize(13);
    m_list->setFont(font);
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(1, 80);
    // The classic width, wider where the user's language needs more room for a recurrence.
    m_recurrenceWidth = std::max(100, header->sectionSizeHint(2));
    // The widest of 100, the header's own need and each plain recurrence text wins. With a header
    // of 90 and a longest text of 130, the column gets 130.
    for (const TAlarmKind kind : AlarmKinds)
        m_recurrenceWidth = std::max(m_recurrenceWidth, CellWidth(RecurrenceText(kind)));
    header->resizeSection(2, m_recurrenceWidth);
    // The list has the keyboard focus and its own size, so its Delete key and its resizing are
    // caught through eventFilter.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TAlarmsPage::UpdateAlarmButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TAlarmsPage::EditAlarmBtnClick);
    // Emitted for changes made by the program as well, which is why the code that alters listed
    // items blocks the list's signals.
    connect(m_list, &QTreeWidget::itemChanged, this, &TAlarmsPage::AlarmItemChanged);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    toolbar->addWidget(m_newButton);
    toolbar->addWidget(m_editButton);
    toolbar->addWidget(m_deleteButton);
    toolbar->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(toolbar);
    layout->addWidget(m_list, 1);

    // Nothing is selected yet, so Edit and Delete start disabled.
    UpdateAlarmButtons();
}

void TAlarmsPage::NewAlarm()
{
    // There is one dialog for both uses. Filling it again while open would overwrite the user's
    // input and change which alarm OK writes to.
    if (m_alarmForm.IsVisible())
        return;
    // An empty m_editing tells DialogFinished to append an alarm. The document stays untouched
    // until then, so Cancel has nothing to undo.
    m_editing.reset();
    m_alarmForm->SetDefaults();
    m_alarmForm->open();
}

void TAlarmsPage::EditAlarm(const IXMLAlarmInfoType &alarm)
{
    if (m_alarmForm.IsVisible() || !alarm)
        return;
    // Keeps the alarm itself rather than its row, as rows may shift while the dialog is open.
    m_editing = alarm;
    m_alarmForm->LoadAlarm(*alarm);
    m_alarmForm->open();
}

void TAlarmsPage::DialogFinished(int result)
{
    // Taken and emptied in one step, so a cancelled dialog leaves no alarm behind either.
    const IXMLAlarmInfoType editing = std::exchange(m_editing, nullptr);
    if (result != QDialog::Accepted)
        return;
    // An alarm deleted while its dialog was open (a Stop of a one-time alarm)
    // comes back rather than losing what the user just confirmed.
    const IXMLAlarmType alarms = m_document.Alarm();
    // A new alarm and one no longer in the document both end in Add; otherwise the edited alarm
    // keeps its place.
    const IXMLAlarmInfoType target =
        editing && alarms->IndexOf(editing) >= 0 ? editing : alarms->Add();
    // Puts the general hint back in case OneTimeAlarmRemoved had replaced it.
    m_emptyHint->setText(EmptyHint());
    m_alarmForm->SaveAlarm(*target);
    // Must follow SaveAlarm, so the row shows the new values, and precede the selection, since
    // refilling replaces the items. Afterwards the alarm's index in the document is its row.
    FillAlarmList();
    // The alarm just confirmed stays in view, selected, ready for Edit or Delete.
    if (QTreeWidgetItem *item = m_list->topLevelItem(alarms->IndexOf(target))) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

// The player is kept even if no dialog exists yet; the factory in the constructor passes it on
// when one is made.
void TAlarmsPage::SetSoundPlayer(TSoundPlayer *player)
{
    m_player = player;
    if (TAlarmForm *form = m_alarmForm.IfMade())
        form->SetSoundPlayer(player);
}

QString TAlarmsPage::EmptyHint()
{
    return tr("No alarms yet.\nClick New to set one.");
}

void TAlarmsPage::OneTimeAlarmRemoved(const QString &title, TDateTime time)
{
    // Both values go into one arg call, so a title that itself contains "%2" is not filled in.
    m_emptyHint->setText(tr("%1 at %2 was removed after it rang.\nClick New to set another one.")
                             .arg(title, AlarmTimeText(time)));
}

// Rebuilds all rows from the document. The old selection is lost, so a caller that wants a row
// selected has to select it afterwards.
void TAlarmsPage::FillAlarmList()
{
    m_list->setUpdatesEnabled(false);
    // Keeps AlarmItemChanged and the selection handler from running on a half-built list. The
    // buttons are therefore updated by hand at the end.
    const QSignalBlocker filling(m_list);
    m_list->clear();
    // Taken from the same list and in the same order as the items made below, which keeps index
    // and row in step.
    m_rows = m_document.Alarm()->Items();
    QList<QTreeWidgetItem *> items;
    for (const IXMLAlarmInfoType &alarm : m_rows) {
        // A hand-edited alarm with unreadable values still gets its row, with
        // nothing where a value cannot be read. Only the fields shown are read:
        // reading a missing field adds it to the document, empty.
        TFieldReader read;
        const std::optional<TDateTime> time = ReadAlarmTime(*alarm, read);
        const std::optional<TAlarmKind> kind = ReadAlarmKind(*alarm, read);
        QString recurrence = kind ? RecurrenceText(*kind) : QString();
        if (const std::optional<TDateTime> snoozed = ReadSnoozedUntil(*alarm))
            recurrence = SnoozedRecurrenceText(recurrence, *snoozed);
        // The description column is the wide one: the mark fits there.
        const std::optional<TDateTime> missed = ReadMissedAt(*alarm);
        auto *item = new QTreeWidgetItem(
            QStringList{missed ? MissedTitleText(alarm->Title(), *missed) : alarm->Title(),
                        time ? AlarmTimeText(*time) : QString(), recurrence});
        // Gives the whole text where the column is too narrow for it.
        item->setToolTip(2, recurrence);
        // The box switches the alarm on and off.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, AlarmEnabled(*alarm) ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(0, tr("Switch the alarm on or off"));
        // Has to come after setCheckState, because the colour is chosen from the box.
        ShowEnabled(item);
        if (missed) {
            // Marked until the user has seen it.
            item->setIcon(0, QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                              style()->standardIcon(QStyle::SP_MessageBoxWarning)));
            QFont bold = m_list->font();
            bold.setBold(true);
            for (int column = 0; column < 3; ++column)
                item->setFont(column, bold);
            // A page filled while hidden has shown nobody its marks; showEvent notes them once it
            // appears.
            m_marksShown = m_marksShown || isVisible();
        }
        items << item;
    }
    m_list->addTopLevelItems(items);
    // A snoozed alarm's longer text ("Once, snoozed until 21:36") widens the column.
    m_neededRecurrenceWidth = m_recurrenceWidth;
    // Starts from the plain width and only grows, so the column does not shrink below it when the
    // texts are short.
    for (const QTreeWidgetItem *item : items)
        m_neededRecurrenceWidth = std::max(m_neededRecurrenceWidth, CellWidth(item->text(2)));
    FitRecurrenceColumn();
    m_list->setUpdatesEnabled(true);
    UpdateAlarmButtons();
}

void TAlarmsPage::FitRecurrenceColumn()
{
    // As wide as the texts need, as far as the title keeps half the list. The
    // list's own width: its viewport is resized only after the list hears of it.
    const int room =
        std::max(m_recurrenceWidth, m_list->width() / 2 - m_list->header()->sectionSize(1));
    // With a list 600 wide, a time column of 80 and a plain width of 130, room is 220, so a text
    // needing 260 gets 220. At a list width of 300 half would leave 70, and the plain width of 130
    // holds.
    m_list->header()->resizeSection(2, std::min(m_neededRecurrenceWidth, room));
}

// Asks the style for the size of a made-up cell, so its margins around the text are counted, which
// the font metrics alone would not give.
int TAlarmsPage::CellWidth(const QString &text) const
{
    QStyleOptionViewItem cell;
    cell.initFrom(m_list);
    cell.font = m_list->font();
    cell.fontMetrics = QFontMetrics(cell.font);
    // Tells the style that the cell has text; without it the text would not count towards the
    // size.
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.text = text;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), m_list).width();
}

// Goes by the item's check box, not by the alarm. Setting the colour of a listed item emits
// itemChanged, so signals must be blocked by the caller.
void TAlarmsPage::ShowEnabled(QTreeWidgetItem *item)
{
    // An alarm switched off stays in the list, greyed.
    const bool enabled = item->checkState(0) == Qt::Checked;
    const QBrush text =
        m_list->palette().brush(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < 3; ++column)
        item->setForeground(column, text);
}

void TAlarmsPage::AlarmItemChanged(QTreeWidgetItem *item, int column)
{
    const int row = m_list->indexOfTopLevelItem(item);
    // Only the first column has a box, and an item that is not a top-level row gives -1.
    if (column != 0 || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const IXMLAlarmInfoType &alarm = m_rows[static_cast<size_t>(row)];
    const bool enabled = item->checkState(0) == Qt::Checked;
    // The signal also reports changes of text, icon or colour; the document is written only when
    // the box really differs from it.
    if (enabled == AlarmEnabled(*alarm))
        return;
    SetAlarmEnabled(*alarm, enabled);
    // The new colours would otherwise call this method again for each column. The list is not
    // refilled, so the selection stays.
    const QSignalBlocker showing(m_list);
    ShowEnabled(item);
}

// Translates the selected row into its alarm through m_rows. A row without a counterpart there
// gives nullptr, just like no selection.
IXMLAlarmInfoType TAlarmsPage::SelectedAlarm() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<size_t>(row)];
}

void TAlarmsPage::UpdateAlarmButtons()
{
    const bool selected = SelectedAlarm() != nullptr;
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

void TAlarmsPage::EditAlarmBtnClick()
{
    // A double click arrives here as well, after the first click has selected the row.
    if (const IXMLAlarmInfoType alarm = SelectedAlarm())
        EditAlarm(alarm);
}

// Reached from the button and from the Delete key. The box does not block, so the deletion itself
// happens in the handler below, which holds on to the alarm chosen now.
void TAlarmsPage::DelAlarmBtnClick()
{
    const IXMLAlarmInfoType alarm = SelectedAlarm();
    if (!alarm)
        return;
    auto *box = new QMessageBox(QMessageBox::Question, tr("Confirm"),
                                tr("Are you sure you want to delete this alarm?"),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("ConfirmDeleteBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, alarm] {
        // Leaving the box by Escape counts as No.
        if (box->standardButton(box->clickedButton()) != QMessageBox::Yes)
            return;
        // By identity, not by row: the list may have changed while the box was open.
        m_document.Alarm()->Remove(alarm);
        // Needed at once, as m_rows still lists the removed alarm.
        FillAlarmList();
    });
    box->open();
}

void TAlarmsPage::ClearMissedMarks()
{
    m_marksShown = false;
    bool cleared = false;
    for (const IXMLAlarmInfoType &alarm : m_document.Alarm()->Items()) {
        if (ReadMissedAt(*alarm)) {
            SetMissedAt(*alarm, std::nullopt);
            cleared = true;
        }
    }
    // Without a mark to take away the list is left alone, which preserves its selection.
    if (cleared)
        FillAlarmList();
}

void TAlarmsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Covers rows filled while the page was hidden, for which FillAlarmList did not set the flag.
    for (const IXMLAlarmInfoType &alarm : m_rows)
        if (ReadMissedAt(*alarm))
            m_marksShown = true;
}

void TAlarmsPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The page was on screen with its marks: the user has seen them.
    if (m_marksShown)
        ClearMissedMarks();
}

bool TAlarmsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, so a held key does not ask repeatedly. Without a selection
    // DelAlarmBtnClick does nothing.
    if (watched == m_list && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
        DelAlarmBtnClick();
    if (watched == m_list && event->type() == QEvent::Resize)
        FitRecurrenceColumn();
    // The event is passed on, so the list still handles it itself.
    return QWidget::eventFilter(watched, event);
}

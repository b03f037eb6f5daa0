/*
 * Shows the document's world clocks as a list, with a side panel for the selected one and buttons
 * to add, edit and delete. Rows hold only texts: the caption in column 0 is the link back to the
 * clock and, through it, to the zone. FillWorldClockList() rebuilds the rows from the document,
 * UpdateWorldClockTimes() fills in their times, and UpdateSelectedClock() and
 * UpdateWorldClockButtons() bring panel and buttons in line with the selection. The zone list may
 * be loaded late, so code that needs it goes through ZoneList().
 */
#include "worldtime/WorldTimePageF.h"

#include "base/ClockU.h"

#include "base/DataPathsU.h"
#include "base/components/EmptyListHintF.h"
#include "base/components/LcdDisplayF.h"
#include "base/components/PageToolbarF.h"
#include "base/components/WindowHelpersF.h"
#include "config/ConfigU.h"
#include "worldtime/AddZoneClockF.h"
#include "worldtime/MapPictureF.h"
#include "worldtime/TimeZonesF.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldClockRecordU.h"
#include "worldtime/WorldClocksU.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Passes an empty loader and sets the ready list afterwards. While the other constructor builds
// the page there is thus neither list nor loader, so nothing in it may call ZoneList().
TWorldTimePage::TWorldTimePage(const TRegistryTimeZones &zones, TXMLConfigType &document,
                               const TDataPaths &paths, QWidget *parent)
    : TWorldTimePage(TZonesLoader(), document, paths, parent)
{
    m_zones = &zones;
}

TWorldTimePage::~TWorldTimePage() = default;

TWorldTimePage::TWorldTimePage(TZonesLoader loadZones, TXMLConfigType &document,
                               const TDataPaths &paths, QWidget *parent)
    : QWidget(parent)
    , m_loadZones(std::move(loadZones))
    , m_document(document)
    , m_paths(paths)
    , m_list(new QTreeWidget(this))
    , m_image7(new TMapPicture(this))
    , m_timeLabel(new TLcdDisplay(QString(), 34, this))
    , m_cpLabel(new QLabel(this))
    , m_tzLabel(new QLabel(this))
    , m_mapForm([this] { return new TTimeZonesForm(m_paths, this); })
    , m_clockForm([this] {
        // ZoneList() is called when this lambda runs, not when the page is built, which keeps page
        // creation from loading the zones. The callback refills the rows after a change made in
        // the form; NewWorldClock() counts on that when it takes the last row as the new one.
        return new TAddTzForm(
            ZoneList(), *MapForm(), m_paths, [this] { FillWorldClockList(); }, this);
    })
    , m_timeFormat(LongTimeFormat())
{
    setObjectName(QStringLiteral("WorldTimeContent"));
    m_newButton = PageToolButton(this, QStringLiteral("TBXItem5"), tr(" &New "),
                                 QStringLiteral(":/brisken/new.svg"), tr("Add new world clock"));
    m_editButton =
        PageToolButton(this, QStringLiteral("EditTzBtn"), tr(" &Edit "),
                       QStringLiteral(":/brisken/edit.svg"), tr("Edit selected world clock"));
    m_deleteButton =
        PageToolButton(this, QStringLiteral("DelTzBtn"), tr(" &Delete "),
                       QStringLiteral(":/brisken/delete.svg"), tr("Delete selected world clock"));
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    bar->addWidget(m_newButton);
    bar->addWidget(m_editButton);
    bar->addWidget(m_deleteButton);
    bar->addStretch();
    // No row is selected yet, and both actions need one.
    m_editButton->setEnabled(false);
    m_deleteButton->setEnabled(false);

    m_list->setObjectName(QStringLiteral("WorldTimeLV"));
    m_list->setAccessibleName(tr("World clocks"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr("City/Person"), tr("Time"), tr("Difference")});
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_list->header()->resizeSection(1, 100);
    // "Tomorrow, +10:30 h" fits; the names get what is left.
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->header()->setSectionsMovable(false);
    // Two filters are needed: key events reach the list itself, while mouse events go to its
    // viewport.
    m_list->installEventFilter(this);
    SetEmptyListHint(m_list, tr("No world clocks yet.\nClick New and type a city's name."));
    m_list->viewport()->installEventFilter(this);

    m_image7->setObjectName(QStringLiteral("Image7"));
    m_image7->setToolTip(tr("Click to see a map of the world time zones"));
    m_image7->setPixmap(ReadPngPixmap(m_paths.AssetsDir + QStringLiteral("maps/WorldTimeMap.png"),
                                      qApp->devicePixelRatio()));
    m_image7->setFrameShape(QFrame::Box);

    auto *timeGroup = new QGroupBox(tr(" Time "), this);
    m_timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_timeLabel->setToolTip(tr("Current time at the selected time zone"));
    m_timeLabel->setText(QStringLiteral("00:00:00"));
    m_timeLabel->setStyleSheet(QStringLiteral("color: navy;"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    auto *timeLayout = new QVBoxLayout(timeGroup);
    timeLayout->addWidget(m_timeLabel);

    QFont bold = font();
    bold.setBold(true);
    m_cpLabel->setObjectName(QStringLiteral("CpLabel"));
    m_cpLabel->setFont(bold);
    m_tzLabel->setObjectName(QStringLiteral("TzLabel"));
    m_tzLabel->setFont(bold);
    m_tzLabel->setWordWrap(true);

    auto *panel = new QVBoxLayout;
    panel->addWidget(m_image7, 0, Qt::AlignHCenter);
    panel->addSpacing(6);
    panel->addWidget(timeGroup);
    panel->addWidget(new QLabel(tr("City/Person:"), this));
    panel->addWidget(m_cpLabel);
    panel->addSpacing(4);
    panel->addWidget(new QLabel(tr("Time Zone:"), this));
    panel->addWidget(m_tzLabel);
    panel->addStretch(1);
    auto *panelBox = new QWidget(this);
    panelBox->setLayout(panel);
    panelBox->setFixedWidth(260);

    auto *body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addWidget(panelBox);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    // Ready for the first show: the panel is empty until a clock is selected.
    m_timeLabel->clear();

    connect(m_newButton, &QToolButton::clicked, this, &TWorldTimePage::NewWorldClock);
    connect(m_editButton, &QToolButton::clicked, this, &TWorldTimePage::EditTzBtnClick);
    connect(m_deleteButton, &QToolButton::clicked, this, &TWorldTimePage::DelTzBtnClick);
    connect(m_image7, &TMapPicture::Clicked, this, &TWorldTimePage::ShowTimeZoneMap);
}

// Loads the zones on first use and keeps them for the page's life. When the list was given to the
// constructor, m_zones is already set and the loader is not touched.
const TRegistryTimeZones &TWorldTimePage::ZoneList() const
{
    if (!m_zones) {
        // The loader has to return a list, because the pointer is dereferenced below. It runs
        // once; clearing it afterwards releases whatever it holds.
        m_ownedZones = m_loadZones();
        m_loadZones = nullptr;
        m_zones = m_ownedZones.get();
    }
    return *m_zones;
}

void TWorldTimePage::showEvent(QShowEvent *event)
{
    // Qt already counts the widget as visible when this event arrives, so the visibility test in
    // UpdateWorldClockTimes() lets the update through.
    QWidget::showEvent(event);
    // The times left out while the zone list was not read yet.
    UpdateWorldClockTimes();
}

// The list allows a single selection, so the first selected item is the only one; -1 means none.
int TWorldTimePage::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

const TRegistryTimeZone *TWorldTimePage::ZoneOfClockRow(int index) const
{
    // Callers may pass -1 or a row that no longer exists and get null, before the zone list is
    // asked for.
    if (index < 0 || index >= m_list->topLevelItemCount())
        return nullptr;
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    // Resolved by caption, not by position: if two clocks share a caption, both rows get the first
    // clock's zone.
    return ZoneOfClockCaption(*worldTime, ZoneList(), m_list->topLevelItem(index)->text(0));
}

const TRegistryTimeZone *TWorldTimePage::ZoneByDisplayName(const QString &text) const
{
    return ZoneList().FindByDisplayName(text);
}

// Rebuilds all rows, which drops the selection and makes earlier item pointers invalid. Time and
// difference start empty and are filled by UpdateWorldClockTimes(), at once or, on a hidden page
// without zones, when it is shown.
void TWorldTimePage::FillWorldClockList()
{
    // Painting is held back so that the emptied list does not flash before the new rows are in.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem *> rows;
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    for (const TWorldClockRecord &clock : ReadWorldClocks(*worldTime))
        rows.append(new QTreeWidgetItem(QStringList{clock.Caption, QString(), QString()}));
    m_list->addTopLevelItems(rows);
    m_list->setUpdatesEnabled(true);
    UpdateWorldClockTimes();
    UpdateWorldClockButtons();
}

bool TWorldTimePage::HasClocks() const
{
    return m_list->topLevelItemCount() > 0;
}

void TWorldTimePage::UpdateWorldClockTimes()
{
    // Times nobody sees are no reason to read the zone list (a run that
    // starts hidden); showing the page fills them in.
    if (!m_zones && (!isVisible() || m_list->topLevelItemCount() == 0))
        return;
    const QLocale locale = QLocale::system();
    QStringList captions;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        captions.append(m_list->topLevelItem(row)->text(0));
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    // One lookup for all rows instead of a pass over the document per row; the captions were
    // gathered in row order, so zones[row] fits the row. A row whose zone is null keeps the texts
    // it has.
    const auto zones = ZonesOfClockCaptions(*worldTime, ZoneList(), captions);
    // ZoneTimeNow() reads the clock again for each row, slightly later than this; the difference
    // is rounded to whole minutes, so it does not show.
    const TDateTime here = Clock().Now();
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        if (const TRegistryTimeZone *zone = zones[static_cast<size_t>(row)]) {
            const TDateTime there = ZoneTimeNow(*zone);
            QTreeWidgetItem *item = m_list->topLevelItem(row);
            item->setText(1, locale.toString(TimeOf(there), m_timeFormat));
            item->setText(2, ClockDifferenceText(there, here, locale));
        }
    }
}

void TWorldTimePage::UpdateSelectedClock()
{
    const int row = SelectedRow();
    // No selection and a clock with an unknown zone are treated alike: the whole panel goes blank
    // instead of showing a name without a time.
    const TRegistryTimeZone *zone = row >= 0 ? ZoneOfClockRow(row) : nullptr;
    if (!zone) {
        m_timeLabel->clear();
        m_cpLabel->clear();
        m_tzLabel->clear();
        return;
    }
    // The panel has a fixed 24-hour format, unlike the rows, which follow the user's long time
    // format.
    m_timeLabel->setText(TimeOf(ZoneTimeNow(*zone)).toString(QStringLiteral("HH:mm:ss")));
    m_cpLabel->setText(m_list->topLevelItem(row)->text(0));
    m_tzLabel->setText(ReadableZoneName(zone->KeyName, QLocale::system()));
}

void TWorldTimePage::UpdateWorldClockButtons()
{
    const bool selected = SelectedRow() >= 0;
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

// Lets the form create the clock, then moves selection and view to it. When the form reports
// false, selection, buttons and panel stay as they were.
void TWorldTimePage::NewWorldClock()
{
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    if (!m_clockForm->NewWorldClock(*worldTime))
        return;
    // The new clock is the last row: selected, its time shown in the panel.
    if (QTreeWidgetItem *item = m_list->topLevelItem(m_list->topLevelItemCount() - 1)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    // Selecting from code sends no mouse release, which is what makes eventFilter() refresh these
    // two, so they are called here.
    UpdateWorldClockButtons();
    UpdateSelectedClock();
}

void TWorldTimePage::EditTzBtnClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    const IXMLClockType clock = ClockByCaption(*worldTime, m_list->topLevelItem(row)->text(0));
    // The zone is null when the clock's key is not in the zone list, so the form has to cope with
    // having no zone to start from.
    m_clockForm->EditWorldClock(clock, ZoneOfClockRow(row));
}

void TWorldTimePage::DelTzBtnClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QMessageBox box(QMessageBox::Question, tr("Confirm"),
                    tr("Are you sure you want to delete this world clock?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ExecModalToOwner(box) != QMessageBox::Yes)
        return;
    // The list may have been rebuilt while the question waited.
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    // A refill during the question leaves new, unselected items, and fewer rows may leave none at
    // this position. In both cases nothing is deleted, because the user's answer was about another
    // item.
    if (!item || !item->isSelected())
        return;
    const IXMLWorldTimeType worldTime = m_document.WorldTime();
    // The clock leaves the document before the row goes, as the row's caption is needed to find
    // it. If the document no longer has it, only the row is removed.
    if (const IXMLClockType clock = ClockByCaption(*worldTime, item->text(0)))
        worldTime->Remove(clock);
    // Deleting a tree item also takes it out of the list; `item` must not be used from here on.
    delete item;
    // The view would move the selection to a neighbour; the deleted clock's
    // row leaves none, so buttons and panel agree with what is shown.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    m_deleteButton->setEnabled(false);
    UpdateWorldClockButtons();
    UpdateSelectedClock();
}

void TWorldTimePage::ShowTimeZoneMap()
{
    m_mapForm->ShowMap();
}

// Sees events before the list and its viewport do; returning true keeps an event from them.
bool TWorldTimePage::eventFilter(QObject *watched, QEvent *event)
{
    // Does the same as the Delete button, including the question, and does nothing without a
    // selection.
    if (watched == m_list && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DelTzBtnClick();
        return true;
    }
    // Swallowed even when no row is selected, so the view's own double-click handling does not
    // run.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (SelectedRow() >= 0)
            EditTzBtnClick();
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // After the view has handled the press, the selection is the clicked row's.
        UpdateWorldClockButtons();
        // The release is then passed on, because the view still needs it to finish the click.
        UpdateSelectedClock();
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Runs the modal dialog that adds a world clock or edits one, pairing a caption with a time zone.
 * The zone can come from two lists, a click on the map, or a suggestion for the typed city; each
 * route sets m_selectedZoneKey and calls SyncZoneCombos, which makes both lists show it.
 * OkButtonClick validates and closes the dialog, and only then does NewWorldClock or
 * EditWorldClock write the clock through SaveWorldClock. Saving reads the zone from the offset
 * list, so a key that was never synced to the lists is not stored.
 */
#include "worldtime/AddZoneClockF.h"

#include "base/DataPathsU.h"
#include "base/LocalZoneU.h"
#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"
#include "worldtime/MapPictureF.h"
#include "worldtime/TimeZonesF.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldClockRecordU.h"
#include "worldtime/WorldClocksU.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QComboBox *ZoneCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setMaxVisibleItems(20);
    // Without this the Fusion popup lists all six hundred zones at once.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    combo->setMinimumWidth(320);
    return combo;
}

void PlainMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    ExecModalToOwner(box);
}

} // namespace

TAddTzForm::TAddTzForm(const TRegistryTimeZones &zones, TTimeZonesForm &map,
                       const TDataPaths &paths, std::function<void()> onSaved, QWidget *parent)
    : TDialogFrame({tr("World Clock"), tr("Choose the time zone for the world clock"),
                    QIcon(QStringLiteral(":/brisken/worldtime.svg")), QString()},
                   nullptr, parent)
    , m_zones(zones)
    , m_map(map)
    , m_onSaved(std::move(onSaved))
    , m_captionEdit(new QLineEdit(this))
    , m_tzCombo(ZoneCombo(QStringLiteral("TzCombo"), this))
    , m_tzByNameCombo(ZoneCombo(QStringLiteral("TzByNameCombo"), this))
    , m_image7(new TMapPicture(this))
    , m_names(ZoneInfoDir(), paths.AssetsDir)
    , m_completer(new QCompleter(this))
    , m_suggestionModel(new QStringListModel(this))
{
    setObjectName(QStringLiteral("AddTzForm"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Header()->setObjectName(QStringLiteral("HeaderPanel"));

    m_captionEdit->setObjectName(QStringLiteral("CaptionEdit"));
    m_captionEdit->setToolTip(tr("Enter a city's or a person's name for which the Clock is about"));
    m_captionEdit->setPlaceholderText(tr("Type a city or country to find its zone"));
    // The search ranks the zones itself; the completer only shows its answer.
    m_completer->setObjectName(QStringLiteral("ZoneCompleter"));
    m_completer->setModel(m_suggestionModel);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    // Attached by setWidget rather than as the line edit's own completer, so the edit does not
    // filter or insert text itself; ChooseSuggestion writes the city.
    m_completer->setWidget(m_captionEdit);
    // textEdited fires for the user's typing only, so the setText calls in this dialog start no
    // new search.
    connect(m_captionEdit, &QLineEdit::textEdited, this, &TAddTzForm::CaptionEdited);
    // The popup is unfiltered, so its row is also the index into m_suggestions.
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { ChooseSuggestion(index.row()); });
    m_image7->setObjectName(QStringLiteral("Image7"));
    m_image7->setToolTip(tr("Pick a time zone by clicking a location on the world map"));
    m_image7->setAccessibleName(tr("World map"));
    m_image7->setPixmap(ReadPngPixmap(paths.AssetsDir + QStringLiteral("maps/PickMap.png"),
                                      qApp->devicePixelRatio()));
    m_image7->setFrameShape(QFrame::Box);

    auto *group = new QGroupBox(tr(" Choose Time Zone "), this);
    auto *grid = new QGridLayout(group);
    // Each label names its control for a screen reader (its buddy).
    const auto addLabel = [&](const QString &text, QWidget *control, int row, int column) {
        auto *label = new QLabel(text, group);
        label->setBuddy(control);
        grid->addWidget(label, row, column);
    };
    addLabel(tr("Choose by Time Offset:"), m_tzCombo, 0, 0);
    grid->addWidget(m_tzCombo, 1, 0);
    addLabel(tr("Choose by Zone Name:"), m_tzByNameCombo, 2, 0);
    grid->addWidget(m_tzByNameCombo, 3, 0);
    // The empty last row takes up the extra height of the map beside it, which keeps the lists
    // together at the top.
    grid->setRowStretch(4, 1);
    addLabel(tr("Click to Pick:"), m_image7, 0, 1);
    grid->addWidget(m_image7, 1, 1, 4, 1, Qt::AlignTop);

    QPushButton *ok = AddButton(tr("&OK"), QStringLiteral("OkButton"));
    QPushButton *cancel = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    ok->setDefault(true);

    SetBodyMargins(QMargins(10, 8, 10, 10));
    auto *captionLabel = new QLabel(tr("City/Person:"), this);
    captionLabel->setBuddy(m_captionEdit);
    Body()->addWidget(captionLabel);
    Body()->addWidget(m_captionEdit);
    Body()->addSpacing(6);
    Body()->addWidget(group);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires on the user's choice only, so the setCurrentIndex calls in SyncZoneCombos do
    // not come back into these handlers.
    connect(m_tzCombo, &QComboBox::activated, this, &TAddTzForm::TzComboChange);
    connect(m_tzByNameCombo, &QComboBox::activated, this, &TAddTzForm::TzByNameComboChange);
    connect(m_image7, &TMapPicture::Clicked, this, &TAddTzForm::Image7Click);
    connect(ok, &QPushButton::clicked, this, &TAddTzForm::OkButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FillZoneCombos();
}

// Fills both lists with the same zones in different orders. Each item carries the zone's key as
// its data, which is how one list's choice is found in the other.
void TAddTzForm::FillZoneCombos()
{
    m_tzCombo->clear();
    m_tzByNameCombo->clear();
    // Places only: an alias such as "US/Samoa" or "Etc/GMT+12" would list a zone twice.
    std::vector<const TRegistryTimeZone *> places;
    for (const TRegistryTimeZone *zone : ZonesByBias(m_zones)) {
        if (!m_names.IsPlace(zone->KeyName))
            continue;
        places.push_back(zone);
        m_tzCombo->addItem(m_names.OffsetListName(*zone), zone->KeyName);
    }
    const QCollator collator;
    // Compares city names by the locale's rules; cities that compare equal keep their order from
    // ZonesByBias.
    std::stable_sort(places.begin(), places.end(), [&collator](const auto *a, const auto *b) {
        return collator.compare(ZoneCityName(a->KeyName), ZoneCityName(b->KeyName)) < 0;
    });
    for (const TRegistryTimeZone *zone : places)
        m_tzByNameCombo->addItem(m_names.ListName(*zone), zone->KeyName);
    // A combo box selects its first item when it is filled, so this clears it. Index -1 is what
    // OkButtonClick takes as no zone chosen.
    m_tzCombo->setCurrentIndex(-1);
    m_tzByNameCombo->setCurrentIndex(-1);
}

// Makes a known zone selectable even if FillZoneCombos left it out, such as a saved clock's alias.
// It is appended to both lists and stays there; a key that m_zones does not know adds nothing.
// Checking one list is enough, since both receive the same keys.
void TAddTzForm::EnsureListed(const QString &key)
{
    const TRegistryTimeZone *zone = m_zones.FindByKey(key);
    if (!zone || m_tzCombo->findData(zone->KeyName) >= 0)
        return;
    m_tzCombo->addItem(zone->DisplayName, zone->KeyName);
    m_tzByNameCombo->addItem(zone->DisplayName, zone->KeyName);
}

void TAddTzForm::SyncZoneCombos()
{
    // An empty key leaves the lists as they are, so code that clears the key must also reset both
    // indexes to -1.
    if (m_selectedZoneKey.isEmpty())
        return;
    EnsureListed(m_selectedZoneKey);
    const int byOffset = m_tzCombo->findData(m_selectedZoneKey);
    const int byName = m_tzByNameCombo->findData(m_selectedZoneKey);
    // Both lists move or neither does, so they do not end up showing different zones.
    if (byOffset < 0 || byName < 0)
        return;
    m_tzCombo->setCurrentIndex(byOffset);
    m_tzByNameCombo->setCurrentIndex(byName);
}

void TAddTzForm::CaptionEdited(const QString &text)
{
    // Kept in the same order as the labels, so that ChooseSuggestion can find the match by its
    // row.
    m_suggestions = m_names.Search(m_zones, text);
    QStringList labels;
    for (const TZoneMatch &match : m_suggestions)
        labels << match.Label;
    m_suggestionModel->setStringList(labels);
    if (labels.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void TAddTzForm::ChooseSuggestion(int index)
{
    if (index < 0 || index >= static_cast<int>(m_suggestions.size()))
        return;
    // Replaces the partly typed text with the match's city as well as taking its zone, so one
    // choice fills the whole dialog.
    const TZoneMatch match = m_suggestions[static_cast<size_t>(index)];
    m_selectedZoneKey = match.Key;
    SyncZoneCombos();
    m_captionEdit->setText(match.City);
}

// Returns true only if a clock was added. The clock is created after the dialog is accepted, so
// cancelling leaves worldTime untouched.
bool TAddTzForm::NewWorldClock(TXMLWorldTimeType &worldTime)
{
    // The dialog object is reused and exec is modal, so a second request while it is open is
    // refused.
    if (isVisible())
        return false;
    m_captionEdit->clear();
    m_startCaption.clear();
    // A new clock starts without a zone, not with the previous clock's.
    m_selectedZoneKey.clear();
    m_tzCombo->setCurrentIndex(-1);
    m_tzByNameCombo->setCurrentIndex(-1);
    if (exec() != QDialog::Accepted)
        return false;
    const IXMLClockType clock = worldTime.Add();
    SaveWorldClock(*clock);
    return true;
}

// Returns true only if the clock was saved. A null zone means the clock's zone could not be
// resolved, and the dialog then opens with no zone chosen.
bool TAddTzForm::EditWorldClock(const IXMLClockType &clock, const TRegistryTimeZone *zone)
{
    if (isVisible() || !clock)
        return false;
    // Remembered so that OkButtonClick can tell a newly typed city from the caption the clock
    // already had.
    m_startCaption = ReadWorldClock(*clock).Caption;
    m_captionEdit->setText(m_startCaption);
    if (zone) {
        // The lists are not touched here; showEvent brings them in line with the key when exec
        // shows the dialog.
        m_selectedZoneKey = zone->KeyName;
    } else {
        // A zone this computer does not know: nothing can be preselected, and
        // the previous use's choice must not slip in unseen.
        m_selectedZoneKey.clear();
        m_tzCombo->setCurrentIndex(-1);
        m_tzByNameCombo->setCurrentIndex(-1);
    }
    if (exec() != QDialog::Accepted)
        return false;
    SaveWorldClock(*clock);
    return true;
}

void TAddTzForm::SaveWorldClock(TXMLClockType &clock)
{
    // If the key is not found, the clock keeps the zone it had and only the caption changes.
    if (const TRegistryTimeZone *zone = m_zones.FindByKey(m_tzCombo->currentData().toString()))
        clock.SetTimeZone(zone->KeyName);
    clock.SetCaption(m_captionEdit->text());
    // Called last, when the clock already holds its new zone and caption.
    if (m_onSaved)
        m_onSaved();
}

void TAddTzForm::showEvent(QShowEvent *event)
{
    // Done before the dialog appears, so the zone set by EditWorldClock is already selected.
    SyncZoneCombos();
    TDialogFrame::showEvent(event);
    m_captionEdit->setFocus();
}

void TAddTzForm::TzComboChange()
{
    if (m_tzCombo->currentIndex() >= 0)
        m_selectedZoneKey = m_tzCombo->currentData().toString();
    SyncZoneCombos();
}

void TAddTzForm::TzByNameComboChange()
{
    if (m_tzByNameCombo->currentIndex() >= 0)
        m_selectedZoneKey = m_tzByNameCombo->currentData().toString();
    SyncZoneCombos();
}

void TAddTzForm::Image7Click()
{
    // Without a picked offset, the earlier choice stands; the same holds if no place matches the
    // offset.
    const std::optional<double> picked = m_map.PickOffset();
    if (!picked)
        return;
    // The place nearest the click, never an alias ("Asia/Kolkata", not "Asia/Calcutta").
    if (const TRegistryTimeZone *zone =
            m_names.PlaceWithBaseOffset(m_zones, *picked, m_map.PickedLonLat()))
        m_selectedZoneKey = zone->KeyName;
    SyncZoneCombos();
}

// Checks in order: a typed city may supply the missing zone, then a zone is required, then a
// caption. Each failure shows a message and leaves the dialog open.
void TAddTzForm::OkButtonClick()
{
    // No zone chosen: a city typed here that names one zone is taken, never a guess.
    const QString typed = m_captionEdit->text().trimmed();
    // The caption is looked up only while no zone is selected, so a person's name is accepted once
    // a zone is chosen. An unchanged caption is not looked up either: a clock called "Paris" whose
    // zone is unknown leads to the request to choose a zone, not to a silent replacement.
    if (m_tzCombo->currentIndex() < 0 && !typed.isEmpty() && typed != m_startCaption.trimmed()) {
        if (const TRegistryTimeZone *zone = m_names.ZoneNamed(m_zones, typed)) {
            m_selectedZoneKey = zone->KeyName;
            SyncZoneCombos();
        } else {
            PlainMessage(this, tr("No time zone is known by the name \"%1\". Choose one of the "
                                  "suggestions, a zone from the lists or a place on the map.")
                                   .arg(typed));
            return;
        }
    }
    // Reached without a zone when the caption is blank or unchanged, or when the zone found could
    // not be selected in the lists.
    if (m_tzCombo->currentIndex() < 0) {
        PlainMessage(this, tr("You have to choose a time zone!"));
        return;
    }
    if (m_captionEdit->text().isEmpty()) {
        PlainMessage(this, tr("City/Person field can not be empty!"));
        return;
    }
    // Ends exec with Accepted; the caller then does the saving.
    accept();
}

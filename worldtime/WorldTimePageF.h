#pragma once

#include "base/DataPathsU.h"
#include "base/components/LazyWindowF.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolButton;
class QTreeWidget;
class TAddTzForm;
class TLcdDisplay;
class TMapPicture;
class TRegistryTimeZones;
class TTimeZonesForm;
class TXMLConfigType;
struct TRegistryTimeZone;

/// The World Time page's content (below the page header): the world clock
/// list, the selected clock's panel and the map picture. It owns the clock
/// dialog and the time zone map window, both made when first used. The clocks
/// are `document`'s; the map pictures come from the assets folder of `paths`.
class TWorldTimePage : public QWidget {
    Q_OBJECT
public:
    using TZonesLoader = std::function<std::unique_ptr<TRegistryTimeZones>()>;

    /// `zones` is the main window's zone list; it outlives the page.
    TWorldTimePage(const TRegistryTimeZones &zones, TXMLConfigType &document,
                   const TDataPaths &paths, QWidget *parent = nullptr);
    /// The zone list is read by `loadZones` when first needed (the page shown
    /// with clocks on it, a clock dialog, a clock's zone asked for) and kept
    /// for the rest of the run: reading every zone file costs the start.
    TWorldTimePage(TZonesLoader loadZones, TXMLConfigType &document, const TDataPaths &paths,
                   QWidget *parent = nullptr);
    ~TWorldTimePage() override;

    void FillWorldClockList();
    void UpdateWorldClockTimes();
    /// Whether the list has a clock, whose seconds change on the page.
    bool HasClocks() const;
    void UpdateSelectedClock();
    void UpdateWorldClockButtons();
    const TRegistryTimeZone *ZoneOfClockRow(int index) const;
    const TRegistryTimeZone *ZoneByDisplayName(const QString &text) const;

    /// The three New commands (page, General menu, tray menu).
    void NewWorldClock();
    void EditTzBtnClick();
    void DelTzBtnClick();
    /// The page's map picture and the Extras menu: the map, not modal.
    void ShowTimeZoneMap();

    const TRegistryTimeZones &ZoneList() const;
    bool ZoneListRead() const { return m_zones != nullptr; }
    TAddTzForm *ClockForm() { return m_clockForm.Get(); }
    TTimeZonesForm *MapForm() { return m_mapForm.Get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int SelectedRow() const;

    mutable TZonesLoader m_loadZones;
    mutable std::unique_ptr<TRegistryTimeZones> m_ownedZones;
    mutable const TRegistryTimeZones *m_zones = nullptr;
    TXMLConfigType &m_document;
    const TDataPaths m_paths;
    QToolButton *m_newButton;
    QToolButton *m_editButton;
    QToolButton *m_deleteButton;
    QTreeWidget *m_list;
    TMapPicture *m_image7;
    TLcdDisplay *m_timeLabel;
    QLabel *m_cpLabel;
    QLabel *m_tzLabel;
    TLazyWindow<TTimeZonesForm> m_mapForm;
    TLazyWindow<TAddTzForm> m_clockForm;
    QString m_timeFormat;
};

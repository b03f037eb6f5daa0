#pragma once

#include <QWidget>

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
struct TDataPaths;
struct TRegistryTimeZone;

/// The World Time page's content (below the page header): the world clock
/// list, the selected clock's panel and the map picture. It owns the clock
/// dialog and the time zone map window. The clocks are `document`'s; the map
/// pictures come from the assets folder of `paths`.
class TWorldTimePage : public QWidget {
    Q_OBJECT
public:
    /// `zones` is the main window's zone list; it outlives the page.
    TWorldTimePage(const TRegistryTimeZones &zones, TXMLConfigType &document,
                   const TDataPaths &paths, QWidget *parent = nullptr);
    /// The page keeps the zone list for the rest of the run.
    TWorldTimePage(std::unique_ptr<TRegistryTimeZones> zones, TXMLConfigType &document,
                   const TDataPaths &paths, QWidget *parent = nullptr);
    ~TWorldTimePage() override;

    void FillWorldClockList();
    void UpdateWorldClockTimes();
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

    const TRegistryTimeZones &ZoneList() const { return m_zones; }
    TAddTzForm *ClockForm() const { return m_clockForm; }
    TTimeZonesForm *MapForm() const { return m_mapForm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int SelectedRow() const;

    std::unique_ptr<TRegistryTimeZones> m_ownedZones;
    const TRegistryTimeZones &m_zones;
    TXMLConfigType &m_document;
    QToolButton *m_newButton;
    QToolButton *m_editButton;
    QToolButton *m_deleteButton;
    QTreeWidget *m_list;
    TMapPicture *m_image7;
    TLcdDisplay *m_timeLabel;
    QLabel *m_cpLabel;
    QLabel *m_tzLabel;
    TTimeZonesForm *m_mapForm;
    TAddTzForm *m_clockForm;
    QString m_timeFormat;
};

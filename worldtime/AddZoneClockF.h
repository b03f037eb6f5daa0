#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"
#include "worldtime/ZoneNamesU.h"

#include <functional>
#include <vector>

class QComboBox;
class QCompleter;
class QStringListModel;
class QLineEdit;
class TMapPicture;
class TRegistryTimeZones;
class TTimeZonesForm;
struct TDataPaths;
struct TRegistryTimeZone;

/// The "World Clock" dialog: a clock's name and zone, chosen by offset, by
/// zone name or on the map.
class TAddTzForm : public TDialogFrame {
    Q_OBJECT
public:
    /// `zones` and `map` outlive the dialog. `onSaved` rebuilds the clock list.
    TAddTzForm(const TRegistryTimeZones &zones, TTimeZonesForm &map, const TDataPaths &paths,
               std::function<void()> onSaved, QWidget *parent = nullptr);

    /// Asks for a new clock and appends it to `worldTime` on OK. True when saved.
    bool NewWorldClock(TXMLWorldTimeType &worldTime);
    /// Changes `clock`, whose zone is `zone` (null when the list lacks it). True when saved.
    bool EditWorldClock(const IXMLClockType &clock, const TRegistryTimeZone *zone);
    void SaveWorldClock(TXMLClockType &clock);

    void FillZoneCombos();
    void SyncZoneCombos();
    QString SelectedZoneKey() const { return m_selectedZoneKey; }

    void TzComboChange();
    void TzByNameComboChange();
    void Image7Click();
    void OkButtonClick();

    /// The zones the City/Person field suggests for what is typed in it.
    const std::vector<TZoneMatch> &ZoneSuggestions() const { return m_suggestions; }
    /// Takes suggestion `index`: its zone is chosen and its city becomes the name.
    void ChooseSuggestion(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CaptionEdited(const QString &text);
    /// Puts a zone the lists leave out (an alias a clock or the map names) into them.
    void EnsureListed(const QString &key);

    const TRegistryTimeZones &m_zones;
    TTimeZonesForm &m_map;
    std::function<void()> m_onSaved;
    QString m_selectedZoneKey;
    /// The name the dialog opened with: only a name typed since is looked up.
    QString m_startCaption;
    QLineEdit *m_captionEdit;
    QComboBox *m_tzCombo;
    QComboBox *m_tzByNameCombo;
    TMapPicture *m_image7;
    TZoneNames m_names;
    QCompleter *m_completer;
    QStringListModel *m_suggestionModel;
    std::vector<TZoneMatch> m_suggestions;
};

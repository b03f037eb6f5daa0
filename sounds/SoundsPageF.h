#pragma once

#include "config/ConfigU.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct TDataPaths;

/// The Sounds page's content below its header: the tick check box and the
/// hourly sound (none, ring or bell) with its file. Every change is written
/// into the Sounds settings of `document` at once.
class TSoundPlayButton;
class TSoundPlayer;

class TSoundsPage : public QWidget {
    Q_OBJECT
public:
    /// Asks for a sound file: (parent, folder to start in) -> chosen path, empty when cancelled.
    using TFileChooser = std::function<QString(QWidget *, const QString &)>;

    /// `paths`: the file dialog starts in the assets folder's sounds.
    TSoundsPage(TXMLConfigType &document, const TDataPaths &paths, QWidget *parent = nullptr);

    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }
    /// The player the play buttons use (not owned).
    void SetSoundPlayer(TSoundPlayer *player);

    /// The Sounds part of ApplySettings: the controls from the document, then
    /// CommonSoundClick once. An unreadable value shows as off or None; the
    /// first such failure's message is returned (empty when all were read).
    QString ApplySettings();
    void TickEverySecondCBClick();
    void CommonSoundClick();
    void RingButtonClick();
    void BellButtonClick();

private:
    void ChooseFile(QLineEdit *edit);
    void ShowActive(QLineEdit *edit, QPushButton *button, bool active);
    IXMLSoundEveryHourType Hourly() const;

    TXMLConfigType &m_document;
    const TDataPaths &m_paths;
    QCheckBox *m_tickCB;
    QRadioButton *m_noneRadio;
    QRadioButton *m_ringRadio;
    QLineEdit *m_ringEdit;
    QPushButton *m_ringButton;
    QRadioButton *m_bellRadio;
    QLineEdit *m_bellEdit;
    QPushButton *m_bellButton;
    TSoundPlayButton *m_ringPlay;
    TSoundPlayButton *m_bellPlay;
    TFileChooser m_chooseFile;
};

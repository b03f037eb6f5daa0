#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The Sounds page's content below its header: the tick check box and the
/// hourly sound (none, ring or bell) with its file.
class TSoundsPage : public QWidget {
    Q_OBJECT
public:
    /// Asks for a sound file: (parent, folder to start in) -> chosen path, empty when cancelled.
    using TFileChooser = std::function<QString(QWidget *, const QString &)>;

    explicit TSoundsPage(QWidget *parent = nullptr);

    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }

    /// The Sounds part of ApplySettings: the controls from the document, then
    /// CommonSoundClick once.
    void ApplySettings();
    void TickEverySecondCBClick();
    void CommonSoundClick();
    void RingButtonClick();
    void BellButtonClick();

private:
    void ChooseFile(QLineEdit *edit);
    void ShowActive(QLineEdit *edit, QPushButton *button, bool active);

    QCheckBox *m_tickCB;
    QRadioButton *m_noneRadio;
    QRadioButton *m_ringRadio;
    QLineEdit *m_ringEdit;
    QPushButton *m_ringButton;
    QRadioButton *m_bellRadio;
    QLineEdit *m_bellEdit;
    QPushButton *m_bellButton;
    TFileChooser m_chooseFile;
};

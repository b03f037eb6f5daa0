/*
 * Builds the tick check box and the ring and bell rows, and keeps them in step with the document.
 * ApplySettings copies the document into the controls; clicks and file choices write back through
 * Sounds() and Hourly(). Both rows stand for one stored file path, and the checked radio button
 * decides the kind stored beside it. Loading and radio changes both end in CommonSoundClick, which
 * stores the kind and refreshes the look of the rows.
 */
#include "sounds/SoundsPageF.h"

#include "base/components/SoundPlayButtonF.h"

#include "base/DataPathsU.h"
#include "base/components/WindowHelpersF.h"
#include "sounds/SoundSettingsU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The document and the paths are kept by reference, so both must outlive the page.
TSoundsPage::TSoundsPage(TXMLConfigType &document, const TDataPaths &paths, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_paths(paths)
{
    setObjectName(QStringLiteral("SoundsPage"));
    m_tickCB = new QCheckBox(tr("Enable Classic Clock Ticks (ticks every second)"), this);
    m_tickCB->setObjectName(QStringLiteral("TickEverySecondCB"));
    m_tickCB->setToolTip(tr("Imitates the ticks from real analog clocks"));
    // Connected to clicked rather than toggled: setChecked in ApplySettings emits no clicked, so
    // loading the page does not write the tick setting back.
    connect(m_tickCB, &QCheckBox::clicked, this, &TSoundsPage::TickEverySecondCBClick);

    auto *group = new QGroupBox(tr(" Sound every hour "), this);
    group->setObjectName(QStringLiteral("HourlyGroupBox"));
    m_noneRadio = new QRadioButton(tr("None"), group);
    m_noneRadio->setObjectName(QStringLiteral("NoneSoundRadio"));
    // Checked before toggled is connected below. Otherwise CommonSoundClick would run here, while
    // the edits and buttons it uses do not exist yet.
    m_noneRadio->setChecked(true);
    m_ringRadio = new QRadioButton(tr("Ring"), group);
    m_ringRadio->setObjectName(QStringLiteral("RingSoundRadio"));
    m_bellRadio = new QRadioButton(tr("Bell (continuous)"), group);
    m_bellRadio->setObjectName(QStringLiteral("BellSoundRadio"));
    for (QRadioButton *r : {m_noneRadio, m_ringRadio, m_bellRadio}) {
        // The radio buttons share a parent and so exclude each other. A change emits toggled for
        // the button going off and for the one coming on; acting on the latter alone stores the
        // kind once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                CommonSoundClick();
        });
    }

    m_ringEdit = new QLineEdit(group);
    m_ringEdit->setObjectName(QStringLiteral("RingEdit"));
    m_ringEdit->setToolTip(tr("File name for the ring sound"));
    m_bellEdit = new QLineEdit(group);
    m_bellEdit->setObjectName(QStringLiteral("BellEdit"));
    m_bellEdit->setToolTip(tr("File name for the bell sound"));
    m_ringButton = new QPushButton(QStringLiteral("..."), group);
    m_ringButton->setObjectName(QStringLiteral("RingButton"));
    m_bellButton = new QPushButton(QStringLiteral("..."), group);
    m_bellButton->setObjectName(QStringLiteral("BellButton"));
    // Typing is off, so a path gets into a box only through ApplySettings or ChooseFile.
    for (QLineEdit *e : {m_ringEdit, m_bellEdit}) {
        e->setReadOnly(true);
        e->setMinimumWidth(260);
    }
    for (QPushButton *b : {m_ringButton, m_bellButton})
        b->setFixedWidth(32);
    m_ringPlay = new TSoundPlayButton(m_ringEdit, m_paths, group);
    m_ringPlay->setObjectName(QStringLiteral("RingPlayButton"));
    m_bellPlay = new TSoundPlayButton(m_bellEdit, m_paths, group);
    m_bellPlay->setObjectName(QStringLiteral("BellPlayButton"));
    connect(m_ringButton, &QPushButton::clicked, this, &TSoundsPage::RingButtonClick);
    connect(m_bellButton, &QPushButton::clicked, this, &TSoundsPage::BellButtonClick);

    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->addWidget(m_noneRadio, 0, 0);
    grid->addWidget(m_ringRadio, 1, 0);
    grid->addWidget(m_ringEdit, 1, 1);
    grid->addWidget(m_ringButton, 1, 2);
    grid->addWidget(m_ringPlay, 1, 3);
    grid->addWidget(m_bellRadio, 2, 0);
    grid->addWidget(m_bellEdit, 2, 1);
    grid->addWidget(m_bellButton, 2, 2);
    grid->addWidget(m_bellPlay, 2, 3);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(m_tickCB);
    layout->addWidget(group);
    layout->addStretch();

    // The default chooser is the real file dialog; SetFileChooser replaces it.
    m_chooseFile = [](QWidget *owner, const QString &folder) {
        return ChooseOpenFile(owner, tr("Sound every hour"), folder,
                              tr("Wave files (*.wav);;MP3 files (*.mp3);;All files (*)"));
    };
    // Sets only the look that goes with None. Calling CommonSoundClick here instead would write a
    // kind into the document before ApplySettings has read it.
    ShowActive(m_ringEdit, m_ringButton, false);
    ShowActive(m_bellEdit, m_bellButton, false);
}

QString TSoundsPage::ApplySettings()
{
    const IXMLSoundsType sounds = m_document.Sounds();
    QString error;
    // Everything is read into a struct first, because checking a radio button below already runs
    // CommonSoundClick, which writes to the document.
    const TSoundSettings settings = ReadSoundSettings(*sounds, &error);
    m_tickCB->setChecked(settings.TickEverySecond);
    switch (settings.Hourly) {
    case THourlySound::None:
        m_noneRadio->setChecked(true);
        break;
    case THourlySound::Ring:
        m_ringRadio->setChecked(true);
        m_ringEdit->setText(settings.HourlyFile);
        break;
    case THourlySound::Bell:
        m_bellRadio->setChecked(true);
        m_bellEdit->setText(settings.HourlyFile);
        break;
    default:
        break;
    }
    // Needed even though the radio buttons call it themselves: one that was already checked emits
    // no toggled, and the edits above get their text only after the toggle.
    CommonSoundClick();
    return error;
}

void TSoundsPage::TickEverySecondCBClick()
{
    const IXMLSoundsType sounds = m_document.Sounds();
    sounds->SetTickEverySecond(m_tickCB->isChecked() ? 1 : 0);
}

// Fetched from the document at each use, so the page holds no handle between clicks.
IXMLSoundEveryHourType TSoundsPage::Hourly() const
{
    const IXMLSoundsType sounds = m_document.Sounds();
    return sounds->SoundEveryHour();
}

// Stores the kind of the checked radio button and makes both rows follow it. The file path is left
// alone, so going from Ring to Bell keeps the same file.
void TSoundsPage::CommonSoundClick()
{
    const IXMLSoundEveryHourType hourly = Hourly();
    if (m_noneRadio->isChecked())
        hourly->SetKind(static_cast<int>(THourlySound::None));
    else if (m_ringRadio->isChecked())
        hourly->SetKind(static_cast<int>(THourlySound::Ring));
    else if (m_bellRadio->isChecked())
        hourly->SetKind(static_cast<int>(THourlySound::Bell));
    ShowActive(m_ringEdit, m_ringButton, m_ringRadio->isChecked());
    ShowActive(m_bellEdit, m_bellButton, m_bellRadio->isChecked());
    // Ring and bell share one file; an empty box of the chosen kind hints at
    // what will play rather than looking as if nothing would.
    for (QLineEdit *edit : {m_ringEdit, m_bellEdit})
        edit->setPlaceholderText(hourly->FilePath());
    m_ringPlay->UpdateEnabled();
    m_bellPlay->UpdateEnabled();
}

// Marks a row as in use or not. The edit is read-only either way, so only its background tells:
// the normal base colour when active, the button colour when not. The colour is taken from the
// page's palette because an earlier call may have replaced the edit's own base colour.
void TSoundsPage::ShowActive(QLineEdit *edit, QPushButton *button, bool active)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, palette().color(active ? QPalette::Base : QPalette::Button));
    edit->setPalette(p);
    button->setEnabled(active);
}

void TSoundsPage::RingButtonClick()
{
    ChooseFile(m_ringEdit);
}

void TSoundsPage::BellButtonClick()
{
    ChooseFile(m_bellEdit);
}

void TSoundsPage::SetSoundPlayer(TSoundPlayer *player)
{
    m_ringPlay->SetPlayer(player);
    m_bellPlay->SetPlayer(player);
}

void TSoundsPage::ChooseFile(QLineEdit *edit)
{
    // No separator is added, so AssetsDir must end with one: "assets/" gives "assets/Sound".
    const QString path = m_chooseFile(this, m_paths.AssetsDir + QStringLiteral("Sound"));
    // An empty path means the dialog was cancelled; the edit and the document stay as they were.
    if (path.isEmpty())
        return;
    // Stored as an absolute path, since a relative one in the settings counts from the assets
    // folder.
    const QString full = QFileInfo(path).absoluteFilePath();
    edit->setText(full);
    Hourly()->SetFilePath(full);
    for (QLineEdit *e : {m_ringEdit, m_bellEdit})
        e->setPlaceholderText(full);
    m_ringPlay->UpdateEnabled();
    m_bellPlay->UpdateEnabled();
}

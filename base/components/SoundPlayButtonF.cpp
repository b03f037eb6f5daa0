#include "base/components/SoundPlayButtonF.h"

#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"

#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>

TSoundPlayButton::TSoundPlayButton(QLineEdit *edit, const TDataPaths &paths, QWidget *parent)
    : QToolButton(parent)
    , m_edit(edit)
    , m_paths(paths)
{
    // The program's own picture: the style's looks the name up in the icon
    // theme, which costs several milliseconds at start where no desktop
    // theme answers it.
    setIcon(QIcon(QStringLiteral(":/brisken/play.svg")));
    setToolTip(tr("Play this sound once"));
    setAccessibleName(tr("Play"));
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, &TSoundPlayButton::Play);
    connect(m_edit, &QLineEdit::textChanged, this, &TSoundPlayButton::UpdateEnabled);
    UpdateEnabled();
}

void TSoundPlayButton::SetPlayer(TSoundPlayer *player)
{
    m_player = player;
    UpdateEnabled();
}

QString TSoundPlayButton::Path() const
{
    // An empty field may stand for a file it shows greyed (the hourly bell and ring share one).
    return ResolveSoundPath(m_paths,
                            m_edit->text().isEmpty() ? m_edit->placeholderText() : m_edit->text());
}

void TSoundPlayButton::Play()
{
    const QString path = Path();
    if (!m_player || !IsPlayableSoundPath(path) || !QFileInfo(path).isFile())
        return;
    // Ahead of the ticks and strikes waiting: the user asked for it now.
    m_player->PlaySoundFile(path, TSoundPlayer::TRequest::Alarm);
}

void TSoundPlayButton::UpdateEnabled()
{
    const QString path = Path();
    setEnabled(m_player && IsPlayableSoundPath(path) && QFileInfo(path).isFile());
}

#pragma once

#include <QToolButton>

class QLineEdit;
class TSoundPlayer;
struct TDataPaths;

/// The play button beside a sound file field: plays the file named in the
/// field once, so a sound can be heard before it is chosen. Enabled while the
/// field names a playable file and a player is set.
class TSoundPlayButton final : public QToolButton {
    Q_OBJECT
public:
    /// A relative file name in `edit` lies in `paths`' assets folder, as everywhere.
    TSoundPlayButton(QLineEdit *edit, const TDataPaths &paths, QWidget *parent = nullptr);

    /// The program's player (not owned); null leaves the button disabled.
    void SetPlayer(TSoundPlayer *player);
    /// Plays the field's file once (the click).
    void Play();
    /// The file it plays: the field's text, else the file its placeholder names,
    /// resolved as the player resolves it.
    QString Path() const;
    /// Follows a change of the field's placeholder (textChanged covers its text).
    void UpdateEnabled();

private:
    QLineEdit *m_edit;
    const TDataPaths &m_paths;
    TSoundPlayer *m_player = nullptr;
};

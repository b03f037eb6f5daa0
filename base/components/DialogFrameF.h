#pragma once

#include <QDialog>
#include <QIcon>
#include <QMargins>
#include <QPointer>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class THelpViewer;
class TPageHeader;

/// What a dialog's header says: title, subtitle, icon and help topic (none
/// when empty).
struct TDialogHeading {
    QString Title;
    QString Subtitle;
    QIcon Icon;
    QString HelpTopic;
};

/// The frame every dialog of the program shares: the header across the top
/// (its help image only when there is a topic to open), the body inside the
/// usual margins, a row of buttons at the bottom right, and its place over the
/// window it belongs to each time it is shown.
class TDialogFrame : public QDialog {
    Q_OBJECT
public:
    /// `help` opens the header's help topic. Without a viewer or a topic the
    /// header shows no help image.
    TDialogFrame(const TDialogHeading &heading, THelpViewer *help, QWidget *parent);

    TPageHeader *Header() const { return m_header; }
    /// The window the dialog is placed over: its parent's window unless set.
    void SetPlaceOver(QWidget *window) { m_placeOver = window; }
    QWidget *PlaceOver() const;

    /// Modal to its own window at most, never to the whole program, so that
    /// a ringing alarm or the help window stays usable meanwhile.
    int exec() override;

protected:
    /// The dialog's own controls go here.
    QVBoxLayout *Body() const { return m_body; }
    /// The bottom row; buttons added with AddButton sit at its right end.
    QHBoxLayout *ButtonRow() const { return m_buttons; }
    QPushButton *AddButton(const QString &text, const QString &objectName);
    /// For a dialog whose classic look has other margins around the body and
    /// the button row than the usual 12/8/12/12.
    void SetBodyMargins(const QMargins &margins);
    /// The space between the body's controls and above the button row.
    void SetBodySpacing(int spacing);

    void showEvent(QShowEvent *event) override;

private:
    TPageHeader *m_header;
    QVBoxLayout *m_frame;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
    QPointer<QWidget> m_placeOver;
};

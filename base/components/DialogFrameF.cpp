/*
 * Builds the fixed skeleton of a dialog: a header, a body that takes the spare height, and a row
 * of buttons. The constructor finishes all of it, so a derived dialog only fills the body and the
 * row and may then change margins or spacing. The header's help image and F1 lead to the same
 * topic, and every show event places the dialog anew.
 */
#include "base/components/DialogFrameF.h"

#include "base/components/HelpViewerF.h"
#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TDialogFrame::TDialogFrame(const TDialogHeading &heading, THelpViewer *help, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(heading.Title);
    // Without a viewer the header gets an empty topic, even if the heading names one.
    m_header = new TPageHeader(heading.Title, heading.Subtitle, heading.Icon,
                               help ? heading.HelpTopic : QString(), this);
    if (help && !heading.HelpTopic.isEmpty()) {
        connect(m_header, &TPageHeader::HelpRequested, this,
                [this, help](const QString &topic) { help->ShowTopic(this, topic); });
        // F1 in a dialog asks about the dialog, not about the page behind it.
        auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(f1, &QShortcut::activated, this,
                [this, help, topic = heading.HelpTopic] { help->ShowTopic(this, topic); });
    } else
        m_header->HelpImage()->hide();

    m_body = new QVBoxLayout;
    m_buttons = new QHBoxLayout;
    // The outer layout is flush with the header (0); inside the frame the
    // style's gaps apply, as in any dialog.
    m_body->setSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    m_buttons->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // The stretch comes first, so buttons added later are pushed to the right, in the order they
    // are added.
    m_buttons->addStretch();
    m_frame = new QVBoxLayout;
    m_frame->setContentsMargins(12, 8, 12, 12);
    m_frame->setSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    m_frame->addLayout(m_body, 1);
    m_frame->addLayout(m_buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addLayout(m_frame, 1);
}

QWidget *TDialogFrame::PlaceOver() const
{
    // The pointer clears itself when its window is destroyed; the parent's window then takes over,
    // or null without a parent.
    if (m_placeOver)
        return m_placeOver;
    return parentWidget() ? parentWidget()->window() : nullptr;
}

int TDialogFrame::exec()
{
    // This must come before QDialog::exec, which would make a dialog without a modality block the
    // whole application.
    if (windowModality() != Qt::WindowModal)
        setWindowModality(Qt::WindowModal);
    return QDialog::exec();
}

QPushButton *TDialogFrame::AddButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    m_buttons->addWidget(button);
    return button;
}

void TDialogFrame::SetBodyMargins(const QMargins &margins)
{
    m_frame->setContentsMargins(margins);
}

void TDialogFrame::SetBodySpacing(int spacing)
{
    // The frame's spacing is the gap above the button row, the body's the gap between its
    // controls. The gaps between buttons stay as they are.
    m_frame->setSpacing(spacing);
    m_body->setSpacing(spacing);
}

void TDialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOver(this, PlaceOver());
}

/*
 * Asks in a non-modal window what to do with time away and reports the answer through one signal.
 * Each way of closing ends in done: the buttons get there through Choose, while Escape and the
 * title bar's close button skip it. That is why m_answer rests at Keep, and why it is only changed
 * just before closing.
 */
#include "worktimer/AwayQuestionF.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAwayQuestionForm::TAwayQuestionForm(QWidget *parent)
    : TDialogFrame({tr("Time Away"), tr("Should the time away count as work?"),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")), QString()},
                   nullptr, parent)
{
    setObjectName(QStringLiteral("AwayQuestionForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    // It comes up while the user types elsewhere: the keys stay there.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("AwayQuestionLabel"));
    m_question->setWordWrap(true);
    m_question->setMinimumWidth(420);

    QPushButton *keep = AddButton(tr("&Keep"), QStringLiteral("KeepButton"));
    QPushButton *discard = AddButton(tr("&Discard"), QStringLiteral("DiscardButton"));
    QPushButton *stop = AddButton(tr("Discard and &Stop"), QStringLiteral("DiscardStopButton"));
    // Enter keeps: a key pressed on coming back must not throw time away.
    keep->setDefault(true);
    // With autoDefault on, tabbing to this button would make it the one Enter presses.
    discard->setAutoDefault(false);
    stop->setAutoDefault(false);
    connect(keep, &QPushButton::clicked, this, [this] { Choose(TAwayAnswer::Keep); });
    connect(discard, &QPushButton::clicked, this, [this] { Choose(TAwayAnswer::Discard); });
    connect(stop, &QPushButton::clicked, this, [this] { Choose(TAwayAnswer::DiscardAndStop); });

    Body()->addWidget(m_question);
    SetBodySpacing(16);
    // As high as the question's lines need, whatever its length.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TAwayQuestionForm::Ask(const QString &question)
{
    m_question->setText(question);
    m_answer = TAwayAnswer::Keep;
    show();
    raise();
}

void TAwayQuestionForm::Choose(TAwayAnswer answer)
{
    // Stored before accept, because accept calls done, which reads it.
    m_answer = answer;
    accept();
}

void TAwayQuestionForm::done(int result)
{
    const TAwayAnswer answer = m_answer;
    m_answer = TAwayAnswer::Keep;
    TDialogFrame::done(result);
    // Sent last and from a local copy, so a slot may call Ask at once: the new question is not
    // hidden by the rest of this call, nor its answer overwritten.
    Q_EMIT Answered(answer);
}

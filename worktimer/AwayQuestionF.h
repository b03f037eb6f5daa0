#pragma once

#include "base/components/DialogFrameF.h"
#include "worktimer/AwayTimeU.h"

class QLabel;
class QPushButton;

/// The question about time away from the computer: keep it, discard it, or
/// discard it and stop the timers. Not modal; closing it keeps the time.
class TAwayQuestionForm : public TDialogFrame {
    Q_OBJECT
public:
    explicit TAwayQuestionForm(QWidget *parent = nullptr);

    /// Shows the question in front, without taking the keyboard.
    void Ask(const QString &question);

    QLabel *QuestionLabel() const { return m_question; }

    void done(int result) override;

Q_SIGNALS:
    /// Once per question, when the window closes.
    void Answered(TAwayAnswer answer);

private:
    void Choose(TAwayAnswer answer);

    QLabel *m_question;
    TAwayAnswer m_answer = TAwayAnswer::Keep;
};

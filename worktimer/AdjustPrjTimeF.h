#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"

class QLabel;
class QLineEdit;
class THelpViewer;

/// "Adjust Project Time": sets a work timer's total time by hand.
class TAdjustPrjTimeForm : public TDialogFrame {
    Q_OBJECT
public:
    explicit TAdjustPrjTimeForm(THelpViewer &help, QWidget *parent = nullptr);

    /// Shows the project's total in the field and, unless already open, the
    /// window; OK writes the field's value to the total. True when it did.
    bool AdjustProjectTime(const IXMLProjectType &project);

    QLineEdit *TimeEdit() const { return m_timeEdit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Load(TXMLProjectType &project);
    void ResetTimerClick();
    void StepHours(int delta);

    QLineEdit *m_timeEdit;
    QLabel *m_largeTotalNote;
    QString m_loadedText;
    bool m_largeTotal = false;
};

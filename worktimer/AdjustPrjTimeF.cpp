/*
 * Lets the user edit one project's total in a masked text field and writes it back on OK.
 * AdjustProjectTime drives it: Load fills the field and remembers its text, exec waits for the
 * user, and only an accepted dialog reaches SetProjectTotal. The toolbar actions change nothing
 * but the field, so Cancel undoes them as well. The remembered text protects totals that the field
 * cannot show.
 */
#include "worktimer/AdjustPrjTimeF.h"

#include "worktimer/ProjectRecordU.h"
#include "worktimer/TimeFieldU.h"
#include "worktimer/WorkHistoryU.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

TAdjustPrjTimeForm::TAdjustPrjTimeForm(THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Adjust Project Time"), tr("Specify the time worked manually."),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
{
    setObjectName(QStringLiteral("AdjustPrjTimeForm"));

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("AdjustToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *reset = toolbar->addAction(tr("Reset Timer "));
    reset->setObjectName(QStringLiteral("ResetTimerItem"));
    QAction *increase = toolbar->addAction(tr("Increase"));
    increase->setObjectName(QStringLiteral("IncreaseItem"));
    QAction *decrease = toolbar->addAction(tr("Decrease"));
    decrease->setObjectName(QStringLiteral("DecreaseItem"));
    connect(reset, &QAction::triggered, this, &TAdjustPrjTimeForm::ResetTimerClick);
    connect(increase, &QAction::triggered, this, [this] { StepHours(1); });
    connect(decrease, &QAction::triggered, this, [this] { StepHours(-1); });

    m_timeEdit = new QLineEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("TimeEdit"));
    m_timeEdit->setAccessibleName(tr("Total time"));
    m_timeEdit->setAccessibleDescription(tr("Hours, minutes and seconds"));
    // Fixed colons, a digit or nothing in every other position.
    m_timeEdit->setInputMask(QStringLiteral("000:00:00;_"));
    // Qt substitutes another font when none of this name is installed.
    QFont lcd(QStringLiteral("LCD"));
    lcd.setPointSize(22);
    m_timeEdit->setFont(lcd);
    m_timeEdit->setAlignment(Qt::AlignCenter);
    // Starts from the field's own palette, so only the text colour differs from the desktop's.
    QPalette navy = m_timeEdit->palette();
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    m_timeEdit->setPalette(navy);
    m_timeEdit->setMinimumHeight(46);

    m_largeTotalNote = new QLabel(
        tr("The total is 1000 hours or more. It stays as it is unless you change the time."), this);
    m_largeTotalNote->setObjectName(QStringLiteral("LargeTotalNote"));
    m_largeTotalNote->setWordWrap(true);
    m_largeTotalNote->hide();

    // Plain buttons: a button box would make OK the default, and Enter in the
    // field must not confirm a half-typed time.
    QPushButton *ok = AddButton(tr("OK"), QStringLiteral("OkButton"));
    QPushButton *cancel = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    // Push buttons in a QDialog are autoDefault from the start, so merely not calling setDefault
    // would still let Enter press one.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    Body()->addWidget(toolbar);
    Body()->addWidget(m_timeEdit);
    Body()->addWidget(m_largeTotalNote);
    Body()->addStretch();
    // The classic size, wider where the user's language needs more room for the captions.
    setFixedSize(std::max(360, sizeHint().width()), 250);
}

void TAdjustPrjTimeForm::Load(TXMLProjectType &project)
{
    const qint64 total = ReadProject(project).TimeNow;
    m_timeEdit->setText(TimeFieldText(total));
    // Read back from the field rather than kept from TimeFieldText: the mask can reshape what is
    // set, and AdjustProjectTime compares this with a later displayText.
    m_loadedText = m_timeEdit->displayText();
    // The mask has three hour digits, so a total of 1000:00:00 has no place in it.
    m_largeTotal = total > LargestFieldTotal;
    m_largeTotalNote->setVisible(m_largeTotal);
}

bool TAdjustPrjTimeForm::AdjustProjectTime(const IXMLProjectType &project)
{
    if (!project)
        return false;
    Load(*project);
    // No second exec is started while the window is open; this call has only reloaded the field
    // and reports that it wrote nothing.
    if (isVisible())
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    // A total too large for the field is kept unless the user changed the field.
    if (m_largeTotal && m_timeEdit->displayText() == m_loadedText)
        return false;
    // The change goes into the history too, so the sessions and adjustments
    // listed still add up to the total.
    SetProjectTotal(*project, TimeFieldValue(m_timeEdit->displayText()));
    // Every OK that gets here returns true, even when the time is the same as before.
    return true;
}

void TAdjustPrjTimeForm::showEvent(QShowEvent *event)
{
    TDialogFrame::showEvent(event);
    // The form can be shown again and again; without this, focus could still be on the button that
    // closed it last time.
    m_timeEdit->setFocus();
}

void TAdjustPrjTimeForm::ResetTimerClick()
{
    // The project keeps its total until OK.
    m_timeEdit->setText(QStringLiteral("000:00:00"));
}

void TAdjustPrjTimeForm::StepHours(int delta)
{
    // setText moves the cursor to the end. The mask gives each digit a fixed place, so the old
    // position is still the same digit: a cursor at 2 stays before the last hour digit.
    const int cursor = m_timeEdit->cursorPosition();
    m_timeEdit->setText(StepTimeFieldHours(m_timeEdit->displayText(), delta));
    m_timeEdit->setCursorPosition(cursor);
}

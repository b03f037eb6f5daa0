/*
 * Wraps a column of radio buttons so that they are read and set by index. The button group holds
 * the state, and clicks are passed on as ItemClicked.
 */
#include "base/components/RadioGroupF.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        // The id is the item's position, which lets the other methods use ids as indexes.
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::ItemClicked);
}

int TRadioGroup::ItemIndex() const
{
    // Gives -1 when nothing is checked.
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        // Checking from code does not emit idClicked, so ItemClicked stays silent here.
        m_group->button(index)->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button by itself.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

int TRadioGroup::Count() const
{
    return static_cast<int>(m_group->buttons().size());
}

QRadioButton *TRadioGroup::Button(int index) const
{
    // The constructor adds only radio buttons, so the cast holds; an unknown index gives null.
    return static_cast<QRadioButton *>(m_group->button(index));
}

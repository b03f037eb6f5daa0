#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

/// A framed column of radio buttons with one selected index (-1 for none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    int ItemIndex() const;
    /// Selects button `index`; -1 (or any index outside the list) selects none.
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton *Button(int index) const;

Q_SIGNALS:
    void ItemClicked(int index);

private:
    QButtonGroup *m_group;
};

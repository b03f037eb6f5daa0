#pragma once

#include <QDialog>

/// The About box: product picture, title, version and the maker's logo.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

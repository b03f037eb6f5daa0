/*
 * Builds a small fixed-size dialog in code and centres it over its parent's window whenever it is
 * shown. The constructor does all the building: the widgets are children of the dialog, which
 * deletes them, and nested layouts place them. The logo opens a web address and leaves the dialog
 * open, while OK closes it as accepted.
 */
#include "app/AboutF.h"

#include "app/WebLinksU.h"
#include "base/components/WindowHelpersF.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *product = new QLabel(this);
    product->setObjectName(QStringLiteral("ProductImage"));
    product->setPixmap(QIcon(QStringLiteral(":/brisken/brisken.svg")).pixmap(96, 96));

    auto *title = new QLabel(tr("Brisken"), this);
    title->setObjectName(QStringLiteral("TitleImage"));
    QFont big = title->font();
    // Scaled from the inherited font, so the title follows the user's text size: 10 points become
    // 24.
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #1c4f9c;"));

    auto *tagline = new QLabel(tr("Work timers, alarms, world clocks and an exact clock."), this);
    tagline->setObjectName(QStringLiteral("TaglineLabel"));

    auto *version = new QLabel(tr("Version 1.2"), this);
    version->setObjectName(QStringLiteral("VersionLabel"));

    auto *logo = new QToolButton(this);
    logo->setObjectName(QStringLiteral("CorvantaLogoImage"));
    logo->setIcon(QIcon(QStringLiteral(":/brisken/corvanta.svg")));
    logo->setIconSize(QSize(120, 22));
    logo->setAutoRaise(true);
    logo->setToolTip(tr("Visit our site!"));
    // The button shows only a picture, so a screen reader needs this name to announce it.
    logo->setAccessibleName(logo->toolTip());
    logo->setCursor(Qt::PointingHandCursor);
    logo->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(logo, &QToolButton::clicked, this, [] { ShellOpen(MakerSiteAddress()); });

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // Lets the Enter key press OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The inner layouts start without a parent; addLayout hands each to the layout around it.
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(tagline);
    texts->addSpacing(8);
    texts->addWidget(version);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(product, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(logo);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(10);
    layout->addLayout(bottom);
    // Keeps the dialog at the size its contents ask for, so longer translations or larger fonts
    // enlarge it and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Centring waits until the dialog is shown and comes after the base class's handling, which may
// place the dialog itself. The parent can be a widget deep inside a window, hence the step up to
// its window.
void TAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOver(this, parentWidget() ? parentWidget()->window() : nullptr);
}

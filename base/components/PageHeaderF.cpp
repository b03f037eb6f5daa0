/*
 * Lays out an icon, two lines of text and a help button in one row over a painted gradient. The
 * texts live only in their labels, so SetTexts and the getters go straight to them. The help topic
 * is kept here and sent along when the button is clicked; opening it is left to whoever is
 * connected to HelpRequested.
 */
#include "base/components/PageHeaderF.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The header's icon, drawn when painted: a window builds a header for every
// page, and only the page in front needs its picture at start.
class TIconView : public QWidget {
public:
    TIconView(const QIcon &icon, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_icon.paint(&painter, rect());
    }

private:
    QIcon m_icon;
};

} // namespace

TPageHeader::TPageHeader(const QString &title, const QString &subtitle, const QIcon &icon,
                         const QString &helpTopic, QWidget *parent)
    : THeaderPanel(parent)
    , m_helpTopic(helpTopic)
{
    SetFillColor(Qt::black);
    setFixedHeight(HeaderHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *iconView = new TIconView(icon, this);
    iconView->setObjectName(QStringLiteral("HeaderIcon"));
    iconView->setFixedSize(32, 32);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("HeaderTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    // A quarter larger than the label's own font: 10 points become 12.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_title->setFont(bold);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("HeaderSubtitle"));
    // White is set on each label's palette because the text stands on the painted strip, not on
    // the theme's window colour.
    for (QLabel *label : {m_title, m_subtitle}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("HelpImage"));
    m_help->setIcon(QIcon(QStringLiteral(":/brisken/help.svg")));
    m_help->setIconSize(QSize(24, 24));
    m_help->setAutoRaise(true);
    m_help->setToolTip(tr("Get Help"));
    // The button shows only a picture, so a screen reader needs this name.
    m_help->setAccessibleName(m_help->toolTip());
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_help, &QToolButton::clicked, this, [this] { Q_EMIT HelpRequested(m_helpTopic); });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Equal stretches above and below keep the two lines together in the middle of the height.
    texts->addStretch();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(iconView);
    // The texts take all the spare width, which holds the help button at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_help);
}

void TPageHeader::SetTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

QString TPageHeader::Title() const
{
    return m_title->text();
}

QString TPageHeader::Subtitle() const
{
    return m_subtitle->text();
}

void TPageHeader::paintEvent(QPaintEvent *event)
{
    // The base class paints first; the strip then covers its whole area, so the panel's own
    // colours do not show through an opaque accent.
    THeaderPanel::paintEvent(event);
    // The picture strip in the theme's accent colour, so each theme gives its
    // headers its own look.
    QPainter painter(this);
    // Read at each painting, so a changed palette shows with the next one.
    const QColor accent = palette().color(QPalette::Link);
    QLinearGradient strip(0, 0, width(), 0);
    // Factors are percentages: darker(200) halves the brightness, lighter(115) raises it by 15. In
    // a header 1000 pixels wide the middle stop lies at x = 550.
    strip.setColorAt(0.0, accent.darker(160));
    strip.setColorAt(0.55, accent.darker(110));
    strip.setColorAt(1.0, accent.lighter(115));
    painter.fillRect(rect(), strip);
    // The bottom edge: rows 54 and 55 of the 56.
    painter.fillRect(QRect(0, height() - 2, width(), 2), accent.darker(200));
}

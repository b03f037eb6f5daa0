/*
 * Makes a label work as a link by leading the mouse, the keyboard and a screen reader's action to
 * Press, which emits Clicked. The first label made installs a factory, through which Qt gets the
 * accessible interface for every such label.
 */
#include "base/components/LinkLabelF.h"

#include "base/components/WindowHelpersF.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

class TAccessibleLink : public QAccessibleWidget {
public:
    explicit TAccessibleLink(TLinkLabel *link)
        : QAccessibleWidget(link, QAccessible::Link)
    {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; otherwise the visible text is read out.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TLinkLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<TLinkLabel *>(widget())->Press();
    }
};

QAccessibleInterface *LinkFactory(const QString &, QObject *object)
{
    // Qt may ask about any object; null leaves it to the other factories.
    if (auto *link = qobject_cast<TLinkLabel *>(object))
        return new TAccessibleLink(link);
    return nullptr;
}

} // namespace

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // A static initialiser runs once, so later labels do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(LinkFactory);
        return true;
    }();
    Q_UNUSED(installed)
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TLinkLabel::Press()
{
    // A screen reader's action arrives here directly, not as an input event that Qt would withhold
    // from a disabled widget.
    if (isEnabled())
        Q_EMIT Clicked();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Press();
}

void TLinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        // Returning without the base class keeps the key from the parent, where Enter could press
        // a dialog's default button.
        Press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    DrawFocusFrame(painter, this, contentsRect());
}

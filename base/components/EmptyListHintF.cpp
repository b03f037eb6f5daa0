/*
 * Lays a label over a view's viewport and gives it a helper object that follows the model and the
 * viewport. Row changes, resets, layout changes and resizes all end in Update, which works out the
 * label's place and visibility afresh. The helper belongs to the label and the label to the
 * viewport, so they go away together.
 */
#include "base/components/EmptyListHintF.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace {

// Keeps the hint over the whole viewport and shown exactly while the list is empty.
class THintKeeper final : public QObject {
public:
    THintKeeper(QAbstractItemView *view, QLabel *label)
        : QObject(label)
        , m_view(view)
        , m_label(label)
    {
        view->viewport()->installEventFilter(this);
        // The view must have its model by now: the connections are made to this model object.
        QAbstractItemModel *model = view->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &THintKeeper::Update);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &THintKeeper::Update);
        connect(model, &QAbstractItemModel::modelReset, this, &THintKeeper::Update);
        connect(model, &QAbstractItemModel::layoutChanged, this, &THintKeeper::Update);
        Update();
    }

    void Update()
    {
        // Inset by 12 pixels on each side: a viewport of 300 x 200 gives a label of 276 x 176.
        m_label->setGeometry(m_view->viewport()->rect().adjusted(12, 12, -12, -12));
        m_label->setVisible(m_view->model()->rowCount() == 0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            Update();
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    QLabel *m_label;
};

} // namespace

QLabel *SetEmptyListHint(QAbstractItemView *view, const QString &text)
{
    auto *label = new QLabel(text, view->viewport());
    label->setObjectName(QStringLiteral("EmptyListHint"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The list's own text colour, faded: a hint, not an entry.
    label->setForegroundRole(QPalette::PlaceholderText);
    // Clicks pass through the label to the view beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    new THintKeeper(view, label);
    return label;
}

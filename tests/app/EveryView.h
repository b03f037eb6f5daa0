#pragma once

// Every window of the program as the user sees it, for checks that look at
// all of them: the main window on each page, each dialog on each of its tabs;
// and what of a window does not fit.

#include "alarms/AlarmShownF.h"
#include "alarms/AlarmsPageF.h"
#include "app/MainF.h"
#include "stopwatch/StopwatchF.h"
#include "worktimer/WorkTimerPageF.h"
#include "worldtime/WorldTimePageF.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>

// Lets the layouts follow a show or a change of tab.
inline void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The captions of `window` that do not fit into their widgets: narrower or
// lower than the text needs, or a wrapped text cut off at the bottom.
inline QStringList Clipped(const QString &where, QWidget *window)
{
    QStringList clipped;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        QString text;
        bool wraps = false;
        QSize need = w->minimumSizeHint();
        if (auto *push = qobject_cast<QPushButton *>(w)) {
            // What the style adds to the text, without its least width for a button.
            text = push->text();
            const QStyle *style = push->style();
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            need.setWidth(push->fontMetrics().size(Qt::TextShowMnemonic, text).width() + icon +
                          margin);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            text = button->text();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            // A label told to ignore its text's width elides it on purpose.
            if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                continue;
            text = label->text();
            wraps = label->wordWrap();
        }
        if (auto *view = qobject_cast<QTreeView *>(w)) {
            // Columns of a fixed width: their rows and their heading fit.
            for (int c = 0; c < view->header()->count(); ++c) {
                if (view->header()->sectionResizeMode(c) != QHeaderView::Fixed)
                    continue;
                const int width = view->columnWidth(c);
                const int content =
                    std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c),
                             view->header()->sectionSizeHint(c));
                if (content > width)
                    clipped << QStringLiteral("%1: column %2 of %3 has %4, needs %5")
                                   .arg(where)
                                   .arg(c)
                                   .arg(view->objectName())
                                   .arg(width)
                                   .arg(content);
            }
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        if (wraps)
            need = QSize(0, w->heightForWidth(w->width()));
        if (w->width() < need.width() || w->height() < need.height())
            clipped << QStringLiteral("%1: \"%2\" has %3x%4, needs %5x%6")
                           .arg(where, text)
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height());
    }
    return clipped;
}

// The dialogs are made when first used; the checks want all of them.
inline void MakeEveryDialog(TMainForm &form)
{
    form.OptionsForm();
    form.AboutForm();
    auto *work = qobject_cast<TWorkTimerPage *>(form.PageContent(TMainForm::WorkTimerPage));
    auto *alarms = qobject_cast<TAlarmsPage *>(form.PageContent(TMainForm::AlarmsPage));
    auto *world = qobject_cast<TWorldTimePage *>(form.PageContent(TMainForm::WorldTimePage));
    QVERIFY(work && alarms && world);
    work->WorkTimeForm();
    work->PickForm();
    work->WorkSessionsForm();
    work->AdjustForm();
    work->WorkReportsForm();
    alarms->AlarmForm();
    world->ClockForm();
    world->MapForm();
}

// Each window as the user sees it, shown: the main window on each page,
// each dialog on each of its tabs.
inline void ForEachView(TMainForm &form,
                        const std::function<void(const QString &, QWidget *)> &visit)
{
    form.show();
    for (int page = 0; page < TMainForm::PageCount; ++page) {
        form.NavigationItem(page)->trigger();
        Settle();
        visit(form.NavigationItem(page)->text(), &form);
    }
    form.hide();

    MakeEveryDialog(form);
    QList<QDialog *> dialogs = form.findChildren<QDialog *>();
    QVERIFY(dialogs.size() >= 8);
    TStopwatchForm stopwatch(&form);
    TAlarmShownForm ringing(form.Services().Sounds, &form);
    dialogs << &stopwatch << &ringing;
    for (QDialog *dialog : std::as_const(dialogs)) {
        const QString name = dialog->objectName();
        dialog->show();
        auto *tabs = dialog->findChild<QTabWidget *>();
        for (int i = 0; i < (tabs ? tabs->count() : 1); ++i) {
            if (tabs)
                tabs->setCurrentIndex(i);
            Settle();
            visit(tabs ? name + QLatin1Char('/') + tabs->tabText(i) : name, dialog);
        }
        dialog->hide();
    }
}

#pragma once

#include "base/DataPathsU.h"
#include "base/components/LazyWindowF.h"
#include "config/ConfigU.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAlarmForm;
class TSoundPlayer;

/// The Alarms page's content below its header: New, Edit and Delete, and the
/// list of every alarm of `document` in document order.
class TAlarmsPage : public QWidget {
    Q_OBJECT
public:
    TAlarmsPage(TXMLConfigType &document, const TDataPaths &paths, QWidget *parent = nullptr);

    /// The alarm dialog, made when first asked for.
    TAlarmForm *AlarmForm() { return m_alarmForm.Get(); }

    /// Asks for a new alarm and appends it on OK (unless the dialog is open already).
    void NewAlarm();
    /// Edits an alarm in place on OK (unless the dialog is open already).
    void EditAlarm(const IXMLAlarmInfoType &alarm);
    void FillAlarmList();
    /// The player the alarm dialog's play button uses (not owned).
    void SetSoundPlayer(TSoundPlayer *player);
    void UpdateAlarmButtons();

    void EditAlarmBtnClick();
    void DelAlarmBtnClick();

    /// The alarm of the selected row, nullptr when none is selected.
    IXMLAlarmInfoType SelectedAlarm() const;

    /// Takes the marks of missed alarms away (the user has seen them) and refills the list.
    void ClearMissedMarks();
    /// A one-time alarm went with its Stop: an empty list says where it went.
    void OneTimeAlarmRemoved(const QString &title, TDateTime time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static QString EmptyHint();
    void ShowEnabled(QTreeWidgetItem *item);
    /// The width the list's cell needs for `text`.
    int CellWidth(const QString &text) const;
    void FitRecurrenceColumn();
    void AlarmItemChanged(QTreeWidgetItem *item, int column);
    void DialogFinished(int result);

    TXMLConfigType &m_document;
    QLabel *m_emptyHint = nullptr;
    QToolButton *m_newButton;
    QToolButton *m_editButton;
    QToolButton *m_deleteButton;
    QTreeWidget *m_list;
    std::vector<IXMLAlarmInfoType> m_rows;
    const TDataPaths m_paths;
    TSoundPlayer *m_player = nullptr;
    TLazyWindow<TAlarmForm> m_alarmForm;
    IXMLAlarmInfoType m_editing;       // the alarm the open dialog edits; none for a new one
    bool m_marksShown = false;         // marks of missed alarms were on screen
    int m_recurrenceWidth = 100;       // the column's width for the plain recurrences
    int m_neededRecurrenceWidth = 100; // for the texts listed now
};

#pragma once

#include "base/components/HelpViewerF.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;

/// The help window: the program's HTML topics with a list of them at the left.
class THelpForm : public QWidget, public THelpViewer {
    Q_OBJECT
public:
    /// `helpDir` holds the topics and ends with '/'.
    explicit THelpForm(QString helpDir, QWidget *parent = nullptr);

    /// Shows `topic` ("Alarms_Screen.htm") in the window, maximised. A missing
    /// topic shows nothing, as a missing help file always did.
    void ShowTopic(const QString &topic);
    void ShowTopic(QWidget *from, const QString &topic) override;
    QString CurrentTopic() const;

    /// The topics in the order of the list.
    static const QStringList &Topics();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MakeContent();

    QString m_helpDir;
    QListWidget *m_list = nullptr;
    QTextBrowser *m_browser = nullptr;
};

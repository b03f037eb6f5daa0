#pragma once

#include "base/components/HeaderPanelF.h"

#include <QIcon>

class QLabel;
class QToolButton;

/// The header across the top of a page or dialog: a picture strip, a 32 x 32
/// icon, the title in bold, the subtitle below it and, at the right edge, a
/// help image that opens the help topic.
class TPageHeader : public THeaderPanel {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 56;

    TPageHeader(const QString &title, const QString &subtitle, const QIcon &icon,
                const QString &helpTopic, QWidget *parent = nullptr);

    QString Title() const;
    QString Subtitle() const;
    /// For a window that serves more than one purpose (add or edit).
    void SetTexts(const QString &title, const QString &subtitle);
    QString HelpTopic() const { return m_helpTopic; }
    QToolButton *HelpImage() const { return m_help; }

Q_SIGNALS:
    /// The help image was clicked (it shows only when there is a topic).
    void HelpRequested(const QString &topic);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QToolButton *m_help;
    QString m_helpTopic;
};

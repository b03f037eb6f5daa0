#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class TLcdPainter;

/// The seven-segment display surface: shows the picture of its text at its
/// natural size from the top-left corner, clipped; whatever the picture does
/// not cover stays black. A new text repaints only the cells whose character
/// changed, each drawn whole from a picture made once, so the screen never
/// shows a half-drawn digit.
class TDisplayImage : public QWidget {
    Q_OBJECT
public:
    TDisplayImage(const QSize &size, std::unique_ptr<TLcdPainter> lcd, QWidget *parent = nullptr);
    ~TDisplayImage() override;

    const TLcdPainter &Lcd() const { return *m_lcd; }
    const QString &Text() const { return m_text; }
    /// Shows `text`; the same text again costs nothing. A screen reader reads
    /// the text shown as the display's name, but hears of a change only
    /// through Announce: a hundred changes a second would drown it.
    void SetText(const QString &text);
    /// Tells a screen reader that the text shown is worth reading now.
    void Announce();

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<TLcdPainter> m_lcd;
    QString m_text;
    bool m_byCells = false;
    // The whole picture of a text that cannot be drawn cell by cell.
    QImage m_frame;
};

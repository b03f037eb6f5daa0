#pragma once

#include <QPixmap>
#include <QWidget>

/// The progress strip: a pattern scrolled to the right a little every step,
/// drawn twice so it wraps without a gap.
class TSyncStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripWidth = 170;
    static constexpr int StripHeight = 12;
    static constexpr int StepPixels = 2;

    explicit TSyncStrip(QWidget *parent = nullptr);

    void SetPattern(const QPixmap &pattern);
    const QPixmap &Pattern() const { return m_pattern; }
    /// Moves the pattern one step and repaints.
    void Step();
    int Phase() const { return m_phase; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pattern;
    int m_phase = 0;
};

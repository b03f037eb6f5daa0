/*
 * Scrolls a pattern sideways: Step advances the phase and requests a repaint, which draws from it.
 */
#include "timesync/SyncStripF.h"

#include <QPainter>

TSyncStrip::TSyncStrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(StripWidth, StripHeight);
}

void TSyncStrip::SetPattern(const QPixmap &pattern)
{
    m_pattern = pattern;
    update();
}

void TSyncStrip::Step()
{
    m_phase += StepPixels;
    if (m_phase > StripWidth)
        m_phase = 0;
    update();
}

void TSyncStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(m_phase, 0, m_pattern);
    // At phase 40 this copy starts at -130, so a 170-pixel pattern fills the 40 pixels left of the
    // first.
    painter.drawPixmap(m_phase - StripWidth, 0, m_pattern);
}

#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

/// The chart as a screen reader reads it: a table of its values (period,
/// project, time), one row per part of a bar. Installed as an accessibility
/// factory by the chart.
QAccessibleInterface *WorkChartTable(const QString &className, QObject *object);

/*
 * Reports data file errors in the way the current mode allows: a box that waits, a line on stderr
 * or a box that does not block. The exit save switches the mode around SaveData, which reports a
 * failed write back through ShowErrorBox.
 */
#include "app/DataFileBoxesF.h"

#include "base/components/WindowHelpersF.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

void TDataFileBoxes::ShowErrorBox(const QString &text)
{
    switch (m_mode) {
    case TMode::InteractiveExit:
        ::ShowErrorBox(m_parent, text);
        break;
    case TMode::UnattendedExit:
        std::fprintf(stderr, "brisken: %s\n", qPrintable(text));
        break;
    case TMode::Running: {
        // On the heap because show() returns at once and the box outlives this call;
        // WA_DeleteOnClose frees it.
        auto *box = new QMessageBox(QMessageBox::Critical,
                                    QCoreApplication::translate("TDataFileBoxes", "Error"), text,
                                    QMessageBox::Ok, m_parent);
        box->setObjectName(QStringLiteral("DataFileErrorBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
        break;
    }
    }
}

void TDataFileBoxes::ShowFatalError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical,
                    QCoreApplication::translate("TDataFileBoxes", "Fatal error"), text,
                    QMessageBox::Ok);
    // Waits until the box is closed, whatever the mode.
    box.exec();
}

void SaveDataForExit(TDataFile &dataFile, TDataFileBoxes &boxes, bool interactive)
{
    // Set before the save, since the error arrives while SaveData() runs.
    boxes.SetMode(interactive ? TDataFileBoxes::TMode::InteractiveExit
                              : TDataFileBoxes::TMode::UnattendedExit);
    dataFile.SaveData();
    boxes.SetMode(TDataFileBoxes::TMode::Running);
}

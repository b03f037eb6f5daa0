// The yardstick of idle_bench.sh's start-up time: a plain Qt window with one
// label, titled as the program's main window, i.e. what the toolkit alone
// costs from start to a window on screen on this machine.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Brisken"));
    window.setWindowTitle(QStringLiteral("Brisken"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}

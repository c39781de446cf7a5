// The yardstick of the start-up benchmark: an empty window, shown and
// painted once, then gone.
#include "first_frame_report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench_startup::reportFirstFrame();
    QWidget window;
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lorvan"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("题谱"));
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}

#pragma once
// The moment both sides of the start-up benchmark report: the first frame of
// their first window painted. Both watch the same event, so neither is
// credited with a frame it has not drawn yet.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace bench_startup {

// Writes "attached" once the first paint of a window has finished, then
// leaves the event loop. A window's widgets are painted in one pass, so a
// call queued at the first widget's paint runs after the whole pass; the
// first widget is not always the window itself, which Qt skips where opaque
// children cover it.
class FirstFrameReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            reported_ = true;
            QTimer::singleShot(0, [] {
                std::puts("attached");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

inline void reportFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameReport(QCoreApplication::instance()));
}

}  // namespace bench_startup

/*
 * Asks Qt for the font families through a detached task and drops the answer; the lookup itself is
 * what counts.
 */
#include "platform/ui/font_warm_up.h"

#include "platform/async/off_thread.h"
#include "platform/async/unawaited.h"

#include <QFontDatabase>

namespace platform::ui {

namespace {

QCoro::Task<> warmUp() {
    co_await platform::async::runOffThread([] { (void)QFontDatabase::families(); });
}

}  // namespace

void warmUpFontsOffThread() { platform::async::startDetached(warmUp(), QStringLiteral("font warm-up")); }

}  // namespace platform::ui

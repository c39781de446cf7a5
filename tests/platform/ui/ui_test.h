#pragma once

#include "platform/async/virtual_time_test.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QImage>

namespace ui_testing {

using namespace std::chrono_literals;
using async_testing::observe;
using async_testing::Outcome;
using platform::async::milliseconds;

// Kit tests run on a virtual clock (animations, delays) inside a shown
// window whose theme the test chooses.
class UiTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        window = std::make_unique<platform::ui::ThemeScope>(
            platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
        window->resize(800, 600);
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VirtualTimeTest::TearDown();
    }

    // Shows the window and lets pending layout run.
    void showWindow() {
        window->show();
        QCoreApplication::processEvents();
    }

    // Runs the clock forward and then the posted events and microtasks it led to.
    void advance(milliseconds by) {
        clock.advance(by);
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<platform::ui::ThemeScope> window;
};

// The colour of the pixel at `point` of the widget as drawn.
inline QColor pixelAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

}  // namespace ui_testing

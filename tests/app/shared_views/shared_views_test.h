#pragma once

#include "support/theme_scan.h"

#include "platform/async/frame_scheduler.h"
#include "platform/async/virtual_time_test.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

namespace shared_views_testing {

using namespace std::chrono_literals;
using platform::ui::Brightness;

// Views run on a virtual clock inside a shown themed window.
class SharedViewsTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        useTheme(Brightness::light);
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VirtualTimeTest::TearDown();
    }

    void useTheme(Brightness brightness) {
        window.reset();
        window = std::make_unique<platform::ui::ThemeScope>(
            platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
    }
    [[nodiscard]] const platform::ui::Theme& theme() const { return window->theme(); }

    // Puts the view in the window at a size and lets layout run.
    template <class View>
    View* show(View* view, QSize size = {480, 320}) {
        auto* host = new QWidget();
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        window->setChild(host);
        window->resize(size);
        window->show();
        settle();
        return view;
    }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::async::drainMicrotasks();
        }
    }

    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }

    // After a frame: the post-frame callbacks the views queued.
    void frame() {
        platform::async::runPostFrameCallbacks();
        settle();
    }

    template <class T = QWidget>
    T* find(const QString& key) const {
        return window->findChild<T*>(key);
    }

    // Writes the window as drawn to $LORVAN_RENDER_DIR/<name>.png, when set,
    // and checks that no surface in it shows the other theme's background.
    void render(const QString& name) {
        settle();
        const QImage drawn = window->grab().toImage();
        testing_support::saveRender(drawn, name);
        const auto other = platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                                     theme().isDark() ? platform::ui::Brightness::light
                                                                      : platform::ui::Brightness::dark);
        const auto patch = testing_support::findForeignBackground(drawn, other.colors.background);
        EXPECT_LT(patch.cells, 4) << name.toStdString() << ": the other theme's background, " << patch.describe();
    }

    std::unique_ptr<platform::ui::ThemeScope> window;
};

}  // namespace shared_views_testing

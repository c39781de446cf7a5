/*
 * Gives the canvas tests a themed window, a virtual clock and helpers that turn a flow into canvas
 * parameters. A test shows a widget in the window, sends it input, and settles so that queued
 * events, microtasks, post-frame callbacks and animations run before it checks the result.
 * Changing the theme replaces the window, so a new canvas must be shown after it.
 */
#pragma once

#include "content/formulas/math_embed_builder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/virtual_time_test.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "support/render_output.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace canvas_testing {

using namespace std::chrono_literals;
using platform::ui::Brightness;
using solution_flow::canvas::SolutionFlowCanvas;
using solution_flow::canvas::SolutionFlowCanvasParams;

// A wheel turn (angle delta, 120 a notch) or, with a phase, a trackpad scroll.
inline void wheel(QWidget* target, QPoint at, QPoint angleDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    // The pixel delta is left empty, so the distance is carried by the angle delta. sendEvent
    // delivers before it returns, so a test can read the transform on the next line.
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &event);
}

// Canvases in a themed window on a virtual clock; frames are pumped by hand.
class CanvasTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        useTheme(Brightness::light);
    }
    void TearDown() override {
        // The window goes while the virtual clock still runs. Deferred deletes are sent by name
        // because processEvents() does not carry them out here.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        VirtualTimeTest::TearDown();
    }
    void useTheme(Brightness brightness) {
        // Dropped first, so the old and the new theme scope do not overlap.
        window.reset();
        window = std::make_unique<platform::ui::ThemeScope>(
            platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
    }
    template <class View>
    View* show(View* view, QSize size = {900, 700}) {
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
    // Frames, microtasks and the animations' clock until nothing waits.
    void settle(int rounds = 12) {
        // Microtasks are drained on both sides of the frame callbacks, since those can queue more.
        // The count is fixed: 12 rounds move the clock 480 ms, and slower content asks for more.
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            platform::async::drainMicrotasks();
            platform::async::runPostFrameCallbacks();
            platform::async::drainMicrotasks();
            clock.advance(40ms);
        }
    }
    static testing_support::ShowcaseFlow showcase() {
        return testing_support::buildShowcaseFlow({.contentId = QStringLiteral("content-1")});
    }
    static SolutionFlowCanvasParams paramsOf(const protocol::models::SolutionFlow& flow) {
        SolutionFlowCanvasParams p;
        p.segments = flow.segments();
        p.edges = flow.edges();
        if (flow.propositionLedger()) p.ledger = *flow.propositionLedger();
        // Zeros first, so a segment without edges still has an entry in both maps.
        for (const auto& segment : flow.segments()) {
            p.inDegrees[segment->id()] = 0;
            p.outDegrees[segment->id()] = 0;
        }
        for (const auto& edge : flow.edges()) {
            ++p.inDegrees[edge->toSegmentId()];
            ++p.outDegrees[edge->fromSegmentId()];
        }
        p.embedBuilders = {std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{})};
        return p;
    }
    void render(QWidget& widget, const QString& name) {
        settle();
        // The picture is of the whole window, not just the widget.
        EXPECT_TRUE(testing_support::saveRender(*window, name));
        (void)widget;
    }

    std::unique_ptr<platform::ui::ThemeScope> window;
};

}  // namespace canvas_testing

/*
 * Stands in for a page so that an action can be awaited without a window. Calls are appended to
 * public lists and a counter that the test reads afterwards; a toast adds one entry to `toasts`
 * and one to `descriptions`, so their indexes match. `shown` is set by the test and decides
 * whether a callback runs at once or is kept.
 */
#pragma once

#include "app/dialogs/page_context.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace account_pages_testing {

// A page without widgets: records what the actions show and where they go.
class FakePageContext final : public app::dialogs::PageContext {
public:
    [[nodiscard]] bool isShown() const override { return shown; }
    [[nodiscard]] platform::router::Location location() const override { return {}; }
    void toast(const QString& title, const QString& description = {}) override {
        toasts << title;
        descriptions << description;
    }
    void go(const QString& location) override { wentTo << location; }
    void push(const QString& location) override { pushed << location; }
    bool pop() override {
        // Pops always succeed here, so code that pops until it gets false would never end.
        ++pops;
        return true;
    }
    QCoro::Task<> showNotice(QString title, QString text) override {
        notices << title + u'/' + text;
        co_return;
    }
    void whenGone(std::function<void()> callback) override {
        // Nothing in the fake runs a stored callback; a test that needs it has to call it from
        // `goneCallbacks`.
        if (!shown) return callback();
        goneCallbacks.push_back(std::move(callback));
    }

    bool shown = true;
    QStringList toasts;
    QStringList descriptions;
    QStringList wentTo;
    QStringList pushed;
    QStringList notices;
    std::vector<std::function<void()>> goneCallbacks;
    int pops = 0;
};

}  // namespace account_pages_testing

#pragma once

#include "account/pages/page_context.h"

#include <QStringList>

namespace account_pages_testing {

// A page without widgets: records what the actions show and where they go.
class FakePageContext final : public account::pages::PageContext {
public:
    [[nodiscard]] bool isShown() const override { return shown; }
    void toast(const QString& title, const QString& description = {}) override {
        toasts << title;
        descriptions << description;
    }
    void go(const QString& location) override { wentTo << location; }
    void push(const QString& location) override { pushed << location; }
    bool pop() override {
        ++pops;
        return true;
    }

    bool shown = true;
    QStringList toasts;
    QStringList descriptions;
    QStringList wentTo;
    QStringList pushed;
    int pops = 0;
};

}  // namespace account_pages_testing

#pragma once

#include "account/auth_gate.h"
#include "account/install_account_core.h"
#include "app/dialogs/page_context.h"
#include "account/user_state.h"
#include "app/state/root_container_holder.h"
#include "platform/state/subscription.h"
#include "support/server/sms_model.h"

#include "account/session_fixture.h"

#include <memory>
#include <vector>

namespace sign_in_testing {

// A page without widgets: records what the controllers show and where they
// go, and can be closed in the middle of a call.
class FakePage final : public app::dialogs::PageContext {
public:
    explicit FakePage(QString location = QStringLiteral("/phone-auth?step=sms"))
        : location_(platform::router::Location::parse(location)) {}

    [[nodiscard]] bool isShown() const override { return shown; }
    [[nodiscard]] platform::router::Location location() const override { return location_; }
    void toast(const QString& title, const QString& description = {}) override {
        toasts.push_back(description.isEmpty() ? title : title + u'/' + description);
    }
    void go(const QString& location) override {
        gone.push_back(location);
        location_ = platform::router::Location::parse(location);
    }
    void push(const QString& location) override { pushed.push_back(location); }
    bool pop() override { return false; }
    QCoro::Task<> showNotice(QString title, QString text) override {
        notices.push_back(title + u'/' + text);
        co_return;
    }

    void whenGone(std::function<void()> callback) override {
        if (!shown) return callback();
        goneCallbacks.push_back(std::move(callback));
    }
    // The page goes away, as a closed page does.
    void close() {
        shown = false;
        for (auto& callback : std::exchange(goneCallbacks, {})) callback();
    }

    bool shown = true;
    std::vector<std::function<void()>> goneCallbacks;
    std::vector<QString> toasts;
    std::vector<QString> gone;
    std::vector<QString> pushed;
    std::vector<QString> notices;

private:
    platform::router::Location location_;
};

inline const QString kCode = QStringLiteral("246810");
inline const QString kGoodPassword = QStringLiteral("Abcdef1!");

// The run's client against the test server with its SMS model: every code
// is kCode. The saved phone accounts are those of the run.
class SignInTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        account::installAccountCore();
        holder = app::state::createRootContainerHolder(app::config::AppConfig{}, *client);
        sms.setCodeSource([] { return kCode; });
        sms.install(server);
    }
    void TearDown() override {
        // Loads that a sign-in started finish before the client goes.
        if (container->exists(account::userStateProvider))
            waitUntil([&] { return !container->read(account::userStateProvider).isLoading(); });
        if (container->exists(account::authGateProvider))
            waitUntil([&] { return !container->read(account::authGateProvider).checking; });
        keep.clear();
        holder.reset();
        SessionTest::TearDown();
    }

    // Keeps an auto-disposed provider alive, as a screen watching it does.
    template <class P>
    void watch(const P& provider) {
        keep.push_back(container->listen(provider, [](const auto&) {}));
    }

    std::shared_ptr<FakePage> page(QString location = QStringLiteral("/phone-auth?step=sms")) {
        return std::make_shared<FakePage>(std::move(location));
    }

    testing_support::SmsModel sms{model};
    std::unique_ptr<app::state::RootContainerHolder> holder;
    std::vector<platform::state::Subscription> keep;
};

}  // namespace sign_in_testing

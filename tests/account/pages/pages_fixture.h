#pragma once

#include "account/user_state.h"
#include "app/dialogs/provider_scope.h"
#include "support/render_output.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/toaster.h"

#include "../render_theme.h"
#include "../session_fixture.h"

#include <QDir>
#include <QVBoxLayout>

#include <memory>

namespace account_pages_testing {

// Where the renders go, to be looked at: LORVAN_RENDER_DIR, when set.
inline void render(QWidget& widget, const QString& name) { testing_support::saveRender(widget, name); }

// The session of the account core against the in-process server, with a
// window like the run's around the page under test: the container's scope,
// a toaster and the overlay host that dialogs and sheets open in.
class PagesTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        theme = new platform::ui::ThemeScope(account_testing::renderTheme());
        scope->setChild(theme);
        toaster = new platform::ui::Toaster;
        theme->setChild(toaster);
        host = new platform::ui::OverlayHost;
        toaster->setChild(host);
        scope->resize(480, 860);
        scope->show();
    }
    void TearDown() override {
        keepUserState.reset();
        scope.reset();
        SessionTest::TearDown();
    }

    // Puts `page` in the window (the host owns it).
    template <class W>
    W* show(W* page) {
        host->setChild(page);
        QCoreApplication::processEvents();
        return page;
    }

    // Signs in an auth user of the model and waits until the user state has
    // read the record.
    testing_support::AccountModel::AuthUser& signInUser(const QString& token, const QString& authUserId) {
        auto& user = model.addAuthUser(token, authUserId);
        keepUserState = container->listen(account::userStateProvider, [](const auto&) {});
        signIn(authUserId, token);
        waitUntil([&] {
            const auto state = container->read(account::userStateProvider);
            return !state.isLoading() && state.hasValue();
        });
        return user;
    }

    // Lets the user state's reload after a change finish, so that no call
    // is left on its way when the test ends.
    void settleUserState() {
        waitUntil([&] { return !container->read(account::userStateProvider).isLoading(); });
        QTest::qWait(50);
        waitUntil([&] { return !container->read(account::userStateProvider).isLoading(); });
    }

    [[nodiscard]] QStringList toastTitles() const {
        QStringList titles;
        for (auto* view : toaster->toasts()) titles << view->toast().title;
        return titles;
    }
    [[nodiscard]] QStringList toastDescriptions() const {
        QStringList texts;
        for (auto* view : toaster->toasts()) texts << view->toast().description;
        return texts;
    }

    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::ThemeScope* theme = nullptr;
    platform::ui::Toaster* toaster = nullptr;
    platform::ui::OverlayHost* host = nullptr;
    std::optional<platform::state::Subscription> keepUserState;
};

}  // namespace account_pages_testing

/*
 * Puts a console page on screen inside the admin shell, with the confirmation phrases in the
 * configuration, and lets tests find, click and read widgets by object name. SetUp builds the
 * container first, then the widget chain scope, theme, toaster and host, then puts the operator
 * check on the server. A test calls signInOperator before showInShell, because the page comes into
 * view once the shell has recognised the operator. The lookups search below scope, so pages and
 * dialogs are found alike.
 */
#pragma once

#include "admin/shell/admin_shell.h"
#include "app/config/app_config.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "support/server/admin_model.h"

#include "../account/pages/pages_fixture.h"

#include <QLabel>
#include <QTest>

namespace console_testing {

// The operator has two ids: kOperatorAuth is the one used for signing in and for addOperator,
// while kOperatorUser goes into the userId of that same account.
inline const QString kOperatorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3388");
inline const QString kOperatorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088");
inline const QString kCreditPhrase = QStringLiteral("APPLY_PRODUCTION_BALANCE_CREDIT");

// A console page in the window of the run, inside the shell, for the
// signed-in stand-in operator, with the console's phrases in the
// configuration.
class ConsoleTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        // The pages' window around a container whose configuration holds the
        // phrases (the plain one has none).
        SessionTest::SetUp();
        app::config::AppConfig config;
        config.balanceCreditConfirmPhrase = kCreditPhrase;
        config.reviewDemoConfirmPhrase = QStringLiteral("CONFIRM_REVIEW_DEMO_SEEDING");
        // clientProvider is given the bare pointer, so client has to live as long as this
        // container.
        container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(client.get()),
            app::config::appConfigProvider.overrideWithValue(config)});
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        theme = new platform::ui::ThemeScope(account_testing::renderTheme());
        scope->setChild(theme);
        toaster = new platform::ui::Toaster;
        theme->setChild(toaster);
        host = new platform::ui::OverlayHost;
        toaster->setChild(host);
        scope->resize(900, 900);
        scope->show();
        admins = std::make_unique<testing_support::AdminModel>(model);
        admins->addOperator(kOperatorAuth);
        admins->install(server);
    }
    // The wait ends after 2 s and its result is dropped, so a call whose answer a test still holds
    // back delays the teardown but does not fail it.
    void TearDown() override {
        (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 2000);
        PagesTest::TearDown();
        // The model was installed on the server, so it is kept until the base teardown has run.
        admins.reset();
    }

    void signInOperator() {
        // The account is completed through the returned reference before settleUserState, so the
        // settled state already has the user id and phone.
        auto& user = signInUser(QStringLiteral("tok-op"), kOperatorAuth);
        user.userId = kOperatorUser;
        user.phone = QStringLiteral("13800000088");
        settleUserState();
    }
    // The page inside the shell, shown once the shell says operator.
    template <class W>
    W* showInShell(W* page) {
        show(new admin::AdminShell(*container, page, true));
        // EXPECT records a timeout and the page is returned all the same; ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return page->isVisible(); }, 20000));
        return page;
    }

    // Takes the first shown match and gives null at once when there is none; shows is the form
    // that waits.
    template <class W = QWidget>
    W* visible(const QString& name) const {
        for (auto* widget : scope->findChildren<W*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    bool shows(const QString& name, int limit = 20000) {
        return waitUntil([&] { return visible(name) != nullptr; }, limit);
    }
    [[nodiscard]] bool showsText(const QString& text) const {
        for (auto* label : scope->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        for (auto* badge : scope->findChildren<platform::ui::Badge*>())
            if (badge->isVisible() && badge->text() == text) return true;
        return false;
    }
    // Renders a window whose dialogs have finished coming in.
    void renderWithDialogs(const QString& name) {
        (void)waitUntil([&] {
            for (auto* route : scope->findChildren<platform::ui::ModalRoute*>())
                if (route->presence() < 1.0) return false;
            return true;
        });
        account_pages_testing::render(*scope, name);
    }
    // New views show once the event loop turns.
    bool showsTextSoon(const QString& text, int limit = 20000) {
        return waitUntil([&] { return showsText(text); }, limit);
    }
    // A failed ASSERT leaves this helper but not the calling test, which runs on; the same holds
    // for click.
    void type(const QString& field, const QString& text) {
        auto* edit = visible<platform::ui::TextField>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->setText(text);
    }
    void click(const QString& name) {
        auto* button = visible<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    [[nodiscard]] std::size_t calls(const char* endpoint, const char* method) const {
        return callsOf(endpoint, method);
    }
    // Waits until every call sent so far has its answer, and the page took it in.
    void settle() {
        (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 20000);
        // The count covers calls that have reached the server, so the extra 30 ms also give the
        // page time to handle the last answer.
        QTest::qWait(30);
    }

    std::unique_ptr<testing_support::AdminModel> admins;
};

}  // namespace console_testing

#pragma once

#include "commerce/balance/payment_toasts.h"
#include "commerce/balance/success_toast_claims.h"
#include "support/server/balance_ledger.h"
#include "support/server/payment_model.h"

#include "platform/ui/dialog.h"

#include "../../account/pages/pages_fixture.h"
#include "../../account/transitions.h"

#include <QStringList>

#include <memory>

namespace balance_testing {

inline const QString kAuthorId = QStringLiteral("55555555-5555-4555-8555-555555555555");

// The account pages' window against the in-process server with the
// stand-in's ledger and payment model, an author signed in, and every
// application toast recorded.
class BalanceTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        commerce::balance::resetSuccessToastClaimsForTesting();
        commerce::balance::setApplicationToast([this](const QString& text) { applicationToasts << text; });
        ledger = std::make_unique<testing_support::BalanceLedger>(model, testing_support::BalanceLedger::Options{});
        ledger->install(server);
        payments = std::make_unique<testing_support::PaymentModel>(model, *ledger, testing_support::PaymentModel::Options{});
        payments->install(server);
    }
    void TearDown() override {
        closeOpenDialogs();
        settleUserState();
        commerce::balance::setApplicationToast({});
        PagesTest::TearDown();
    }

    // Signs in an auth user whose record is an author's (or a reader's).
    bool signInAs(const QString& token, const QString& authUserId, bool author = true) {
        auto& user = signInUser(token, authUserId);
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        (author ? user.authorId : user.viewerId) = kAuthorId;
        user.userName = QStringLiteral("作者小林");
        container->invalidate(account::userStateProvider);
        return waitUntil([&] {
            const auto state = container->read(account::userStateProvider);
            return !state.isLoading() && state.valueOrNull() && *state.valueOrNull();
        });
    }
    // Closes what a test left open, innermost first, so that the payment
    // streams end and their listeners finish before the server goes.
    void closeOpenDialogs() {
        for (int round = 0; round < 3; ++round) {
            const auto dialogs = host->findChildren<platform::ui::Dialog*>();
            if (dialogs.isEmpty()) break;
            platform::ui::closeModalOf(dialogs.back());
            QTest::qWait(100);
        }
        QTest::qWait(50);
    }
    // The window as drawn once its dialogs have faded in.
    void renderWindow(const QString& name) {
        EXPECT_TRUE(account_testing::waitForTransitions(*host));
        account_pages_testing::render(*scope, name);
    }
    bool signInAuthor() { return signInAs(QStringLiteral("tok-author"), account_testing::kUserA); }

    template <class T>
    T awaitValue(QCoro::Task<T> task) {
        std::optional<T> result;
        auto wrapper = [](QCoro::Task<T> inner, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(inner); };
        platform::async::startDetached(wrapper(std::move(task), result));
        if (!waitUntil([&] { return result.has_value(); }, 10000)) throw std::runtime_error("the task did not end");
        return *result;
    }

    QStringList applicationToasts;
    std::unique_ptr<testing_support::BalanceLedger> ledger;
    std::unique_ptr<testing_support::PaymentModel> payments;
};

}  // namespace balance_testing

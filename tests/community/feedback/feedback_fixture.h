/*
 * Sets up a signed-in author against a test server that answers feedback, report, social and
 * notification calls, and offers helpers for tests built on it. SetUp builds the models in order
 * of dependence and installs them before signing in; TearDown first lets open calls finish, then
 * drops subscriptions, the base fixture and the models. Tests seed cases with addCase(), keep
 * providers alive with hold(), and drive coroutines with run().
 */
#pragma once

#include "../../account/pages/pages_fixture.h"

#include "platform/async/unawaited.h"
#include "support/server/feedback_model.h"
#include "support/server/notification_model.h"
#include "support/server/social_model.h"

#include <QTest>

#include <memory>

namespace community_feedback_testing {

// The sign-in goes by the first id, while cases and messages name the author by the second.
inline const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
inline const QString kAuthorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");

// The author signed in, in a window like the run's, against the stand-in's
// feedback and report desks (and the social model their events go out on).
class FeedbackTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // Each model is built from the ones before it: social refers to notifications, and
        // feedback holds a plain pointer to social. TearDown therefore releases them in reverse.
        notifications = std::make_unique<testing_support::NotificationModel>(model);
        social = std::make_unique<testing_support::SocialModel>(model, *notifications);
        feedback = std::make_unique<testing_support::FeedbackModel>(model, QString(), social.get());
        reports = std::make_unique<testing_support::UgcReportModel>(model);
        notifications->install(server);
        social->install(server);
        feedback->install(server);
        reports->install(server);
        auto& user = signInUser(QStringLiteral("tok-author"), kAuthorAuth);
        user.userId = kAuthorUser;
        user.userName = QStringLiteral("作者小林");
        user.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
    }
    void TearDown() override {
        settleCalls();
        // Subscriptions are released while the base fixture's container still exists, so this
        // comes before the base TearDown.
        keep.clear();
        PagesTest::TearDown();
        reports.reset();
        feedback.reset();
        social.reset();
        notifications.reset();
    }
    // Lets every call in flight finish, so that no coroutine waits on a
    // client that is gone.
    void settleCalls() {
        // An answer can set off another request, so one wait is not enough. If 5 requests were
        // seen and a sixth arrives in the pause, another round follows; a round without new ones
        // ends it. The limit of 50 stops endless polling.
        for (int round = 0; round < 50; ++round) {
            const auto seen = server.requests().size();
            (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 2000);
            QTest::qWait(20);
            if (server.requests().size() == seen) return;
        }
    }
    template <class P>
    void hold(const P& provider) {
        // The listener does nothing; its subscription keeps the provider in use until TearDown.
        keep.push_back(container->listen(provider, [](const auto&) {}));
    }
    void run(QCoro::Task<> task) {
        bool done = false;
        // The task is passed as a parameter so that it lives in the wrapper's frame while awaited.
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done));
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    template <class P>
    bool waitForData(const P& provider) {
        return waitUntil([&] {
            const auto value = container->read(provider);
            // A provider can hold an earlier value while it loads again, so both conditions are
            // needed.
            return value.hasValue() && !value.isLoading();
        });
    }
    // A case of the author with `messages` user messages.
    QString addCase(const char* title, const char* status = "newCase", std::optional<QString> tags = std::nullopt) {
        testing_support::FeedbackModel::Case c{.submitterId = kAuthorUser,
                                               .title = QString::fromUtf8(title),
                                               .tagsCsv = std::move(tags),
                                               .status = QString::fromLatin1(status)};
        // A case starts with the system's message, followed by one from the author.
        c.messages.push_back({.authorId = kAuthorUser, .content = QStringLiteral("工单已创建"), .isSystem = true});
        c.messages.push_back({.authorId = kAuthorUser, .content = QStringLiteral("第一次描述")});
        return feedback->addCase(std::move(c));
    }

    std::unique_ptr<testing_support::NotificationModel> notifications;
    std::unique_ptr<testing_support::SocialModel> social;
    std::unique_ptr<testing_support::FeedbackModel> feedback;
    std::unique_ptr<testing_support::UgcReportModel> reports;
    std::vector<platform::state::Subscription> keep;
};

}  // namespace community_feedback_testing

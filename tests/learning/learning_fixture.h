/*
 * Gives the learning tests a signed-in reader, a learning model behind the test server and helpers
 * that drive the page notifier without widgets. A test adds an access, calls open(), runs
 * operations through notifier() and reads the result from now(), from the recorded prompts or from
 * the requests the server saw. Operations are coroutines: a wrapper sets a flag at their end, and
 * run() waits for that flag. The model's clock is the fixture's own field, so time moves when a
 * test changes it.
 */
#pragma once

#include "../account/pages/fake_page_context.h"
#include "../account/session_fixture.h"

#include "app/router/route_learning_access_id_provider.h"
#include "learning/page/learning_page_notifier.h"
#include "platform/async/unawaited.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/learning_model.h"

#include <QStringList>

#include <deque>

namespace learning_testing {

using namespace learning::page;
namespace models = protocol::models;

inline const QString kReader = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302");
// SetUp registers a token for kReader and none for this id.
inline const QString kOtherReader = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3399");
constexpr std::int64_t kAccess = 8101;

// Records every prompt and answers as the test scripts it.
class RecordingPrompts final : public LearningPrompts {
public:
    QCoro::Task<std::optional<QString>> showRestrictionDialog(RestrictionNotice notice) override {
        notices.push_back(notice);
        // `notices` keeps the whole notice for detailed checks, while `events` takes its title to
        // place it among the toasts.
        events << notice.title;
        co_return restrictionAnswer;
    }
    QCoro::Task<bool> askStartChallenge() override {
        asked << QStringLiteral("开始挑战?");
        co_return startChallenge;
    }
    QCoro::Task<> showLearningCompleted(bool review) override {
        asked << (review ? QStringLiteral("复习完成") : QStringLiteral("学习完成"));
        events << asked.last();
        co_return;
    }
    QCoro::Task<bool> askResetChallenge() override {
        asked << QStringLiteral("挑战完成");
        co_return resetChallenge;
    }
    void toast(const QString& title, const QString& description) override {
        toasts << title + u'|' + description;
        events << toasts.last();
    }
    void openSectionPage(models::Ptr<models::ViewerNodeView> section, std::int64_t) override {
        sections << section->title();
    }

    std::vector<RestrictionNotice> notices;
    // The scripted answers are read at the moment a prompt is raised, so set them before running
    // the operation. Left alone, they choose nothing and decline both challenges.
    std::optional<QString> restrictionAnswer;
    bool startChallenge = false;
    bool resetChallenge = false;
    // Holds the two challenge questions and the completion notice; of these, the completion notice
    // alone is also put into `events`.
    QStringList asked;
    QStringList toasts;
    QStringList sections;
    // Toasts and dialogs in the order shown.
    QStringList events;
};

inline std::string nodeViewJson(const models::Ptr<models::ViewerNodeView>& view) { return view->toJsonText(); }

class LearningTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The clock lambda reads modelNow through `this` when called, so a later change to the
        // field reaches the model. The model must therefore not outlive the fixture.
        learning = std::make_unique<testing_support::LearningModel>(model, testing_support::LearningModel::Options{
                                                                              .now = [this] { return modelNow; }});
        learning->install(server);
        // The token is made known to the account model before signIn() uses it.
        model.addAuthUser(QStringLiteral("tok-reader"), kReader);
        signIn(kReader, QStringLiteral("tok-reader"));
        page = std::make_shared<account_pages_testing::FakePageContext>();
        prompts = std::make_shared<RecordingPrompts>();
        context = std::make_shared<const LearningContext>(LearningContext{page, prompts});
    }
    void TearDown() override {
        // The subscription and the notifier came from the container, so they are released before
        // the base class tears its part down.
        keep.reset();
        notifierRef.reset();
        learning.reset();
        SessionTest::TearDown();
    }

    // The seeded physics spectrum as published, held by the reader.
    void addPhysicsAccess(std::int64_t accessId = kAccess, const QString& reader = kReader) {
        const auto physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(reader)});
        learning->addAccess(accessId, reader, physics.editSpectrum->spectrum());
    }

    // The reader's access to `spectrum`, the page open and learning started
    // past the first directory's guide.
    void startLearningPastTheGuide(models::Ptr<models::Spectrum> spectrum) {
        learning->addAccess(kAccess, kReader, std::move(spectrum));
        ASSERT_TRUE(open());
        run(notifier()->startLearning(context));
        // The gate is opened without first looking for one, so `spectrum` is expected to begin
        // with a directory.
        run(notifier()->markDirectoryPresentedAndReveal());
    }

    // Opens the page of `accessId` and waits for its first value.
    bool open(std::int64_t accessId = kAccess) {
        container->read(app::router::routeLearningAccessIdProvider.notifier())->set(accessId);
        keep = container->listen(learningPageProvider, [](const auto&) {});
        // The wait looks at isLoading alone: true says that loading has ended, not that it brought
        // a value.
        return waitUntil([&] { return !container->read(learningPageProvider).isLoading(); }, 10000);
    }
    // Fetched at the first call and then held until TearDown, so make that first call after
    // open().
    std::shared_ptr<LearningPageNotifier> notifier() {
        if (!notifierRef) notifierRef = container->read(learningPageProvider.notifier());
        return notifierRef;
    }
    // Returns a copy, so a state kept from before an operation stays as it was and can be compared
    // with the state after it.
    LearningPageState now() { return *notifier()->current(); }

    // Runs an operation to its end.
    // Starts an operation without waiting; `done` turns true at its end.
    void start(QCoro::Task<> task, bool& done) {
        // The wrapper holds `done` by reference, so the caller's flag must live until the
        // operation ends. It is not cleared here: pass it in as false.
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done));
    }
    // The call answered by the model, `delay` late the first time only.
    void delayFirst(const char* endpoint, const char* method, std::chrono::milliseconds delay,
                    std::function<testing_support::Response(const testing_support::RecordedRequest&)> byModel) {
        // The count is shared, so copies of the handler go on from the same number.
        auto seen = std::make_shared<int>(0);
        server.on(QString::fromLatin1(endpoint), QString::fromLatin1(method),
                  [seen, delay, byModel](const testing_support::RecordedRequest& request) {
                      // The model answers before the delay is applied, so its state changes on
                      // arrival and the reply alone is late. The first call makes the count 1 and
                      // is delayed; the second makes it 2 and can overtake the first.
                      const auto answer = byModel(request);
                      return ++*seen == 1 ? answer.after(delay) : answer;
                  });
    }

    void run(QCoro::Task<> task) {
        bool done = false;
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done));
        ASSERT_TRUE(waitUntil([&] { return done; }, 20000)) << "the operation did not end";
    }

    // The self-evaluation pressed until the node moves on (or the session ends).
    void passNode(models::UnderstandType type) {
        const auto before = now();
        // The limit of 16 turns ends the loop if the node does not move on; opening a gate uses up
        // a turn as well.
        for (int presses = 0; presses < 16; ++presses) {
            const auto state = now();
            if (!state.currentNode) return;
            // The gate is looked at before the token: if the pass leads to a node behind a gate,
            // the gate is opened too and the caller ends up past it.
            if (state.pendingDirectoryGate) {
                run(notifier()->markDirectoryPresentedAndReveal());
                continue;
            }
            if (state.currentNode->nodeToken() != before.currentNode->nodeToken() && presses > 0) return;
            run(notifier()->handleUnderstand(context, type));
        }
    }

    [[nodiscard]] std::vector<testing_support::RecordedRequest> calls(const char* endpoint, const char* method) const {
        return server.requestsTo(QString::fromLatin1(endpoint), QString::fromLatin1(method));
    }
    // Returns names without values, for tests on which fields a request carries.
    static std::vector<std::string> argumentNames(const testing_support::RecordedRequest& request) {
        std::vector<std::string> names;
        for (const auto& [key, value] : request.args.items()) names.push_back(key);
        return names;
    }

    // Counted in milliseconds: adding 86'400'000 moves the model one day on.
    std::int64_t modelNow = 1'767'225'600'000;  // 2026-01-01
    std::unique_ptr<testing_support::LearningModel> learning;
    std::shared_ptr<account_pages_testing::FakePageContext> page;
    std::shared_ptr<RecordingPrompts> prompts;
    LearningContextPtr context;
    std::optional<platform::state::Subscription> keep;
    std::shared_ptr<LearningPageNotifier> notifierRef;
};

}  // namespace learning_testing

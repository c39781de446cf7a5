#include "../account/pages/fake_page_context.h"
#include "../account/session_fixture.h"

#include "app/router/route_learning_access_id_provider.h"
#include "learning/page/learning_page_notifier.h"
#include "platform/async/unawaited.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/spectrum_model.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace learning::page;
namespace models = protocol::models;

// Owns the seeded spectrum. It differs from kReader in the last digit alone, so take care not to
// swap the two.
const QString kAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kReader = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302");

class RecordingPrompts final : public LearningPrompts {
public:
    QCoro::Task<std::optional<QString>> showRestrictionDialog(RestrictionNotice notice) override {
        titles << notice.title;
        // Answering at once with no choice lets the operation that raised the dialog end inside
        // run().
        co_return std::nullopt;
    }
    QCoro::Task<bool> askStartChallenge() override { co_return false; }
    QCoro::Task<> showLearningCompleted(bool) override { co_return; }
    QCoro::Task<bool> askResetChallenge() override { co_return false; }
    // Title and description are joined by '|', so a single string comparison checks both.
    void toast(const QString& title, const QString& description) override { toasts << title + u'|' + description; }
    void openSectionPage(models::Ptr<models::ViewerNodeView>, std::int64_t) override {}
    QStringList titles;
    QStringList toasts;
};

// The real stand-in program as a child process, its data folder filled
// beforehand so that it seeds no spectra of its own and starts at once.
class DevserverLearningTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // SQLite creates a missing database file but not a missing folder, so the folder comes
        // first.
        QDir().mkpath(filePath(QStringLiteral("data")));
        testing_support::AccountModel accounts;
        // Both models are locals: they are gone when SetUp returns, before the test body starts a
        // process on the same folder.
        testing_support::SpectrumModel seed(accounts, {.databasePath = filePath(QStringLiteral("data/spectra.sqlite"))});
        seed.addSpectrum(kAuthor, testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(kAuthor)})
                                      .editSpectrum->toJson());
    }
    void TearDown() override {
        // The subscription goes before its container, and the container before the client, because
        // clientProvider was overridden with the raw pointer from client.get().
        keep.reset();
        container.reset();
        client.reset();
        if (server) {
            // The process is asked to stop and is killed if it still runs ten seconds later.
            // `server` is null when the test body did not get to run.
            server->terminate();
            if (!server->waitForFinished(10000)) server->kill();
        }
    }

    void run(QCoro::Task<> task) {
        bool done = false;
        // The task and the flag are parameters, not captures: a coroutine keeps its parameters in
        // its own frame, while captures would die with the lambda object.
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    }
    // `path` is appended to `address` as it stands. The address ends in '/', so the path starts
    // without one.
    void get(const QString& path) {
        QNetworkAccessManager network;
        auto* reply = network.get(QNetworkRequest(QUrl(address + path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }

    std::unique_ptr<QProcess> server;
    QString address;
    std::unique_ptr<app::server::ServerClient> client;
    std::unique_ptr<platform::state::Container> container;
    std::optional<platform::state::Subscription> keep;
};

TEST_F(DevserverLearningTest, TheSeededReaderLearnsThePhysicsSpectrumOnTheStandIn) {
    server = std::make_unique<QProcess>();
    // Error output is merged into standard output, so the awaited lines are found whichever
    // channel they are written to.
    server->setProcessChannelMode(QProcess::MergedChannels);
    server->start(QStringLiteral(DEVSERVER), {QStringLiteral("--data-dir"), filePath(QStringLiteral("data"))});
    ASSERT_TRUE(server->waitForStarted(10000));
    // Group 1 is the whole address with its closing slash; the port is read from the output
    // instead of being fixed here.
    static const QRegularExpression listening(QStringLiteral(R"(listening on (http://127\.0\.0\.1:\d+/))"));
    static const QRegularExpression access(QStringLiteral(R"(access (\d+) "高中物理·力电热综合")"));
    QString output;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Output is collected over the polls, because a line can arrive in pieces and the
            // access line is searched in the same text afterwards.
            output += QString::fromUtf8(server->readAll());
            return listening.match(output).hasMatch();
        },
        180000))
        << output.toStdString();
    // There is no further wait here: the access line must be in the output by the time the address
    // is.
    ASSERT_TRUE(access.match(output).hasMatch()) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("dev/learning")));
    address = listening.match(output).captured(1);
    const std::int64_t accessId = access.match(output).captured(1).toLongLong();

    client = app::server::createServerClient(
        address, {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                  .connectivityMonitor = std::make_unique<account_testing::QuietMonitor>()});
    testing_support::awaitTask(client->authSessionManager().updateSignedInUser(
        account_testing::grantFor(kReader, QStringLiteral("dev-reader-token"))));
    container = std::make_unique<platform::state::Container>(
        std::vector<platform::state::Override>{app::state::clientProvider.overrideWithValue(client.get())});
    // The id is set before the page provider is first listened to, so the page is built for this
    // access.
    container->read(app::router::routeLearningAccessIdProvider.notifier())->set(accessId);
    keep = container->listen(learningPageProvider, [](const auto&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(learningPageProvider).hasValue(); }, 10000));
    auto notifier = container->read(learningPageProvider.notifier());
    auto prompts = std::make_shared<RecordingPrompts>();
    const auto context = std::make_shared<const LearningContext>(
        LearningContext{std::make_shared<account_pages_testing::FakePageContext>(), prompts});

    run(notifier->startLearning(context));
    ASSERT_TRUE(notifier->current()->pendingDirectoryGate);
    run(notifier->markDirectoryPresentedAndReveal());
    ASSERT_TRUE(notifier->current()->currentProblemContent);
    // Two nodes, each with its paid answer.
    for (int node = 0; node < 2; ++node) {
        // The token is kept before two presses: the first opens the answer, the second leaves the
        // node, which the changed token proves.
        const auto token = notifier->current()->currentNode->nodeToken();
        run(notifier->handleUnderstand(context, models::UnderstandType::good));
        EXPECT_TRUE(notifier->current()->isShowAnswer);
        run(notifier->handleUnderstand(context, models::UnderstandType::good));
        EXPECT_NE(notifier->current()->currentNode->nodeToken(), token);
    }
    EXPECT_EQ(prompts->toasts.count(QStringLiteral("查看详细解析|消耗 2 信用")), 2);
    // Both answers cost 2 and both finished nodes bring 2 back, so the reader ends at the 20
    // credits of the start.
    EXPECT_EQ(notifier->current()->credits, 20 - 2 - 2 + 2 + 2);

    // The control page restricts the answers.
    get(QStringLiteral("dev/learning/%1/level-limited").arg(accessId));
    run(notifier->handleUnderstand(context, models::UnderstandType::good));
    // Comparing the whole list also shows that the two nodes before the restriction raised no
    // dialog.
    EXPECT_EQ(prompts->titles, QStringList{QStringLiteral("操作受限")});
}

}  // namespace

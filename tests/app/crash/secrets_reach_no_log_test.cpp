// Whatever a hostile or broken server answers, and whatever a call sends,
// no secret reaches a log line or a crash file: the answers go through the
// real transport, their failures through the program's failure log and the
// crash reporter, as in the client.
#include "app/crash/crash_reporter.h"

#include "app/server/create_server_client.h"
#include "app/server/failure_log.h"
#include "app/server/server_client.h"
#include "platform/log/log_secret_patterns.h"
#include "platform/async/microtask.h"
#include "platform/log/safe_log_handler.h"
#include "platform/log/secret_forms.h"
#include "platform/rpc/call_arguments.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "support/server/await_task.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using app::crash::CrashReporter;
using testing_support::Response;

// Collects the two places where text can end up, log lines and crash files, while calls go through
// a real client to a scripted server.
class SecretsReachNoLog : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        // The handler captures this fixture and appends to its lines_, so it must not outlive the
        // fixture. The writer it replaces is kept for TearDown.
        previous_ = platform::log::installSafeLogHandler([this](QtMsgType, const QString& line) { lines_ << line; });
        ASSERT_TRUE(server.listen());
        app::server::ServerClientServices services;
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        client = app::server::createServerClient(server.url().toString(), std::move(services));
    }
    void TearDown() override {
        // Put back first, while lines_ still exists; a later log line would otherwise go to a
        // destroyed object.
        platform::log::installSafeLogHandler(previous_);
        platform::storage::AppDirectories::setRootForTesting({});
    }

    // One call answered `answer`, its failure handled as the client does.
    void callAnswered(const Response& answer) {
        server.on("telemetry", "reportCrashBatch", answer);
        try {
            // The arguments are secrets as well, so an error text that quoted the request would be
            // caught just like one that quoted the answer.
            testing_support::awaitTask(client->telemetry().call<bool>(
                QStringLiteral("reportCrashBatch"),
                platform::rpc::CallArguments()
                    .add("password", QStringLiteral("arg-pass-778899"))
                    .add("code", QStringLiteral("arg-code-445566"))));
        } catch (...) {
            // Both sinks receive the same exception, and current_exception() yields it only while
            // the handler is running.
            app::server::logFailureWithTrace(QStringLiteral("call failed: "), std::current_exception());
            CrashReporter::recordError(std::current_exception());
        }
    }

    // The crash records are written after recordError returns, so the folder may be read only
    // after these rounds.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            platform::async::drainMicrotasks();
        }
    }

    // The log lines and the crash files, each with the name of its source.
    std::vector<std::pair<QString, QString>> everythingWritten() const {
        std::vector<std::pair<QString, QString>> written;
        for (const auto& line : lines_) written.emplace_back(QStringLiteral("log"), line);
        const QDir crashes(CrashReporter::crashDirectory());
        // There is no name filter here, so partial or set-aside files would be searched too.
        for (const auto& name : crashes.entryList(QDir::Files)) {
            QFile file(crashes.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            written.emplace_back(name, QString::fromUtf8(file.readAll()));
        }
        return written;
    }

    testing_support::TestServer server;
    std::unique_ptr<app::server::ServerClient> client;
    QStringList lines_;
    platform::log::LogLineWriter previous_;
};

TEST_F(SecretsReachNoLog, NoAnswerPutsASecretIntoTheLogOrACrashFile) {
    // The answer that once printed a JWT twice: a grant cut off mid-token.
    const QByteArray grant = R"({"__className__":"AuthSuccess","accessToken":")" + secret_forms::kJwt.toUtf8() +
                             R"(","refreshToken":"refresh-secret-0099"})";
    // The cut falls six characters into the searched piece of the token. The JSON string never
    // closes, so the answer cannot be parsed, and the piece before the cut is still long enough to
    // give the token away.
    callAnswered(Response::raw(grant.left(grant.indexOf("c2lnbmF0dXJl") + 6)));
    // Each form arrives by three routes: as the message of a structured server error, as a raw
    // body with the default status, and as plain text with status 400.
    for (const auto& form : secret_forms::secretForms()) {
        callAnswered(Response::error(500, QStringLiteral("ServerException"), {{"message", form.text.toStdString()}}));
        callAnswered(Response::raw(form.text.toUtf8()));
        callAnswered(Response::raw(form.text.toUtf8(), 400, "text/plain"));
    }
    settle();

    QStringList secrets = {QStringLiteral("arg-pass-778899"), QStringLiteral("arg-code-445566"),
                           QStringLiteral("eyJhbGciOiJIUzI1NiJ9")};
    // The list joins the two call arguments, a piece of the token and the secret part of every
    // form.
    for (const auto& form : secret_forms::secretForms()) secrets << form.secret;
    const auto written = everythingWritten();
    // Without any output the searches below would pass and prove nothing.
    ASSERT_FALSE(lines_.isEmpty());
    // written holds one entry for each log line, so a larger size can only come from crash files.
    ASSERT_GT(written.size(), std::size_t(lines_.size()));  // crash files were written
    for (const auto& [source, text] : written) {
        for (const auto& secret : secrets) EXPECT_FALSE(text.contains(secret)) << source.toStdString() << ": " << secret.toStdString();
        // A second net: the scan goes by pattern, so it can also find a secret in a shape that the
        // list above does not spell out.
        EXPECT_TRUE(log_scan::secretsIn(text).isEmpty())
            << source.toStdString() << ": " << log_scan::secretsIn(text).join(u',').toStdString();
    }
    // One log call can carry several lines, such as a trace, so the limit is checked for each line
    // and not for the whole text.
    for (const auto& line : lines_)
        for (const auto& part : line.split(u'\n')) EXPECT_LE(part.size(), platform::log::kMaxLogLineLength);
}

}  // namespace

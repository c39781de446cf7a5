/*
 * These tests drive the crash reporter from writing a record to uploading it, using real files in
 * a temporary directory and a local test server. Records written through CrashReporter, or raw
 * files put beside them, land in the crash folder. uploadPendingCrashReports then reads that
 * folder, and the tests compare what the server received with what is left on disk. The file name
 * carries the state: names ending in .json still wait for upload, while other endings mark partial
 * writes or reports set aside. The storage root and the consent store are process-wide, so the
 * fixture sets the root before a test and clears both afterwards.
 */
#include "app/crash/agreement_consent.h"
#include "app/crash/crash_reporter.h"
#include "app/version/app_version.h"

#include "app/server/create_server_client.h"
#include "platform/async/microtask.h"
#include "platform/json/json.h"
#include "platform/log/redact_secrets.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>

using app::crash::CrashReporter;
using platform::json::Json;
using testing_support::Response;

namespace {

// Gives each test its own storage root, so counts of crash files start from an empty folder and
// can be exact.
class CrashReporterTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
    }
    void TearDown() override {
        // Tests register a ConsentGiven that lives on their own stack. Clearing the pointer here
        // keeps the next test from reaching a destroyed object, and makes no consent the starting
        // state again.
        app::crash::setAgreementConsentStore(nullptr);
        platform::storage::AppDirectories::setRootForTesting({});
    }
    // The filter matches the end of the name, so crash_1_0001.json counts while
    // crash_1_0001.json.partial, .unsent, .too-large and .symlink do not. An empty list therefore
    // means nothing is waiting, not that the folder is empty.
    QStringList crashFiles() const {
        return QDir(CrashReporter::crashDirectory()).entryList({"*.json"}, QDir::Files, QDir::Name);
    }
    Json readCrash(const QString& name) const {
        QFile file(CrashReporter::crashDirectory() + u'/' + name);
        // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return platform::json::parse(file.readAll());
    }
    // recordError hands back no task to await, so its work is driven from here. Events and
    // microtasks alternate because either can queue more of the other. The fixed number of rounds
    // means stuck work shows up as a failed check and not as a hang.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            platform::async::drainMicrotasks();
        }
    }
};

// Stands in for a user who accepted exactly one agreement version. The comparison is plain
// equality, so a store made with "v1" answers false for "v2".
class ConsentGiven : public app::crash::AgreementConsentStore {
public:
    explicit ConsentGiven(QString version) : version_(std::move(version)) {}
    // The version is taken by value, so it lives in the coroutine's own frame and not in the
    // caller's.
    QCoro::Task<bool> isAccepted(QString agreementVersion) override { co_return agreementVersion == version_; }

private:
    QString version_;
};

TEST(CrashTextTest, CutsAtTheLimitAndRedactsSecrets) {
    // The limit is inclusive: 2000 characters at a limit of 2000 come back untouched. With 2500,
    // the first 2000 are kept and the 15-character marker is added after them, so the result is
    // 2015 long, over the limit itself.
    EXPECT_EQ(app::crash::truncateText(QString(2000, u'a'), 2000), QString(2000, u'a'));
    EXPECT_EQ(app::crash::truncateText(QString(2500, u'a'), 2000), QString(2000, u'a') + "... [truncated]");

    // Each row pairs a text with one piece that must be gone afterwards. The reply holding two
    // tokens appears twice, so that each token is checked on its own.
    struct Case {
        QString input;
        QString secret;
    } cases[] = {
        {"authorization: Bearer eyJhbGciOi.abc.def failed", "eyJhbGciOi"},
        {R"(reply {"token":"t-123","refreshToken":"r-456"})", "t-123"},
        {R"(reply {"token":"t-123","refreshToken":"r-456"})", "r-456"},
        {"GET https://cdn.example.com/a.png?X-Amz-Signature=abcd&e=1 failed", "abcd"},
        {"password=hunter2", "hunter2"},
    };
    for (const auto& c : cases) {
        const QString out = platform::log::redactSecrets(c.input);
        EXPECT_FALSE(out.contains(c.secret)) << out.toStdString();
    }
    // Redaction must leave the address up to the question mark readable, or the log would no
    // longer tell which request failed.
    EXPECT_TRUE(platform::log::redactSecrets("https://cdn.example.com/a.png?sig=1").startsWith("https://cdn.example.com/a.png?"));
}

TEST_F(CrashReporterTest, WritesTheRecordInItsKeyOrderRedacted) {
    const QString path = testing_support::awaitTask(
        CrashReporter::writeCrashFile("upload of https://x.example.com/f?sig=SECRET failed", std::nullopt));
    const QString name = QFileInfo(path).fileName();
    // The name is a run of digits followed by exactly four more, as in crash_1_0001.json, the form
    // the hand-made files further down copy.
    EXPECT_TRUE(QRegularExpression(R"(^crash_\d+_\d{4}\.json$)").match(name).hasMatch()) << name.toStdString();
    const Json record = readCrash(name);
    // The keys are gathered in iteration order and compared as a vector, so order counts as well
    // as presence. A container that sorted its keys would put appVersion first and fail here.
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"errorMessage", "stackTrace", "occurredAt", "osVersion", "deviceModel",
                                              "appVersion"}));
    // A missing stack trace is written as an empty string; the key itself stays in the record.
    EXPECT_EQ(record["stackTrace"], "");
    EXPECT_EQ(record["deviceModel"], "macos");
    EXPECT_FALSE(QString::fromStdString(record["errorMessage"]).contains("SECRET"));
    // The final Z marks the time as UTC, so records from different time zones can be compared.
    EXPECT_TRUE(QString::fromStdString(record["occurredAt"]).endsWith(u'Z'));
}

TEST_F(CrashReporterTest, TheVersionIsTheOneTheGateJudges) {
    const QString original = QCoreApplication::applicationVersion();
    // One version with spaces and a build suffix, and one empty. Both sides of the comparison
    // derive from the same application version, so the check is that the record agrees with the
    // gate, whatever text the gate settles on.
    for (const char* package : {" 3.4.5+9 ", ""}) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(package));
        const QString path = testing_support::awaitTask(CrashReporter::writeCrashFile("boom", std::nullopt));
        EXPECT_EQ(QString::fromStdString(readCrash(QFileInfo(path).fileName())["appVersion"]),
                  app::version::currentAppVersion())
            << package;
    }
    // The application version is global to the process. The checks in the loop are EXPECTs, so a
    // failed one still gets as far as this restore.
    QCoreApplication::setApplicationVersion(original);
    // Spaces around the version and everything from the plus sign on are dropped.
    EXPECT_EQ(app::version::appVersionText(QStringLiteral(" 3.4.5+9 ")), QStringLiteral("3.4.5"));
}

// A process stopped at any moment of its writes leaves only whole records
// under the names the upload reads.
TEST_F(CrashReporterTest, AWriterKilledMidwayLeavesOnlyWholeFiles) {
    // The fast style forks at the EXPECT_EXIT and runs the block in the child. The threadsafe
    // style would start the test program again, with a set-up of its own, and the checks after the
    // block would look in another folder.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's directory
    // The length is known and checked in full below, so a record cut short anywhere in its trace
    // cannot pass.
    const QString trace(7000, u'x');
    // The timer fires once, 40000 microseconds (40 ms) after the first record, and the default
    // action of SIGALRM ends the process. The loop has no exit of its own, so the signal lands at
    // some arbitrary point among the writes. The parent goes on only when the child has died.
    EXPECT_EXIT(
        {
            // The clock starts after the first record, so that even a loaded
            // machine leaves one whole file before the stop.
            (void)testing_support::awaitTask(CrashReporter::writeCrashFile(QStringLiteral("error 0"), trace));
            itimerval timer{};
            timer.it_value.tv_usec = 40000;
            setitimer(ITIMER_REAL, &timer, nullptr);
            for (int i = 1;; ++i)
                (void)testing_support::awaitTask(CrashReporter::writeCrashFile(QStringLiteral("error %1").arg(i), trace));
        },
        testing::KilledBySignal(SIGALRM), "");
    const QStringList files = crashFiles();
    EXPECT_FALSE(files.isEmpty());
    for (const auto& name : files) {
        const Json record = readCrash(name);
        // Fatal on purpose: the lookup by key on the next line needs an object.
        ASSERT_TRUE(record.is_object()) << name.toStdString();
        EXPECT_EQ(QString::fromStdString(record["stackTrace"]), trace) << name.toStdString();
    }
}

TEST_F(CrashReporterTest, BurstOfErrorsKeepsEveryRecordWhole) {
    // None of the 200 calls is awaited, so the writes may overlap and many fall within the same
    // moment. The names must still differ, or later records would replace earlier ones.
    for (int i = 0; i < 200; ++i) CrashReporter::recordError(QStringLiteral("error %1").arg(i), std::nullopt);
    settle();
    const QStringList files = crashFiles();
    ASSERT_EQ(files.size(), 200);
    QSet<QString> messages;
    for (const auto& name : files) messages.insert(QString::fromStdString(readCrash(name)["errorMessage"]));
    // 200 files with 200 different messages means that no record was lost and none was stored
    // twice.
    EXPECT_EQ(messages.size(), 200);
    // Every finished write must also have given up its temporary name.
    EXPECT_TRUE(QDir(CrashReporter::crashDirectory()).entryList({"*.partial"}, QDir::Files).isEmpty());
}

// Adds a server that accepts crash batches by default and a client connected to it. Tests that
// need a refusal replace the scripted answer with another server.on call.
class CrashUploadTest : public CrashReporterTest {
protected:
    void SetUp() override {
        CrashReporterTest::SetUp();
        // The server must be listening before its address is handed to the client below. A fatal
        // failure in SetUp makes gtest skip the test body, so no test runs without a client.
        ASSERT_TRUE(server.listen());
        app::server::ServerClientServices services;
        services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
        client = app::server::createServerClient(server.url().toString(), std::move(services));
        server.on("telemetry", "reportCrashBatch", Response::json(true));
    }
    app::config::AppConfig configWithAgreement(const char* version) {
        app::config::AppConfig config;
        config.agreementVersion = QString::fromLatin1(version);
        return config;
    }
    // Puts arbitrary bytes in the crash folder without going through the reporter. Some tests call
    // it before any record is written, so it relies on crashDirectory() naming a folder that
    // already exists. A failed ASSERT ends this helper only, not the calling test.
    void writeRaw(const QString& name, const QByteArray& bytes) {
        QFile file(CrashReporter::crashDirectory() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Members are destroyed in reverse order, so the client goes away before the server it talks
    // to.
    testing_support::TestServer server;
    std::unique_ptr<app::server::ServerClient> client;
};

TEST_F(CrashUploadTest, WithoutConsentOrAgreementNothingIsSent) {
    (void)testing_support::awaitTask(CrashReporter::writeCrashFile("boom", std::nullopt));
    testing_support::CapturedLog log;
    // Three refusals follow, each for a different reason: no agreement version in the
    // configuration, a version but no consent store, and a store that accepted "v1" while "v2" is
    // asked for.
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, {}));
    EXPECT_TRUE(log.contains("CrashReporter: agreementVersion not configured, skipping upload for compliance safety."));
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v2")));
    ConsentGiven older("v1");
    app::crash::setAgreementConsentStore(&older);
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v2")));
    EXPECT_TRUE(server.requests().empty());
    // A skipped upload must keep the report, so that it can still go out once consent is given.
    EXPECT_EQ(crashFiles().size(), 1);
}

TEST_F(CrashUploadTest, UploadsFiftyAtATimeAndDeletesOnlyWhatWasSent) {
    for (int i = 0; i < 60; ++i) (void)testing_support::awaitTask(CrashReporter::writeCrashFile("e", std::nullopt));
    // The folder now holds 62 .json files: 60 written records, one whose appVersion is a number,
    // and one with only a message. notes.txt is there to show that other files are left alone.
    writeRaw("bad.json", R"({"appVersion":3})");
    writeRaw("notes.txt", "keep");
    writeRaw("sparse.json", R"({"errorMessage":"x"})");
    ConsentGiven consent("v1");
    app::crash::setAgreementConsentStore(&consent);
    testing_support::CapturedLog log;
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    ASSERT_EQ(server.requestsTo("telemetry", "reportCrashBatch").size(), 1u);
    const Json sent = server.requestsTo("telemetry", "reportCrashBatch")[0].args["logs"];
    // Files are read before the window is taken: always a full window.
    EXPECT_EQ(sent.size(), 50u);
    const bool badWasRead = !QFile::exists(CrashReporter::crashDirectory() + "/bad.json");
    // Of 62 files, 50 were sent and deleted, which leaves 12, or 11 if bad.json was read and
    // dropped on the way. Were sparse.json thrown away as unreadable too, the count would be one
    // short.
    EXPECT_EQ(crashFiles().size(), 62 - 50 - (badWasRead ? 1 : 0));
    EXPECT_TRUE(QFile::exists(CrashReporter::crashDirectory() + "/notes.txt"));

    server.on("telemetry", "reportCrashBatch", Response::error(500, "ServerException", {{"message", "down"}}));
    // Taken after the good upload, so the comparison below measures only what the refused one
    // removed.
    const int before = int(crashFiles().size());
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    EXPECT_TRUE(log.contains("CrashReporter: upload failed, will retry next launch: "));
    EXPECT_GE(int(crashFiles().size()), before - 2);  // only unreadable files went
}

TEST_F(CrashUploadTest, JunkAheadOfTheWindowDoesNotHoldBackValidReports) {
    // 60 files that do not parse are more than one window of 50, so if they took up places they
    // could fill it and leave the real report behind. The padding gives two-digit names such as
    // junk_07.json.
    for (int i = 0; i < 60; ++i) writeRaw(QStringLiteral("junk_%1.json").arg(i, 2, 10, QLatin1Char('0')), "not json");
    (void)testing_support::awaitTask(CrashReporter::writeCrashFile("the real one", std::nullopt));
    ConsentGiven consent("v1");
    app::crash::setAgreementConsentStore(&consent);
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    ASSERT_EQ(server.requestsTo("telemetry", "reportCrashBatch").size(), 1u);
    const Json sent = server.requestsTo("telemetry", "reportCrashBatch")[0].args["logs"];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["errorMessage"], "the real one");
    // The junk was removed and the report was sent and deleted, so one start clears the whole
    // folder.
    EXPECT_TRUE(crashFiles().isEmpty());
}

// A huge file or a link in the crash folder is neither read whole nor
// followed; both are kept aside under names the upload never reads again.
TEST_F(CrashUploadTest, AHugeOrLinkedReportIsSetAsideUnread) {
    const QString directory = CrashReporter::crashDirectory();
    {
        // Both planted files carry names of the reporter's own form, so their names give no reason
        // to pass them over. Only their size and their kind can.
        QFile huge(directory + QStringLiteral("/crash_1_0001.json"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.write("{\"errorMessage\":\""));
        ASSERT_TRUE(huge.resize(200LL * 1024 * 1024));  // sparse: no 200 MB of disk
    }
    // The target lies outside the crash folder and holds a well-formed report. Had the link been
    // followed, its message would show up in the batch.
    const QString outside = filePath(QStringLiteral("elsewhere.json"));
    {
        QFile target(outside);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(R"({"errorMessage":"not ours to send"})");
    }
    ASSERT_TRUE(QFile::link(outside, directory + QStringLiteral("/crash_2_0002.json")));
    (void)testing_support::awaitTask(CrashReporter::writeCrashFile("valid", std::nullopt));
    ConsentGiven consent("v1");
    app::crash::setAgreementConsentStore(&consent);

    // ru_maxrss is the peak of the process and not its present use, so memory taken and given back
    // during the upload still counts.
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);  // kilobytes

    ASSERT_EQ(server.requestsTo("telemetry", "reportCrashBatch").size(), 1u);
    const Json sent = server.requestsTo("telemetry", "reportCrashBatch")[0].args["logs"];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["errorMessage"], "valid");
    EXPECT_TRUE(crashFiles().isEmpty());
    // The exact list also proves that the valid report's file is gone and that nothing else was
    // left behind.
    const QStringList aside = QDir(directory).entryList(QDir::Files | QDir::System, QDir::Name);
    EXPECT_EQ(aside, (QStringList{"crash_1_0001.json.too-large", "crash_2_0002.json.symlink"}));
    // The link itself was renamed. It is still a link, and the file it points to stays where it
    // was.
    EXPECT_TRUE(QFileInfo(directory + QStringLiteral("/crash_2_0002.json.symlink")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(CrashUploadTest, AReportRefusedThreeTimesIsSetAside) {
    (void)testing_support::awaitTask(CrashReporter::writeCrashFile("refused", std::nullopt));
    ConsentGiven consent("v1");
    app::crash::setAgreementConsentStore(&consent);
    server.on("telemetry", "reportCrashBatch", Response::error(500, "ServerException", {{"message", "down"}}));
    // Each call plays one program start. The first three send the report and are refused; the
    // fourth finds nothing left to send, hence three requests for four starts. The count must
    // outlast a single call to reach three.
    for (int start = 0; start < 4; ++start)
        testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    EXPECT_EQ(server.requestsTo("telemetry", "reportCrashBatch").size(), 3u);
    EXPECT_TRUE(crashFiles().isEmpty());
    // The set-aside report is kept under a name that the *.json filter does not match.
    const QStringList aside = QDir(CrashReporter::crashDirectory()).entryList({"*.unsent"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);

    // A report that went through on its second try is gone as usual.
    (void)testing_support::awaitTask(CrashReporter::writeCrashFile("second try", std::nullopt));
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    // The server still refuses at this point, so one failure alone must leave the report waiting
    // under its own name.
    EXPECT_EQ(crashFiles().size(), 1);
    server.on("telemetry", "reportCrashBatch", Response::json(true));
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, configWithAgreement("v1")));
    // Earlier requests carried the other report, so only the latest one is looked at.
    EXPECT_EQ(server.requestsTo("telemetry", "reportCrashBatch").back().args["logs"][0]["errorMessage"], "second try");
    EXPECT_TRUE(crashFiles().isEmpty());
}

TEST_F(CrashUploadTest, StartUpRemovesOnlyStalePartialWrites) {
    const QString directory = CrashReporter::crashDirectory();
    // Two partial files that differ only in age once the first is dated back below.
    for (const char* name : {"crash_1_0001.json.partial", "crash_2_0002.json.partial"}) writeRaw(name, "{");
    QFile stale(directory + QStringLiteral("/crash_1_0001.json.partial"));
    // Qt sets a file time only through an open file, so the file is opened although nothing is
    // written.
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
    stale.close();
    // Without consent too: the clean-up is not an upload.
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, {}));
    // The fresh partial stays because its writer could still be at work. The test fixes only that
    // two days is old enough to remove and a moment is not.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{"crash_2_0002.json.partial"});
}

TEST_F(CrashReporterTest, CrashFilesAndTheirFolderAreTheUsersOnly) {
    const QString path = testing_support::awaitTask(CrashReporter::writeCrashFile("boom", std::nullopt));
    struct stat status {};
    // Fatal, because after a failed stat the mode bits below would mean nothing.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group or others. The folder also needs the execute bit, so that
    // its owner can enter it.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(CrashReporter::crashDirectory()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace

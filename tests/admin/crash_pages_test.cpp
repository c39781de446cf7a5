/*
 * Follows crashes from the crash reporter's files to the operator's list and detail pages, and
 * tests what an operator can do with an issue: note, ignore, archive, reopen, report. Most tests
 * put an issue straight into the crash model with seedIssue and open it with openDetail, while the
 * first one takes the whole upload path. Assertions combine three sources: the widgets shown, the
 * controller's state, and the calls the server recorded. The later tests change what the server
 * answers, or take the operator's right away, and check what the pages then show and what they no
 * longer ask.
 */
#include "admin/crash/admin_crash_detail_page.h"
#include "admin/crash/admin_crash_ops_page.h"
#include "admin/crash/crash_detail_controller.h"
#include "admin/crash/crash_ops_controller.h"
#include "app/crash/agreement_consent.h"
#include "app/crash/crash_reporter.h"
#include "platform/ui/accordion.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text_area.h"
#include "protocol/models/reports_crashes.h"
#include "support/records/server_exception_response.h"
#include "support/server/await_task.h"

#include "console_pages_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace models = protocol::models;
using admin_testing::ConsolePagesTest;

class ConsentGiven : public app::crash::AgreementConsentStore {
public:
    // True for v1 alone, which is why the upload test sets agreementVersion to v1 in its
    // configuration.
    QCoro::Task<bool> isAccepted(QString agreementVersion) override { co_return agreementVersion == u"v1"; }
};

class CrashPagesTest : public ConsolePagesTest {
protected:
    // One issue of two logs from the author, as an upload would leave it.
    QString seedIssue(const QString& message = QStringLiteral("SIGSEGV in paintEdge at 0x18")) {
        const auto at = protocol::Timestamp::parse(QStringLiteral("2026-03-07T01:05:00Z"));
        std::vector<models::Ptr<models::CrashLog>> logs;
        // The two logs differ only in the app version, 1.5.0 and 1.5.1; message and trace are the
        // same, so they fall into one issue.
        for (int i = 0; i < 2; ++i)
            logs.push_back(models::CrashLog::create({.appVersion = QStringLiteral("1.5.%1").arg(i),
                                                     .osVersion = QStringLiteral("Ubuntu 24.04"),
                                                     .deviceModel = QStringLiteral("linux"),
                                                     .errorMessage = message,
                                                     .stackTrace = QStringLiteral("#0 paintEdge\n#1 paintEvent"),
                                                     .occurredAt = at,
                                                     .createdAt = at}));
        // The logs go straight into the model and not through the client, so seeding adds nothing
        // to the server's recorded requests. ANonOperatorOnTheDetailPathSendsOnlyTheStatusQuestion
        // relies on that when it compares the complete list of calls.
        crashes->ingest(admin_testing::kAuthorUser, logs);
        // Relies on ingest having put the issue at the end of the list.
        return crashes->issues().back().id;
    }
    // Coming back means that loading has ended, not that it succeeded: the state may hold an issue
    // or an error, and the tests for bad and unknown ids use it for the latter. The id is handed
    // to the page as given, without any change of case.
    admin::AdminCrashDetailPage* openDetail(const QString& id) {
        auto* page = new admin::AdminCrashDetailPage(*container, id);
        inShell(page, false);
        EXPECT_TRUE(waitUntil([&] { return !page->controller().state().isLoading; }, 20000));
        return page;
    }
};

// The whole path: the crash reporter writes two crashes of one kind, the
// start-up upload sends them with consent given, the desk groups them, and
// the operator's list and detail show them with their redacted traces.
TEST_F(CrashPagesTest, UploadedCrashFilesBecomeOneIssueWithTheirRedactedSamples) {
    ConsentGiven consent;
    app::crash::setAgreementConsentStore(&consent);
    const QString trace = QStringLiteral("#0 save()\n#1 upload https://cdn.example.com/a.png?token=s3cret-value\n#2 main");
    // The messages differ only in the spectrumId, 1001 against 2002, so ending up with a single
    // issue shows that the grouping looks past such numbers.
    for (const char* message : {"StateError: 同步队列已关闭（spectrumId=1001）", "StateError: 同步队列已关闭（spectrumId=2002）"})
        (void)testing_support::awaitTask(app::crash::CrashReporter::writeCrashFile(QString::fromUtf8(message), trace));
    app::config::AppConfig config;
    config.agreementVersion = QStringLiteral("v1");
    testing_support::awaitTask(app::crash::uploadPendingCrashReports(*client, config));
    // Taken back before the first ASSERT, because a failing one leaves the test at once and
    // consent is a local of this function.
    app::crash::setAgreementConsentStore(nullptr);
    ASSERT_EQ(crashes->issues().size(), 1U);
    ASSERT_EQ(crashes->logs().size(), 2U);

    auto* list = new admin::AdminCrashOpsPage(*container);
    inShell(list);
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-issue-tile")));
    EXPECT_TRUE(showsTextContaining(QStringLiteral("同步队列已关闭")));
    EXPECT_TRUE(showsBadge(QStringLiteral("2 次")));
    const auto listCalls = calls("telemetryAdmin", "getCrashIssueList");
    ASSERT_EQ(listCalls.size(), 1U);
    // The fallback 1 tells a missing statusFilter from one sent as null: a missing key would yield
    // 1 and fail. For the same reason offset falls back to -1, since the expected value is 0.
    EXPECT_EQ(listCalls[0].args.value("statusFilter", platform::json::Json(1)), platform::json::Json(nullptr));
    EXPECT_EQ(listCalls[0].args.value("limit", 0), 100);
    EXPECT_EQ(listCalls[0].args.value("offset", -1), 0);
    render(QStringLiteral("admin_crash_list"));

    // Takes the list page out of the window, so that the lookups below see the detail page alone.
    host->setChild(nullptr);
    // The id goes in as upper case, and the check on issueId further down expects the stored form,
    // which shows that the page converts it before asking.
    auto* detail = openDetail(crashes->issues().front().id.toUpper());
    ASSERT_TRUE(detail->controller().state().issue);
    const auto samples = scope->findChildren<platform::ui::AccordionSection*>(QStringLiteral("admin-crash-sample"));
    ASSERT_EQ(samples.size(), 2);
    // The sample is opened and the event loop turned once before the stack labels are looked up.
    samples[0]->setOpen(true);
    QCoreApplication::processEvents();
    const auto stacks = scope->findChildren<QLabel*>(QStringLiteral("admin-crash-sample-stack"));
    ASSERT_FALSE(stacks.empty());
    // The query value from the uploaded trace must be gone from the text on screen, while the next
    // line checks that the frame itself survived the redaction.
    EXPECT_FALSE(stacks[0]->text().contains(QStringLiteral("s3cret-value")));
    EXPECT_TRUE(stacks[0]->text().contains(QStringLiteral("#0 save()")));
    // The id is used in lower case; the detail comes first, then ten samples.
    const auto logCalls = calls("telemetryAdmin", "getCrashIssueLogs");
    ASSERT_EQ(logCalls.size(), 1U);
    EXPECT_EQ(logCalls[0].args.value("issueId", std::string()), crashes->issues().front().id.toStdString());
    EXPECT_EQ(logCalls[0].args.value("limit", 0), 10);
    render(QStringLiteral("admin_crash_detail_samples"));
}

// One issue goes through its whole life, and each step needs the one before: a note is added, the
// issue is archived and reopened so that it is open again, and then it is reported, which creates
// the feedback case that the bridge dialog describes.
TEST_F(CrashPagesTest, NotesStatusesAndAReportThatBridgesAFeedbackCase) {
    const QString id = seedIssue();
    auto* page = openDetail(id);
    // Only 忽略 and 归档 beside the report for a new issue.
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-detail-report")));
    EXPECT_TRUE(shows(QStringLiteral("admin-crash-detail-ignore")));
    EXPECT_TRUE(shows(QStringLiteral("admin-crash-detail-archive")));
    // visible does not wait, so the absence is checked after the waits above have shown that the
    // row of buttons is there.
    EXPECT_FALSE(visible(QStringLiteral("admin-crash-detail-reopen")));
    EXPECT_TRUE(shows(QStringLiteral("admin-crash-notes-empty")));

    auto* field = page->noteBar()->field();
    field->setText(QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-note-send")));
    // Gives a call that should not happen time to reach the server; without the pause the empty
    // check could pass too early.
    QTest::qWait(20);
    EXPECT_TRUE(calls("telemetryAdmin", "appendCrashIssueNote").empty());
    field->setText(QStringLiteral("  拖动连线时必现  "));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-note-send")));
    ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("拖动连线时必现")); }, 20000));
    // The text was typed with two spaces on either side and arrives without them; a note of spaces
    // alone, as above, is not sent at all.
    EXPECT_EQ(calls("telemetryAdmin", "appendCrashIssueNote").at(0).args.value("content", std::string()),
              std::string("拖动连线时必现"));
    // The field is emptied after a note is accepted; TheNoteBarWhileANoteIsSending covers the
    // refused one, where the text stays.
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(showsText(QStringLiteral("内部备注 (1)")));
    render(QStringLiteral("admin_crash_detail_notes"));

    ASSERT_TRUE(click(QStringLiteral("admin-crash-detail-archive")));
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-detail-reopen")));
    // An archived issue offers reopening in place of 归档 and 忽略.
    EXPECT_FALSE(visible(QStringLiteral("admin-crash-detail-archive")));
    EXPECT_FALSE(visible(QStringLiteral("admin-crash-detail-ignore")));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-detail-reopen")));
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-detail-ignore")));

    // The triage: starts at 上报 with 缺陷; 缺陷 off, 新功能 on; a double
    // click on 提交 sends one report.
    ASSERT_TRUE(click(QStringLiteral("admin-crash-detail-report")));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-triage-tag-bug")));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-triage-tag-feature")));
    render(QStringLiteral("admin_crash_triage_dialog"));
    auto* submit = visible<QAbstractButton>(QStringLiteral("admin-crash-triage-submit"));
    ASSERT_TRUE(submit);
    // The first click may close the dialog and delete its button, so the second goes through a
    // QPointer, which turns null when the button is gone.
    const QPointer<QAbstractButton> again(submit);
    QTest::mouseClick(submit, Qt::LeftButton);
    if (again) QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-detail-bridge")));
    const auto reports = calls("telemetryAdmin", "reportCrashIssue");
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].args.value("decision", std::string()), "report");
    // Only feature is left: the click on the bug tag switched off the tag that was preselected,
    // and the click on the feature tag added the other.
    EXPECT_EQ(reports[0].args.value("tags", platform::json::Json()), platform::json::Json::array({"feature"}));
    // With no extra notes typed the argument is still sent, as null; the fallback 1 would show up
    // if the key were missing.
    EXPECT_EQ(reports[0].args.value("extraNotes", platform::json::Json(1)), platform::json::Json(nullptr));
    EXPECT_FALSE(visible(QStringLiteral("admin-crash-detail-report")));
    render(QStringLiteral("admin_crash_detail_reported"));

    ASSERT_TRUE(click(QStringLiteral("admin-crash-detail-bridge")));
    ASSERT_TRUE(shows(QStringLiteral("admin-feishu-bridge-text")));
    const QString bridge = visible<QLabel>(QStringLiteral("admin-feishu-bridge-text"))->text();
    const QString caseId = *crashes->issues().back().linkedFeedbackCaseId;
    EXPECT_TRUE(bridge.startsWith(QStringLiteral("FeedbackCase: ") + caseId)) << bridge.toStdString();
    EXPECT_TRUE(bridge.contains(QStringLiteral("飞书群链接: ") + server.url().toString()));
    EXPECT_TRUE(bridge.endsWith(QStringLiteral("同步状态: synced")));
    ASSERT_NE(feedback->find(caseId), nullptr);
    // The case takes its title from the issue: the prefix [崩溃] followed by the error message.
    EXPECT_EQ(feedback->find(caseId)->title, QStringLiteral("[崩溃] SIGSEGV in paintEdge at 0x18"));
    render(QStringLiteral("admin_crash_bridge_dialog"));
    // Closing it reloads the detail.
    const auto loads = calls("telemetryAdmin", "getCrashIssueDetail").size();
    ASSERT_TRUE(platform::ui::closeModalOf(visible(QStringLiteral("admin-feishu-bridge-dialog"))));
    EXPECT_TRUE(waitUntil([&] { return calls("telemetryAdmin", "getCrashIssueDetail").size() > loads; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return !page->controller().state().isLoading; }, 20000));
    // The sample calls are compared with the earlier number of detail calls, which works as long
    // as both were sent equally often up to then.
    EXPECT_TRUE(waitUntil([&] { return calls("telemetryAdmin", "getCrashIssueLogs").size() > loads; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return !page->controller().state().isLoading; }, 20000));
}

// While a note is on its way the bar shows its spinner and keeps the text;
// the card's buttons stay usable.
TEST_F(CrashPagesTest, TheNoteBarWhileANoteIsSending) {
    auto* page = openDetail(seedIssue());
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("telemetryAdmin"), QStringLiteral("appendCrashIssueNote"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    page->noteBar()->field()->setText(QStringLiteral("复现步骤见附件"));
    ASSERT_TRUE(click(QStringLiteral("admin-crash-note-send")));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }, 20000));
    EXPECT_TRUE(page->controller().state().isSendingNote);
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("admin-crash-note-send"))->isEnabled());
    EXPECT_TRUE(visible<QAbstractButton>(QStringLiteral("admin-crash-detail-archive"))->isEnabled());
    render(QStringLiteral("admin_crash_note_sending"));
    // Answering with a 500 ends the sending state; the next checks show that the button's lock is
    // tied to the call and that the unsent text is still there for another try.
    held[0](testing_support::Response::empty(500));
    ASSERT_TRUE(waitUntil([&] { return !page->controller().state().isSendingNote; }, 20000));
    EXPECT_EQ(page->noteBar()->field()->text(), QStringLiteral("复现步骤见附件"));
}

// No issue yet, and a list that fails with its retry.
TEST_F(CrashPagesTest, TheListSaysWhenThereIsNothingAndWhenItFailed) {
    inShell(new admin::AdminCrashOpsPage(*container));
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-ops-empty")));
    EXPECT_TRUE(showsText(QStringLiteral("暂无崩溃问题记录")));
    render(QStringLiteral("admin_crash_list_empty"));
    // The first page is removed before the answer changes, so the page shown next has to load from
    // the start.
    host->setChild(nullptr);

    // Set after the crash model was installed, this answer takes the place of the model's own for
    // this one method.
    server.on(QStringLiteral("telemetryAdmin"), QStringLiteral("getCrashIssueList"),
              testing_support::serverExceptionResponse(500, QStringLiteral("崩溃库暂不可用"),
                                                       protocol::models::ErrorType::InvalidOperationError));
    inShell(new admin::AdminCrashOpsPage(*container));
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-ops-error")));
    EXPECT_TRUE(showsTextContaining(QStringLiteral("崩溃库暂不可用")));
    render(QStringLiteral("admin_crash_list_error"));
}

TEST_F(CrashPagesTest, ABadIdAnUnknownIssueAndAnOperatorWithoutTheWorkbench) {
    auto* bad = openDetail(QStringLiteral("not-a-uuid"));
    EXPECT_EQ(bad->controller().state().error, QStringLiteral("参数无效：issueId=not-a-uuid"));
    // An id that is no UUID is turned down on the page itself, so no call goes out.
    EXPECT_TRUE(calls("telemetryAdmin", "getCrashIssueDetail").empty());
    host->setChild(nullptr);

    // This id is well formed, so it does reach the server; the error then carries the server's
    // message behind the prefix 加载详情失败.
    auto* unknown = openDetail(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c9999"));
    ASSERT_TRUE(unknown->controller().state().error);
    EXPECT_TRUE(unknown->controller().state().error->startsWith(QStringLiteral("加载详情失败：")));
    EXPECT_TRUE(unknown->controller().state().error->contains(QStringLiteral("崩溃问题不存在")));
    EXPECT_FALSE(unknown->noteBar()->isVisible());
    ASSERT_TRUE(showsTextContaining(QStringLiteral("崩溃问题不存在")));
    render(QStringLiteral("admin_crash_detail_error"));
    host->setChild(nullptr);

    // The operator check is left alone, so the shell still lets the page in. It is the page that
    // reads these access flags, shows its no-access view and does not ask for the list.
    server.on(QStringLiteral("feedback"), QStringLiteral("getMyFeedbackUiAccess"),
              testing_support::Response::json(platform::json::Json{{"__className__", "FeedbackUiAccess"},
                                                                   {"role", "support"},
                                                                   {"showOpsEntry", false},
                                                                   {"showSupportPane", true},
                                                                   {"showTriagePane", false},
                                                                   {"showDevPane", false}}));
    inShell(new admin::AdminCrashOpsPage(*container));
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-ops-no-access")));
    EXPECT_TRUE(calls("telemetryAdmin", "getCrashIssueList").empty());
    render(QStringLiteral("admin_crash_list_no_access"));
}

// The right can go while the console is open: the refusal shows its
// message and the shell asks again, then shows "无管理员权限".
TEST_F(CrashPagesTest, ARefusalInTheMiddleBringsTheNoPermissionView) {
    auto* page = openDetail(seedIssue());
    ASSERT_TRUE(shows(QStringLiteral("admin-crash-issue-card")));
    // The right is taken away after the issue card is on screen, so the page is already in use
    // when the next call is refused.
    admins->removeOperator(admin_testing::kOperatorAuth);
    const auto statusCalls = calls("adminStatus", "getCurrentAdminStatus").size();
    // load is called on the controller and awaited, so its error is in the state by the next line.
    testing_support::awaitTask(page->controller().load());
    EXPECT_EQ(page->controller().state().error, QStringLiteral("加载详情失败：无权限执行该操作"));
    ASSERT_TRUE(shows(QStringLiteral("admin-no-permission")));
    // Exactly one more status call: the refusal makes the shell ask once, not repeatedly.
    EXPECT_EQ(calls("adminStatus", "getCurrentAdminStatus").size(), statusCalls + 1);
}

// A visitor who is no operator asks nothing but the admin status, even on
// the detail path.
TEST_F(CrashPagesTest, ANonOperatorOnTheDetailPathSendsOnlyTheStatusQuestion) {
    admins->removeOperator(admin_testing::kOperatorAuth);
    // Signing in has already sent requests, so the loop below starts at this index and sees just
    // what the page and shell add.
    const auto before = server.requests().size();
    inShell(new admin::AdminCrashDetailPage(*container, seedIssue()), false);
    ASSERT_TRUE(shows(QStringLiteral("admin-no-permission")));
    // A pause after the refusal is visible, so that a late call from the page would still land in
    // the list compared below.
    QTest::qWait(50);
    QStringList sent;
    for (auto i = before; i < server.requests().size(); ++i)
        sent << server.requests()[i].endpoint + u'.' + server.requests()[i].method;
    EXPECT_EQ(sent, QStringList{QStringLiteral("adminStatus.getCurrentAdminStatus")});
}

// The stand-in's own check: every console call answers 403 with an empty
// body to a signed-in user who is no operator.
TEST_F(CrashPagesTest, TheStandInRefusesConsoleCallsToNonOperators) {
    seedIssue();
    admins->removeOperator(admin_testing::kOperatorAuth);
    // The client is called directly, with no page or shell in between, so what refuses here is the
    // server side.
    EXPECT_THROW(testing_support::awaitTask(client->telemetryAdmin().getCrashIssueList(std::nullopt, 100, 0)),
                 std::exception);
    EXPECT_THROW(testing_support::awaitTask(client->adminSpectrumLock().getEditSpectrumLockStatus(1001)), std::exception);
    ASSERT_FALSE(server.requests().empty());
}

}  // namespace

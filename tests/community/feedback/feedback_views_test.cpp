// The feedback and report screens against the stand-in's desks, in a window
// like the run's: the centre's four list states and the create dialog (a
// failed creation keeps its draft), the case page's rows, brief, archived
// case and sending state, the report form and button, the report centre's
// sections; each rendered light or dark (LORVAN_RENDER_THEME).
#include "feedback_fixture.h"

#include "account/pages/report_center_page.h"
#include "app/router/report_target.h"
#include "app/dialogs/show_app_dialog.h"
#include "community/feedback/busy_button.h"
#include "community/feedback/choice_chip.h"
#include "community/feedback/create_feedback_dialog.h"
#include "community/feedback/feedback_case_detail.h"
#include "community/feedback/feedback_center_screen.h"
#include "community/feedback/feedback_detail_screen.h"
#include "community/feedback/feedback_message_list.h"
#include "community/feedback/install_feedback_and_reports.h"
#include "community/feedback/my_feedback_cases.h"
#include "community/feedback/my_reports_list.h"
#include "community/feedback/report_channel_info.h"
#include "community/feedback/report_more_actions_button.h"
#include "community/feedback/report_submit_page.h"
#include "community/feedback/ugc_reports.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/ui/accordion.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"

#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace community_feedback_testing {
namespace {

using namespace community::feedback;
using account_pages_testing::render;
using testing_support::RecordedRequest;
using testing_support::Response;

// Shows the feedback and report screens in a window backed by the test server, works them through
// clicks and their own coroutines, and checks texts, widgets, toasts and the server's model.
// Passing states such as a skeleton or a sending button are made visible by wrapping a handler so
// that its answer comes some hundred milliseconds late. Operations the test has to act on while
// they run are started detached and then polled for; the others are run to their end. Renderings
// are taken along the way under names that end in this suffix, which is "-light" unless the
// environment variable is exactly "dark".
QString themeSuffix() {
    return qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark") ? QStringLiteral("-dark")
                                                                                : QStringLiteral("-light");
}

// The texts of the labels and badges shown.
QStringList labelTexts(const QWidget* root) {
    // Labels come first and badges after them, so the list does not follow the layout and is meant
    // for contains(). That compares whole entries: "已结束" is not found in "已结束的问题".
    QStringList texts;
    // isVisibleTo leaves out labels hidden inside the page, such as those of a state not shown at
    // the moment, whether or not the window itself is on the screen.
    for (const auto* label : root->findChildren<platform::ui::Label*>())
        if (label->isVisibleTo(root)) texts << label->text();
    for (const auto* badge : root->findChildren<platform::ui::Badge*>())
        if (badge->isVisibleTo(root)) texts << badge->text();
    return texts;
}

// Passes over hidden children of the same name and gives null when none is shown, so a waitUntil
// can use the result as its condition and a click can follow on a second lookup.
template <class W>
W* visibleChild(const QWidget* root, const QString& name) {
    for (auto* child : root->findChildren<W*>(name))
        if (child->isVisibleTo(root)) return child;
    return nullptr;
}

// The message in it is not what the tests look for: the pages are expected to show their own fixed
// texts on a failure.
Response failure() { return Response::error(500, QStringLiteral("ServerException"), {{"message", "出错了"}}); }

class FeedbackViewsTest : public FeedbackTest {
protected:
    void SetUp() override {
        // The fixture's own set-up runs first, then the feedback and report parts are installed
        // for each test.
        FeedbackTest::SetUp();
        installFeedbackAndReports();
    }
    void snap(const QString& name) {
        // Layouts asked for by the last change settle first.
        QTest::qWait(30);
        // Renders the whole scope and not one page, so dialogs opened over a page are in the
        // picture.
        render(*scope, name + themeSuffix());
    }
    // Waits until the last dialog found in the scope is visible and returns it, or null if there
    // was none, which callers assert on. Because it takes the last one, an earlier dialog must be
    // gone before a test waits for the next.
    platform::ui::Dialog* openDialog() {
        platform::ui::Dialog* found = nullptr;
        waitUntil([&] {
            const auto dialogs = scope->findChildren<platform::ui::Dialog*>();
            found = dialogs.isEmpty() ? nullptr : dialogs.back();
            return found && found->isVisible();
        });
        // Leaves time for the opening to settle before anything is clicked or rendered.
        QTest::qWait(250);
        return found;
    }
};

TEST_F(FeedbackViewsTest, TheCentreShowsSkeletonErrorEmptyAndTheList) {
    // Skeleton while the first answer is held back, then the failure.
    bool failing = true;
    auto real = server.endpoints().feedback.getMyCases;
    // Failures and successes are both held back for 300 ms, which keeps the skeleton up long
    // enough to be looked at and rendered.
    server.endpoints().feedback.getMyCases = [real, &failing](const RecordedRequest& request, std::int64_t l,
                                                              std::int64_t o) {
        auto answer = failing ? failure() : real(request, l, o);
        answer.delay = std::chrono::milliseconds(300);
        return answer;
    };
    auto* page = show(new FeedbackCenterScreen(*container));
    // Checked directly after show(), while the first answer is still outstanding.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("feedback-case-skeleton-tile-5")));
    snap(QStringLiteral("feedback-centre-skeleton"));
    ASSERT_TRUE(waitUntil([&] { return visibleChild<QAbstractButton>(page, QStringLiteral("feedback-cases-retry")); }));
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("暂时无法加载反馈记录，请稍后重试。")));
    snap(QStringLiteral("feedback-centre-error"));
    // Flipped before the click, because the wrapper reads the flag when the retry's request
    // arrives.
    failing = false;
    QTest::mouseClick(visibleChild<QAbstractButton>(page, QStringLiteral("feedback-cases-retry")), Qt::LeftButton);
    // Nothing has been seeded yet, so the first good answer is an empty list.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("还没有反馈记录")); }));
    snap(QStringLiteral("feedback-centre-empty"));

    // Three kinds of tags: two known ones become "缺陷、新功能", a text of blanks and a comma becomes
    // "未标注", and "ui" is not a known type.
    addCase("保存后节点顺序错乱", "newCase", QStringLiteral("bug,feature"));
    addCase("公式显示不全", "supportActive", QStringLiteral(" , "));
    addCase("已结束的问题", "archived", QStringLiteral("ui"));
    run(page->pullRefresh());
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("我的反馈 (3)")); }));
    const auto texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("缺陷、新功能")));
    EXPECT_TRUE(texts.contains(QStringLiteral("未标注")));
    // The badge of the archived case. Its title, "已结束的问题", is another entry and would not satisfy
    // this.
    EXPECT_TRUE(texts.contains(QStringLiteral("已结束")));
    snap(QStringLiteral("feedback-centre-list"));
}

TEST_F(FeedbackViewsTest, AFailedCreationKeepsTheDraftForTheNextDialog) {
    bool failing = true;
    auto real = server.endpoints().feedback.createCase;
    server.endpoints().feedback.createCase = [real, &failing](const RecordedRequest& request, const QString& title,
                                                              const QString& content, const auto& tags,
                                                              const std::optional<QString>& delta) {
        return failing ? failure() : real(request, title, content, tags, delta);
    };
    auto* page = show(new FeedbackCenterScreen(*container));
    ASSERT_TRUE(waitUntil([&] { return visibleChild<QAbstractButton>(page, QStringLiteral("feedback-new-case")); }));
    // Started detached: the coroutine goes on while the dialog is open, and the test has to fill
    // in that dialog meanwhile.
    platform::async::startDetached(page->createNewCase());
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    auto* form = dialog->findChild<CreateFeedbackForm*>();
    // Blanks keep the dialog open with the message.
    form->titleField()->setText(QStringLiteral("   "));
    // The same button is clicked twice, since the first click is refused and leaves the dialog
    // open.
    auto* submit = dialog->findChild<QAbstractButton*>(QStringLiteral("feedback-create-submit"));
    QTest::mouseClick(submit, Qt::LeftButton);
    // The label appears with the refused submit, so it is tested for before its text is read.
    ASSERT_TRUE(form->errorLabel());
    EXPECT_EQ(form->errorLabel()->text(), QStringLiteral("请填写标题和内容后再提交。"));
    form->titleField()->setText(QStringLiteral("导出失败"));
    form->contentField()->setText(QStringLiteral("点击导出后没有反应"));
    // Chips 0 and 2 stand for bug and feature, as the draft compared below shows. Chip 1 stays off
    // and is checked again in the next dialog.
    QTest::mouseClick(form->chips()[0], Qt::LeftButton);
    QTest::mouseClick(form->chips()[2], Qt::LeftButton);
    snap(QStringLiteral("feedback-create-dialog"));
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("提交失败")); }));
    EXPECT_TRUE(toastDescriptions().contains(QStringLiteral("请稍后重试，或检查网络连接")));
    // The draft holds the tags as well as both texts, and it is kept by the page, since the dialog
    // it was typed into goes away.
    EXPECT_EQ(page->pendingDraft(), (FeedbackDraft{QStringLiteral("导出失败"), QStringLiteral("点击导出后没有反应"),
                                                   {models::FeedbackTagType::bug, models::FeedbackTagType::feature}}));

    // The next dialog opens with what was typed; a success clears it.
    failing = false;
    // The first dialog has to be gone, or openDialog() could return it in place of the new one.
    ASSERT_TRUE(waitUntil([&] { return scope->findChildren<platform::ui::Dialog*>().isEmpty(); }));
    platform::async::startDetached(page->createNewCase());
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    // Looked up again, as the earlier pointer belonged to the first dialog.
    form = dialog->findChild<CreateFeedbackForm*>();
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("导出失败"));
    EXPECT_EQ(form->contentField()->text(), QStringLiteral("点击导出后没有反应"));
    EXPECT_TRUE(form->chips()[0]->isSelected());
    EXPECT_FALSE(form->chips()[1]->isSelected());
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("feedback-create-submit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("提交成功")); }));
    EXPECT_EQ(page->pendingDraft(), FeedbackDraft{});
    // One case after two attempts: the wrapper answered the first with the failure before the real
    // handler was reached, so nothing was stored then.
    EXPECT_EQ(feedback->cases().size(), 1U);
}

TEST_F(FeedbackViewsTest, TheCasePageShowsEveryKindOfRowTheBriefAndTheComposer) {
    const auto id = addCase("公式显示不全", "supportActive", QStringLiteral("ui"));
    // find() gives a const pointer. The cast lets the test write messages of other roles straight
    // into the server's model, which the pages can't do.
    auto* stored = const_cast<testing_support::FeedbackModel::Case*>(feedback->find(id));
    const auto base = stored->messages.front().createdAtMs;
    // One minute after the first message. The text mixes a mention tag and a user placeholder,
    // both of which the row has to strip.
    stored->messages.push_back({.authorId = QStringLiteral("00000000-0000-4000-8000-00000000a001"),
                                .authorRole = QStringLiteral("support"),
                                .content = QStringLiteral("<at user_id=\"ou_1\">林</at> 已收到 @_user_1，请稍候。"),
                                .createdAtMs = base + 60'000});
    // Nothing but a mention, so no text is left after cleaning.
    stored->messages.push_back({.authorId = QStringLiteral("00000000-0000-4000-8000-00000000a003"),
                                .authorRole = QStringLiteral("coder"),
                                .content = QStringLiteral("<at user_id=\"ou_2\">研发</at>"),
                                .createdAtMs = base + 120'000});
    // Out of order on the wire: shown oldest first.
    std::swap(stored->messages[1], stored->messages[2]);
    // The blank and the capitals show that the screen brings the id into the key's form itself.
    auto* page = show(new FeedbackDetailScreen(*container, QStringLiteral(" ") + id.toUpper()));
    // Two messages seeded with the case and two added above make four.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("会话记录 (4)")); }));
    const auto& rows = page->messageList()->rows();
    ASSERT_EQ(rows.size(), 4U);
    // Sorted by time, the rows are the system message, the user's own, support's after one minute
    // and the coder's after two.
    EXPECT_TRUE(rows[0]->isSystem());
    EXPECT_TRUE(rows[1]->isOwn());
    // The tag with its name and the placeholder are gone, and so is the blank at the front. The
    // blank that stood before the placeholder stays in front of the comma.
    EXPECT_EQ(rows[2]->shownText(), QStringLiteral("已收到 ，请稍候。")) << rows[2]->shownText().toStdString();
    // The message keeps its row although it has no text to show, which is why four rows were
    // counted.
    EXPECT_TRUE(rows[3]->shownText().isEmpty());
    EXPECT_TRUE(page->closeButton());
    EXPECT_TRUE(page->composer()->isVisibleTo(page));
    ASSERT_TRUE(page->briefSection());
    EXPECT_FALSE(page->briefSection()->isOpen());
    QTest::qWait(100);
    QTest::mouseClick(page->briefSection()->header(), Qt::LeftButton);
    EXPECT_TRUE(page->briefSection()->isOpen());
    // The brief's statement is the title of the case behind a fixed prefix.
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("问题定义：公式显示不全")));
    snap(QStringLiteral("feedback-case-page"));

    // A refresh with nothing changed builds no row and keeps the brief open.
    run(page->pullRefresh());
    EXPECT_EQ(page->messageList()->rowsBuiltLastTime(), 0);
    EXPECT_TRUE(page->briefSection()->isOpen());

    // Blanks and line breaks send nothing; a send shows the busy button.
    page->composerField()->setText(QStringLiteral("  \n \n"));
    // Run to its end, so the count of zero below can't be a request that is merely late.
    run(page->send());
    EXPECT_EQ(callsOf("feedback", "appendMyMessage"), 0U);
    // Enter and Ctrl+Enter break the line; nothing sends from the keyboard.
    page->composerField()->setText(QStringLiteral("第一行"));
    // The key presses insert at the cursor, so it goes to the end first; line breaks before the
    // text would not match below.
    page->composerField()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(page->composerField()->editor(), Qt::Key_Return);
    QTest::keyClick(page->composerField()->editor(), Qt::Key_Return, Qt::ControlModifier);
    QTest::qWait(50);
    // Two key presses, two line breaks: Ctrl+Enter acts like Enter.
    EXPECT_EQ(page->composerField()->text(), QStringLiteral("第一行\n\n"));
    EXPECT_EQ(callsOf("feedback", "appendMyMessage"), 0U);
    page->composerField()->setText(QStringLiteral("窗口宽度 800"));
    auto real = server.endpoints().feedback.appendMyMessage;
    server.endpoints().feedback.appendMyMessage = [real](const RecordedRequest& r, protocol::Uuid c, const QString& t,
                                                        const auto& a, const auto& b, const auto& d) {
        auto answer = real(r, c, t, a, b, d);
        // Holds the answer back for 400 ms so that the sending state can be seen and rendered.
        answer.delay = std::chrono::milliseconds(400);
        return answer;
    };
    // Detached, because run() would return after the sending state was already over.
    platform::async::startDetached(page->send());
    ASSERT_TRUE(waitUntil([&] { return page->isSending(); }));
    EXPECT_FALSE(page->sendButton()->isEnabled());
    snap(QStringLiteral("feedback-case-sending"));
    ASSERT_TRUE(waitUntil([&] { return !page->isSending(); }));
    // The field is emptied once the message has gone through.
    EXPECT_TRUE(page->composerField()->text().isEmpty());
    // Four messages and the one just sent. The page shows it without a refresh by the test.
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("会话记录 (5)")));
}

TEST_F(FeedbackViewsTest, AnArchivedCaseHasNoCloseButtonOrComposerAndNullMessagesShowTheNotice) {
    const auto id = addCase("已结束的问题", "archived");
    auto* page = show(new FeedbackDetailScreen(*container, id));
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("已结束的问题")); }));
    // The close button does not exist for an archived case, while the composer exists and is
    // hidden. The two checks differ for that reason.
    EXPECT_FALSE(page->closeButton());
    EXPECT_FALSE(page->composer()->isVisibleTo(page));
    snap(QStringLiteral("feedback-case-archived"));

    const auto other = addCase("没有消息的反馈");
    // Answers with JSON written by hand, so that "messages" can be null. The answer ignores the
    // arguments and names the second case, so the archived page is dealt with before it is
    // installed.
    server.on(QStringLiteral("feedback"), QStringLiteral("getCaseDetail"), [other](const RecordedRequest&) {
        auto json = testing_support::Json{{"__className__", "FeedbackCase"},
                                          {"id", other.toStdString()},
                                          {"submitterId", kAuthorUser.toStdString()},
                                          {"title", "没有消息的反馈"},
                                          {"status", "newCase"},
                                          {"source", "app"},
                                          {"githubSyncStatus", "notSynced"},
                                          {"aiBriefReady", false},
                                          {"closedByUser", false},
                                          {"closedBySupport", false},
                                          {"triageApprovedCount", 0},
                                          {"createdAt", "2026-03-07T01:05:00.000Z"},
                                          {"updatedAt", "2026-03-07T01:05:00.000Z"},
                                          {"lastActivityAt", "2026-03-07T01:05:00.000Z"},
                                          {"messages", nullptr}};
        return Response::json(json);
    });
    auto* empty = show(new FeedbackDetailScreen(*container, other));
    // Null is shown like an empty conversation, with a count of 0 and the notice, and not as a
    // failed load.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(empty).contains(QStringLiteral("会话记录 (0)")); }));
    EXPECT_TRUE(labelTexts(empty).contains(QStringLiteral("暂无会话记录")));
    EXPECT_FALSE(empty->briefSection());

    // Not an id: the banner, and no timer.
    auto* bad = show(new FeedbackDetailScreen(*container, QStringLiteral("abc")));
    // The text "abc" can't be an id, so the page goes to its error banner with no case to show.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(bad).contains(QStringLiteral("暂时无法加载反馈详情，请稍后重试。")); }));
    snap(QStringLiteral("feedback-case-error"));
}

TEST_F(FeedbackViewsTest, TheReportFormAsksForAReasonSubmitsAndKeepsItselfOnARefusal) {
    const auto target = app::router::parseReportTarget(
        platform::router::QueryValues::parse(u"type=node"));
    // A node target needs more than its type: without an id the parser falls back to the general
    // target. The page below is therefore given its unfit target directly.
    EXPECT_EQ(target, app::router::UgcReportTarget::general());
    auto* page = show(new ReportSubmitPage(*container, {.type = models::UgcReportTargetType::node,
                                                        .title = QStringLiteral("牛顿第二定律例题")}));
    ASSERT_TRUE(page->targetLabel());
    // With no reason chosen the submit stops inside the form: the label appears and the server
    // gets no request.
    run(page->submit());
    ASSERT_TRUE(page->errorLabel());
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("请选择举报原因后再提交。"));
    EXPECT_EQ(callsOf("ugcReport", "submitReport"), 0U);
    snap(QStringLiteral("report-form-no-reason"));
    QTest::mouseClick(page->reasonChips()[1], Qt::LeftButton);
    // Choosing a reason takes the message away at once, without another submit.
    EXPECT_FALSE(page->errorLabel());
    EXPECT_TRUE(page->reasonChips()[1]->isSelected());
    page->detailField()->setText(QStringLiteral("多次辱骂"));
    // The node target has no node id: the desk refuses it and the form stays.
    run(page->submit());
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("举报对象无效")); }));
    // A refusal ends the submitting state and leaves the text and the chosen reason in place, so
    // the user can try again.
    EXPECT_FALSE(page->isSubmitting());
    EXPECT_EQ(page->detailField()->text(), QStringLiteral("多次辱骂"));
    EXPECT_TRUE(page->reasonChips()[1]->isSelected());

    // A blank title shows no target line; submitting shows the spinner.
    auto* general = show(new ReportSubmitPage(*container, {.type = models::UgcReportTargetType::general,
                                                           .title = QStringLiteral("   ")}));
    // Blanks count as no title for the display. They are still sent as they stand, as the request
    // at the end shows.
    EXPECT_FALSE(general->targetLabel());
    QTest::mouseClick(general->reasonChips()[0], Qt::LeftButton);
    general->detailField()->setText(QStringLiteral("   "));
    auto real = server.endpoints().ugcReport.submitReport;
    server.endpoints().ugcReport.submitReport = [real](const RecordedRequest& r, const auto& request) {
        auto answer = real(r, request);
        // Keeps the form in its submitting state for 400 ms, in which the chips have to be
        // disabled.
        answer.delay = std::chrono::milliseconds(400);
        return answer;
    };
    platform::async::startDetached(general->submit());
    ASSERT_TRUE(waitUntil([&] { return general->isSubmitting(); }));
    EXPECT_FALSE(general->reasonChips()[2]->isEnabled());
    snap(QStringLiteral("report-form-submitting"));
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("举报已提交")); }));
    const auto sent = server.requestsTo(QStringLiteral("ugcReport"), QStringLiteral("submitReport"));
    // The last request is the one of the general form. The title of three blanks is in it
    // unchanged, while the detail of three blanks is left out. The first chip stands for
    // harmfulToMinor.
    EXPECT_EQ(sent.back().args["request"],
              (testing_support::Json{{"__className__", "CreateUgcReportRequest"},
                                     {"targetType", "general"},
                                     {"targetDisplayTitle", "   "},
                                     {"reason", "harmfulToMinor"}}));
}

TEST_F(FeedbackViewsTest, TheReportButtonOpensItsMenuAndTheFormOverADialog) {
    auto* holder = new QWidget;
    show(holder);
    // Detached, since the wait for this dialog goes on until it is closed at the end of the test.
    platform::async::startDetached(app::dialogs::showAppDialog(
        [] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("节点预览"));
            dialog->setBody(new ReportMoreActionsButton({.type = models::UgcReportTargetType::node,
                                                         .nodeId = protocol::Uuid::parse(QStringLiteral(
                                                             "3f2504e0-4f89-41d3-9a0c-0305e82c3301")),
                                                         .path = QStringLiteral("previewNode/authorSpectrumDataDetail"),
                                                         .title = QStringLiteral("例题一")}));
            return dialog;
        },
        holder));
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    auto* button = dialog->findChild<ReportMoreActionsButton*>();
    EXPECT_EQ(button->button()->accessibleName(), QStringLiteral("更多操作"));
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The menu may be null until the click has opened it, so it is tested before its popover.
    ASSERT_TRUE(waitUntil([&] { return button->menu() && button->menu()->popover()->isShown(); }));
    QTest::qWait(200);
    snap(QStringLiteral("report-button-menu"));
    const auto entries = button->menu()->entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->accessibleName(), QStringLiteral("举报不良信息"));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(entries[0]), Qt::LeftButton);
    ReportSubmitPage* form = nullptr;
    // The condition also assigns, so `form` is set when the wait succeeds. The search starts at
    // the scope because the form opens over the preview dialog and not inside it.
    ASSERT_TRUE(waitUntil([&] { return (form = scope->findChild<ReportSubmitPage*>()) != nullptr; }));
    QTest::qWait(250);
    ASSERT_TRUE(form->targetLabel());
    // A reason has to be chosen first, or the form would stop with its message and send nothing.
    QTest::mouseClick(form->reasonChips()[2], Qt::LeftButton);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("举报已提交")); }));
    // A success closes the form, while a refusal keeps it open as the test before shows.
    ASSERT_TRUE(waitUntil([&] { return scope->findChild<ReportSubmitPage*>() == nullptr; }));
    const auto mine = reports->of(kAuthorUser);
    ASSERT_EQ(mine.size(), 1U);
    // The type and the title come from the target given to the button, through the menu and the
    // form into the stored report.
    EXPECT_EQ(mine[0].targetType, QStringLiteral("node"));
    EXPECT_EQ(mine[0].targetDisplayTitle, QStringLiteral("例题一"));
    // The preview dialog closes, so that its wait ends with the test.
    platform::ui::closeModalOf(dialog);
    ASSERT_TRUE(waitUntil([&] { return scope->findChildren<platform::ui::Dialog*>().isEmpty(); }));
    // Lets the coroutine started detached above finish before the fixture is taken down.
    QTest::qWait(50);
}

TEST_F(FeedbackViewsTest, TheReportCentreListsReportsOpensDetailsAndCopiesTheAddress) {
    platform::richtext::MemoryClipboardBridge clipboard;
    // Declared after the clipboard it refers to, so it is destroyed first and the override does
    // not outlast its target.
    platform::richtext::ClipboardBridgeOverride useClipboard(clipboard);
    // The older report, with neither title nor detail, for the details dialog. Its time is built
    // from local time, so "2025/03/03 09:05" holds in whichever zone the test runs.
    reports->addReport({.reporterId = kAuthorUser, .targetType = QStringLiteral("general"),
                        .reason = QStringLiteral("other"), .status = QStringLiteral("rejected"),
                        .createdAtMs = QDateTime(QDate(2025, 3, 3), QTime(9, 5)).toMSecsSinceEpoch()});
    // The newer report, with blanks around its title and a status under review.
    reports->addReport({.reporterId = kAuthorUser, .targetType = QStringLiteral("spectrumProduct"),
                        .targetIntId = 7001, .targetDisplayTitle = QStringLiteral("  高中物理·力电热综合  "),
                        .reason = QStringLiteral("harmfulToMinor"), .detail = QStringLiteral("简介里有引流广告。"),
                        .status = QStringLiteral("underReview"),
                        .createdAtMs = QDateTime(QDate(2025, 3, 4), QTime(10, 0)).toMSecsSinceEpoch()});
    auto* page = show(new account::pages::ReportCenterPage(*container));
    // The tile of the second record, so both reports are on the page once it exists.
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>(QStringLiteral("report-record-tile-1")); }));
    QTest::qWait(50);
    const auto texts = labelTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("2025/03/03 09:05"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("审核中")));
    EXPECT_TRUE(texts.contains(QStringLiteral("危害未成年人、欺凌/骚扰、侵权、违法违规、其它")));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("report-center-comes-later")));
    snap(QStringLiteral("report-centre"));

    // Newest first, so index 1 is the report of 3 March. It has no object and no detail, which the
    // dialog has to say in words and not leave blank.
    platform::async::startDetached(showReportDetailsDialog(page, container->read(myUgcReportsProvider).value()[1]));
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("无具体对象"))) << labelTexts(dialog).join(u'|').toStdString();
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("无")));
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("已驳回")));
    snap(QStringLiteral("report-details-dialog"));
    platform::ui::closeModalOf(dialog);
    // The details dialog has to be gone before the copy button on the page beneath it is clicked.
    ASSERT_TRUE(waitUntil([&] { return scope->findChildren<platform::ui::Dialog*>().isEmpty(); }));

    auto* info = page->findChild<ReportChannelInfo*>();
    ASSERT_TRUE(info);
    QTest::mouseClick(info->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已复制举报邮箱")); }));
    // Compared with what the page itself shows, so the check holds whatever the address is.
    EXPECT_EQ(clipboard.contents.text, info->email());
}

TEST_F(FeedbackViewsTest, TheReportListsFailureRetriesIntoTheList) {
    bool failing = true;
    auto real = server.endpoints().ugcReport.listMyReports;
    // The flag is read on each call, so one wrapper serves the failed first load, the good retry
    // and the failed refresh.
    server.endpoints().ugcReport.listMyReports = [real, &failing](const RecordedRequest& r, std::int64_t l,
                                                                  std::int64_t o) {
        return failing ? failure() : real(r, l, o);
    };
    auto* page = show(new account::pages::ReportCenterPage(*container));
    ASSERT_TRUE(waitUntil([&] { return visibleChild<QAbstractButton>(page, QStringLiteral("report-record-retry")); }));
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("暂时无法加载举报记录，请稍后重试。")));
    failing = false;
    QTest::mouseClick(visibleChild<QAbstractButton>(page, QStringLiteral("report-record-retry")), Qt::LeftButton);
    // No report was seeded, so the retry ends in the empty list. This still counts as a list that
    // a failed refresh has to keep.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(page).contains(QStringLiteral("暂无举报记录")); }));
    // The page's pull-to-refresh failing with a list shown: the list stays, a toast says so.
    failing = true;
    // Run without a try: the page turns the failure into a toast and does not let it out.
    run(page->refreshMyReports());
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("刷新失败")));
    EXPECT_TRUE(toastDescriptions().contains(QStringLiteral("暂时无法获取最新举报记录，请稍后重试。")));
    // The notice of the empty list is still there, so the page did not go back to the error state
    // with its retry button.
    EXPECT_TRUE(labelTexts(page).contains(QStringLiteral("暂无举报记录")));
}

}  // namespace
}  // namespace community_feedback_testing

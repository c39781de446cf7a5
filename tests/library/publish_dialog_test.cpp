// The publish dialog against the stand-in's publishing: one publish for two
// clicks, the rejection with its locate, the open markers that stop before
// the server, the missing id; and the moderation status dialog following a
// product from pending to passed.
#include "publishing_fixture.h"

#include "app/server/server_client.h"
#include "library/pages/publish_fee_notes_panel.h"
#include "library/publish/moderation_issue_rows.h"
#include "library/publish/moderation_status_dialog.h"
#include "library/publish/publish_spectrum_dialog.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "library/state/commerce_invalidations.h"
#include "protocol/models/publishing.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"

#include <QScrollArea>
#include <QTest>

namespace library_testing {
namespace {

namespace models = protocol::models;
using account_pages_testing::render;
using library::publish::PublishSpectrumDialog;

// After the modal's fade-in.
void renderSettled(QWidget& window, const QString& name, platform::async::VirtualClock* clock = nullptr) {
    // Under a virtual clock the fade stands still until it is advanced, so a test that overrides
    // the clock has to pass it here. The real wait that follows lets the event loop paint the
    // result.
    if (clock) clock->advance(std::chrono::milliseconds(300));
    QTest::qWait(300);
    render(window, name);
}

// Opens the publish dialog over an empty page and measures its effect in two places: the calls
// recorded by the server and the products in its store. The status dialog's tests build on the
// same fixture.
class PublishDialogTest : public PublishingTest {
protected:
    void SetUp() override {
        PublishingTest::SetUp();
        page = show(new QWidget);
    }
    void TearDown() override {
        // Runs before the base teardown, because open dialogs still work with the page and the
        // container they were given.
        closeEveryModal();
        PublishingTest::TearDown();
    }
    // Reads the stored document anew on each call and gives the spectrum inside the draft, without
    // the markers kept beside it. The draft must have been added first.
    models::Ptr<models::Spectrum> spectrumOf(std::int64_t id) {
        return models::EditSpectrum::fromJson(spectra->store().spectrum(id)->doc)->spectrum();
    }
    PublishSpectrumDialog* openDialog(models::Ptr<models::Spectrum> spectrum) {
        // Started detached, because the test has to use the dialog while it is open rather than
        // wait for the call to finish.
        platform::async::startDetached(library::publish::showPublishSpectrumDialog(page, *container, {.spectrum = spectrum}));
        auto* dialog = waitForModal<PublishSpectrumDialog>("publish-spectrum-dialog");
        // With an id, the dialog first checks the structure; waiting for that notice to go means
        // the counts and the confirm button are settled. A spectrum without an id is returned
        // without this wait.
        if (dialog && spectrum && spectrum->id())
            waitUntil([&] { return !dialog->findChild<QWidget*>(QStringLiteral("publish-structure-checking")); });
        return dialog;
    }
    // Counts calls that arrived, whatever their answer, so it shows whether the dialog stopped
    // before reaching the server.
    std::size_t publishCalls() const {
        return server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("publishProduct")).size();
    }
    // Gives the first button with exactly this text, or null if there is none.
    platform::ui::Button* buttonLabelled(QWidget* in, const QString& text) {
        for (auto* button : in->findChildren<platform::ui::Button*>())
            if (button->text() == text) return button;
        return nullptr;
    }

    QWidget* page = nullptr;
};

TEST_F(PublishDialogTest, TwoClicksPublishOnceAndTheDialogClosesWithItsToast) {
    // The analytics' products, registered by commerce, are refreshed too.
    CountedDataProductsRefresh analyticsRefreshes;
    addDraft(3001, "干净的题谱", 0);
    auto* dialog = openDialog(spectrumOf(3001));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    // The expected number comes from the dialog's own node list, so the test does not depend on
    // how many nodes addDraft creates.
    const QString nodes = QString::number(dialog->publishVisibleNodes().size());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("publish-summary-value"))->text(), nodes);
    renderSettled(*scope, QStringLiteral("publish_dialog_loaded"));
    // Both presses before any rebuild: the guard reads the current flag.
    platform::async::startDetached(dialog->handlePublish());
    // This second call starts while the first is still under way. If the guard looked at a state
    // that changes only with the next rebuild, both would pass and the count below would be 2.
    platform::async::startDetached(dialog->handlePublish());
    // The stand-in checks, scans and stores the whole spectrum: slow under
    // the sanitizers on a loaded machine.
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("题谱发布成功")); }, 60000));
    EXPECT_EQ(publishCalls(), 1u);
    // Success closes the dialog without any action by the test.
    EXPECT_FALSE(host->topModal());
    EXPECT_EQ(spectra->store().productsOf(account_testing::kUserA).size(), 1u);
    // The counter is created before the publish; one successful publish must refresh those
    // products exactly once.
    EXPECT_EQ(analyticsRefreshes.count, 1);
}

TEST_F(PublishDialogTest, TheFeeNotesOpenOverTheirCurveAndHideOnlyOnceClosedAgain) {
    // The clock is replaced before the dialog opens, so the panel's animation runs on time the
    // test moves by hand and the shares below do not depend on the machine's speed.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    addDraft(3004, "看费用说明", 0);
    auto* dialog = openDialog(spectrumOf(3004));
    ASSERT_TRUE(dialog);
    auto* notes = dialog->feeNotes();
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->isExpanded());
    EXPECT_FALSE(notes->body()->isVisible());
    EXPECT_TRUE(notes->notesText().contains(
        QStringLiteral("• 发布操作本身不收费。制作费在同步时收取，编辑阶段显示的是估算值；同步后以系统精算值为准。")));

    // The header at the body's foot is scrolled into view, as a person would.
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("publish-dialog-body"));
    ASSERT_TRUE(body);
    // A mouse click needs the header inside the visible area, so it is scrolled there before both
    // clicks.
    const auto clickHeader = [&] {
        body->ensureWidgetVisible(notes->header());
        QTest::mouseClick(notes->header(), Qt::LeftButton);
    };
    clickHeader();
    // 70 of 280 ms is a quarter. A linear curve would show 0.25 here, which the strict upper bound
    // rules out.
    clock.advance(std::chrono::milliseconds(70));
    // A quarter of the time: the ease-in-out curve has shown less than a quarter.
    EXPECT_GT(notes->shownShare(), 0.0);
    EXPECT_LT(notes->shownShare(), 0.25);
    EXPECT_TRUE(notes->body()->isVisible());
    // 70 + 210 completes the 280 ms, so the panel must be fully open.
    clock.advance(std::chrono::milliseconds(210));
    EXPECT_DOUBLE_EQ(notes->shownShare(), 1.0);
    // Kept as the measure for the closing half, where the body has to be lower than this while
    // still visible.
    const int open = notes->body()->height();
    EXPECT_GT(open, 40);
    // A rebuild of the dialog keeps the opened panel.
    container->read(library::publish::publishDialogLoadingProvider.notifier())->set(true);
    // Lets the rebuild caused by the loading flag happen before the flag is set back; otherwise
    // the two changes could merge into none.
    QCoreApplication::processEvents();
    container->read(library::publish::publishDialogLoadingProvider.notifier())->set(false);
    QCoreApplication::processEvents();
    // The pointer must be the same: a panel made anew would have lost its expanded state.
    EXPECT_EQ(dialog->feeNotes(), notes);
    EXPECT_TRUE(notes->isExpanded());
    renderSettled(*scope, QStringLiteral("publish_dialog_fee_notes_open"), &clock);

    clickHeader();
    // 200 of 280 ms: the body has shrunk but must still be visible, since hiding it at the click
    // would skip the animation. The remaining 80 ms bring the share to 0 and hide it.
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(notes->body()->isVisible());
    EXPECT_LT(notes->body()->height(), open);
    clock.advance(std::chrono::milliseconds(80));
    EXPECT_FALSE(notes->body()->isVisible());
    EXPECT_DOUBLE_EQ(notes->shownShare(), 0.0);
}

// Every refusal the server answers shows its warning toast and keeps the
// dialog open; a result without a code reads "发布失败".
TEST_F(PublishDialogTest, EveryRefusalCodeLeadsToItsToast) {
    addDraft(3010, "被拒的题谱", 0);
    auto* dialog = openDialog(spectrumOf(3010));
    ASSERT_TRUE(dialog);
    // A null code or message leaves its key out of the answer altogether, so the cases cover
    // missing fields rather than empty ones.
    const auto refusal = [](const char* code, const char* message) {
        Json result{{"__className__", "PublishResult"}, {"success", false}};
        if (code) result["errorCode"] = code;
        if (message) result["errorMessage"] = message;
        return result;
    };
    Json twoIssues = refusal("invalidSpectrumData", nullptr);
    twoIssues["dirtyDataIssues"] = Json::array(
        {Json{{"__className__", "SpectrumDirtyDataIssue"}, {"code", "danglingChild"}, {"message", "节点引用了不存在的子节点"}, {"severity", "error"}},
         Json{{"__className__", "SpectrumDirtyDataIssue"}, {"code", "cycle"}, {"message", "节点形成循环"}, {"severity", "error"}}});
    struct Case {
        Json result;
        QString toast;
    };
    // A message from the server is shown unchanged, and without one the toast reads 发布失败. The
    // answer with two issues has no message either, so its toast is built from the first issue and
    // the total of 2.
    const std::vector<Case> cases = {
        {refusal("insufficientBalance", "余额不足，请先充值"), QStringLiteral("余额不足，请先充值")},
        {refusal("alreadyPublished", "该题谱已发布"), QStringLiteral("该题谱已发布")},
        {refusal("notFoundOrNoPermission", "题谱不存在或无权访问"), QStringLiteral("题谱不存在或无权访问")},
        {refusal("invalidOperation", "当前状态不允许发布"), QStringLiteral("当前状态不允许发布")},
        {refusal("unknown", nullptr), QStringLiteral("发布失败")},
        {refusal("invalidSpectrumData", "结构异常"), QStringLiteral("结构异常")},
        {twoIssues, QStringLiteral("节点引用了不存在的子节点（共 2 处异常）")},
        {refusal(nullptr, nullptr), QStringLiteral("发布失败")},
    };
    for (const auto& each : cases) {
        const QString toast = each.toast;
        // The scripted answer takes the place of the real publishing, which is why no product may
        // exist in the store at the end.
        server.on(QStringLiteral("spectrumProduct"), QStringLiteral("publishProduct"), testing_support::Response::json(each.result));
        // A toast of the same text from an earlier case goes first.
        ASSERT_TRUE(waitUntil([&] { return !toastTitles().contains(toast); }, 20000));
        platform::async::startDetached(dialog->handlePublish());
        ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(toast); })) << toast.toStdString();
        // The button is enabled again only after the call has ended. Without this wait, the next
        // case's publish could be dropped as a second click.
        ASSERT_TRUE(waitUntil([&] { return dialog->confirmButton()->isEnabled(); }));
        EXPECT_TRUE(host->topModal());  // the dialog stays for another try
    }
    EXPECT_TRUE(spectra->store().productsOf(account_testing::kUserA).empty());
}

TEST_F(PublishDialogTest, ARejectionListsItsFindingsAndLocateSetsTheTarget) {
    // The stem contains the word 违规, which the server's scan flags; the returned ids are compared
    // with the locate target further down.
    const auto [nodeId, contentId] = addDraftWithStem(3002, "待修改的题谱", QStringLiteral("题干里写了违规的话"));
    auto* dialog = openDialog(spectrumOf(3002));
    ASSERT_TRUE(dialog);
    platform::async::startDetached(dialog->handlePublish());
    auto* rejected = waitForModal("publish-moderation-rejected");
    ASSERT_TRUE(rejected);
    const auto rows = rejected->findChildren<QWidget*>(QStringLiteral("publish-violation-row"));
    ASSERT_EQ(rows.size(), 1);
    // The row's first label holds the whole summary, so the list is checked for being empty before
    // it is indexed.
    const auto texts = rows[0]->findChildren<platform::ui::Label*>();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0]->text(), QStringLiteral("• 题干（命中词：违规） 片段：题干里写了违规的话"));
    // Behind the rejection, the publish dialog has already left its publishing state and shows its
    // label again.
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("确认发布"));
    renderSettled(*scope, QStringLiteral("publish_rejected"));

    // No router around this page: the target waits and a warning says so.
    QTest::mouseClick(buttonLabelled(rows[0], QStringLiteral("定位")), Qt::LeftButton);
    // Locate leaves its target in the provider, so the test can read it there although no editor
    // has opened.
    const auto target = container->read(editor::issueLocateTargetProvider);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->spectrumId, 3002);
    EXPECT_EQ(target->nodeId->toString(), nodeId);
    EXPECT_EQ(target->problemContentId->toString(), contentId);
    EXPECT_EQ(target->fieldPath, QStringLiteral("problem.content"));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("暂时无法打开题谱")));
    // A failed opening leaves the rejection in front, so the findings stay readable.
    EXPECT_EQ(topContent()->objectName(), QStringLiteral("publish-moderation-rejected"));
    // Two modals are stacked, the rejection over the publish dialog. They are closed from the top,
    // waiting in between until the next one is in front, because topContent() is what gets closed.
    platform::ui::closeModalOf(topContent());
    waitUntil([&] { return topContent() && topContent()->objectName() == QStringLiteral("publish-spectrum-dialog"); });
    platform::ui::closeModalOf(topContent());
    waitUntil([&] { return !host->topModal(); });

    // The findings are now the draft's open markers: the structure check
    // names the flagged node with the finding first, a new dialog lists them
    // and does not call the server.
    const auto stored = models::EditSpectrum::fromJson(spectra->store().spectrum(3002)->doc);
    // This check needs the whole stored draft, not just its spectrum, because the markers belong
    // to the draft.
    const auto entries =
        library::publish::incompleteNodesOf(*container, *stored, library::publish::visibleNodesOf(*stored));
    // Looks at the front message alone, since the finding has to precede the other messages of its
    // node. The empty check comes first because front() needs an element.
    const auto flagged = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry.messages.isEmpty() && entry.messages.front().contains(QStringLiteral("命中：违规"));
    });
    EXPECT_NE(flagged, entries.end());
    // The rejected attempt has already been counted, so the second is judged by the difference and
    // not by zero.
    const auto before = publishCalls();
    auto* again = openDialog(spectrumOf(3002));
    ASSERT_TRUE(again);
    platform::async::startDetached(again->handlePublish());
    auto* list = waitForModal("moderation-issue-list");
    ASSERT_TRUE(list);
    EXPECT_EQ(publishCalls(), before);
    const auto issueRows = list->findChildren<platform::ui::ListTile*>(QStringLiteral("moderation-issue-row"));
    ASSERT_EQ(issueRows.size(), 1);
    // The marker leads to a node and a problem, so its row can be tapped.
    EXPECT_TRUE(issueRows[0]->isClickable());
    renderSettled(*scope, QStringLiteral("publish_issue_list"));
    // The earlier locate left a target with the same problem id. Clearing it makes sure that the
    // target read below was set by this click.
    container->read(editor::issueLocateTargetProvider.notifier())->clear();
    QTest::mouseClick(issueRows[0], Qt::LeftButton);
    ASSERT_TRUE(container->read(editor::issueLocateTargetProvider));
    EXPECT_EQ(container->read(editor::issueLocateTargetProvider)->problemContentId->toString(), contentId);
}

// While the draft's nodes are on their way the dialog says it checks the
// structure; an answer that fails then says so in place of the counts.
TEST_F(PublishDialogTest, WhileTheDraftLoadsTheDialogChecksThenShowsTheFailure) {
    addDraft(3004, "校验中的题谱", 0);
    // Delays and fails the loading of the nodes alone; for other methods the empty optional lets
    // the request go its usual way. The 2.5 seconds leave time to find and render the checking
    // state.
    server.guardEndpoint(QStringLiteral("spectrum"), [](const testing_support::RecordedRequest& request) {
        std::optional<testing_support::Response> held;
        if (request.method == QStringLiteral("findEditSpectrumNodes"))
            held = testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "稍后重试"}})
                       .after(std::chrono::milliseconds(2500));
        return held;
    });
    // openDialog() is not used here, since it would wait until the checking notice has gone, and
    // that notice is what this test looks at.
    platform::async::startDetached(
        library::publish::showPublishSpectrumDialog(page, *container, {.spectrum = spectrumOf(3004)}));
    auto* dialog = waitForModal<PublishSpectrumDialog>("publish-spectrum-dialog");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("publish-structure-checking")));
    renderSettled(*scope, QStringLiteral("publish_dialog_checking"));
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<QWidget*>(QStringLiteral("publish-load-failed")) != nullptr; }));
    // The failure replaces the notice instead of appearing beside it.
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("publish-structure-checking")));
}

// While the publish call runs, the spinner stands in for the label inside a
// button as wide as before; a failed call gives the label back.
TEST_F(PublishDialogTest, WhilePublishingTheConfirmKeepsItsWidthAndShowsItsSpinner) {
    addDraft(3005, "发布中的题谱", 0);
    // Holds the publish call long enough to inspect the button, then fails it, so the dialog stays
    // open and the label's return can be seen.
    server.guardEndpoint(QStringLiteral("spectrumProduct"), [](const testing_support::RecordedRequest& request) {
        std::optional<testing_support::Response> held;
        if (request.method == QStringLiteral("publishProduct"))
            held = testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "稍后重试"}})
                       .after(std::chrono::milliseconds(2500));
        return held;
    });
    auto* dialog = openDialog(spectrumOf(3005));
    ASSERT_TRUE(dialog);
    // The width is measured after the dialog has settled, so a later difference would come from
    // the change to the spinner.
    QTest::qWait(300);
    auto* confirm = dialog->confirmButton();
    const int labelled = confirm->width();
    platform::async::startDetached(dialog->handlePublish());
    // The spinner is already a child of the button before it shows, so it is looked up once and
    // then waited for.
    auto* spinner = confirm->findChild<platform::ui::ProgressSpinner*>();
    ASSERT_TRUE(spinner);
    ASSERT_TRUE(waitUntil([&] { return spinner->isVisible(); }));
    QTest::qWait(100);
    EXPECT_EQ(confirm->width(), labelled);
    // The text is really emptied, not covered, and yet the width must not shrink with it.
    EXPECT_TRUE(confirm->text().isEmpty());
    EXPECT_FALSE(confirm->isEnabled());
    // The spinner's geometry is relative to its parent, so it can be compared with the button's
    // own rectangle.
    EXPECT_TRUE(confirm->rect().contains(spinner->geometry()));
    render(*scope, QStringLiteral("publish_dialog_publishing"));
    // The wait lasts until the held error arrives; a failed call must restore the label, hide the
    // spinner and enable the button.
    ASSERT_TRUE(waitUntil([&] { return confirm->text() == QStringLiteral("确认发布"); }));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(confirm->isEnabled());
}

TEST_F(PublishDialogTest, ASpectrumWithoutIdIsBlockedAndItsActionSaysSo) {
    addDraft(3003, "无标识", 0);
    auto json = spectrumOf(3003)->toJson();
    // The key is removed, so the model is read without an id while the rest of the spectrum stays
    // as stored.
    json.erase("id");
    auto* dialog = openDialog(models::Spectrum::fromJson(json));
    ASSERT_TRUE(dialog);
    auto* alert = dialog->findChild<platform::ui::Alert*>(QStringLiteral("publish-block-alert"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->descriptionLabel()->text(), QStringLiteral("题谱标识缺失，暂不可发布"));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    renderSettled(*scope, QStringLiteral("publish_dialog_blocked"));
    // Calls the action directly, past the disabled button: the action has its own check for the
    // id, with a toast worded differently from the alert, and must stop before the server.
    platform::async::startDetached(dialog->handlePublish());
    EXPECT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("题谱标识缺失，暂时无法发布")); }));
    EXPECT_EQ(publishCalls(), 0u);
}

class ModerationStatusDialogTest : public PublishDialogTest {
protected:
    // Publishes through the client, without the dialog, and gives the new product's id. Both the
    // product and its id are dereferenced unchecked, so the draft must be one that the server
    // accepts.
    std::int64_t publishedProduct(std::int64_t id, const char* name) {
        addDraft(id, name, 0);
        return *awaitValue(client->spectrumProduct().publishProduct(id))->spectrumProduct()->id();
    }
    library::publish::ModerationStatusDialog* openStatus(std::int64_t productId, bool autoRefresh) {
        platform::async::startDetached(library::publish::showModerationStatusDialog(page, *container, productId, autoRefresh));
        return waitForModal<library::publish::ModerationStatusDialog>("moderation-status-dialog");
    }
    // Waits for the label to appear and returns its text, or an empty string if it never does. The
    // label is looked up on every try and its text copied at once, so no pointer is kept across a
    // rebuild of the dialog.
    QString shown(library::publish::ModerationStatusDialog* dialog, const char* name) {
        QString text;
        waitUntil([&] {
            auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            if (label) text = label->text();
            return label != nullptr;
        });
        return text;
    }
    // Counts the status requests, which shows whether a refresh really asked the server.
    std::size_t statusCalls() const {
        return server.requestsTo(QStringLiteral("moderationQuery"), QStringLiteral("getProductModerationStatus")).size();
    }
};

TEST_F(ModerationStatusDialogTest, AutoRefreshFollowsPendingToPassedAndThenStops) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    const auto productId = publishedProduct(3010, "等待审核");
    auto* dialog = openStatus(productId, true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(shown(dialog, "moderation-status-text"), QStringLiteral("审核中"));
    EXPECT_EQ(shown(dialog, "moderation-status-tasks"), QStringLiteral("已完成 0/3"));
    // This advances the virtual clock by 300 ms, which is too short to fire the refresh, so it is
    // still armed on the next line.
    renderSettled(*scope, QStringLiteral("moderation_status_pending"), &clock);
    EXPECT_TRUE(dialog->isRefreshArmed());
    // nowMs and the dialog's clock move separately. nowMs goes first, so that the request sent
    // when the 3000 ms have passed is answered for the later time: 1 of 3 tasks done.
    nowMs += 2000;
    clock.advance(std::chrono::milliseconds(3000));
    ASSERT_TRUE(waitUntil([&] { return shown(dialog, "moderation-status-tasks") == QStringLiteral("已完成 1/3"); }));
    // With another 4000 the next refresh finds the review passed.
    nowMs += 4000;
    clock.advance(std::chrono::milliseconds(3000));
    ASSERT_TRUE(waitUntil([&] { return shown(dialog, "moderation-status-text") == QStringLiteral("审核通过"); }));
    // Passed is a final state, so no further refresh may be scheduled.
    EXPECT_FALSE(dialog->isRefreshArmed());
    const auto calls = statusCalls();
    // 9000 ms is three times the step that triggered a refresh above. The short real wait then
    // gives a request that was sent the chance to arrive before the counts are compared.
    clock.advance(std::chrono::milliseconds(9000));
    QTest::qWait(50);
    EXPECT_EQ(statusCalls(), calls);
}

TEST_F(ModerationStatusDialogTest, WithoutAutoRefreshOnlyRefreshAsksAgain) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    const auto productId = publishedProduct(3011, "手动刷新");
    auto* dialog = openStatus(productId, false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(shown(dialog, "moderation-status-text"), QStringLiteral("审核中"));
    EXPECT_FALSE(dialog->isRefreshArmed());
    clock.advance(std::chrono::milliseconds(9000));
    QTest::qWait(50);
    // The one request is from opening the dialog; the 9000 ms passed without another.
    EXPECT_EQ(statusCalls(), 1u);
    // Changes the status on the server's side alone, so the dialog can learn of it only through
    // the reload on the next line.
    publishing->reject(productId);
    dialog->reload();
    ASSERT_TRUE(waitUntil([&] { return shown(dialog, "moderation-status-text") == QStringLiteral("审核未通过"); }));
    // A rejection shows its findings as well as its status text.
    EXPECT_FALSE(dialog->findChildren<platform::ui::ListTile*>(QStringLiteral("moderation-finding")).isEmpty());
    renderSettled(*scope, QStringLiteral("moderation_status_rejected"), &clock);
}

TEST_F(ModerationStatusDialogTest, AFailedRequestOffersRetry) {
    // No product with this id has been published here, so the request fails and the dialog has no
    // status to show.
    auto* dialog = openStatus(999999, false);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(waitUntil([&] { return dialog->findChild<QLabel*>(QStringLiteral("moderation-status-failed")); }));
    // The failure is not a dead end: the dialog stays open with a button to ask again.
    EXPECT_TRUE(buttonLabelled(dialog, QStringLiteral("重试")));
    renderSettled(*scope, QStringLiteral("moderation_status_failed"));
}

}  // namespace
}  // namespace library_testing

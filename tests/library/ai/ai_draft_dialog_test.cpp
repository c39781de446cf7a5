// The AI draft from the editor: the request as sent, the draft injected as
// one undo step with its fix hints counted, every refusal's text, the
// recharge with its three outcomes, and a dialog closed mid-call that
// leaves the spectrum as it was.
#include "spectrum_editor/views/workspace/page/workspace_page_fixture.h"

#include "library/ai/ai_draft_dialog.h"
#include "library/ai/ai_draft_injection.h"
#include "library/ai/ai_generation_controller.h"
#include "library/ai/install_ai_drafts.h"
#include "platform/async/unawaited.h"
#include "platform/ui/alert.h"
#include "platform/ui/text_area.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "support/server/ai_draft_model.h"
#include "support/server/balance_ledger.h"

#include <QLabel>

namespace workspace_page_testing {
namespace {

using library::ai::AiDraftDialog;
using library::ai::AiGenerationUiStatus;
using library::ai::aiGenerationControllerProvider;
using platform::ui::Brightness;
namespace models = protocol::models;

// The balance code's recharge, scripted: what it was asked, and what the
// "payment" does before it answers.
class ScriptedRecharge : public editor::RechargeOffer {
public:
    // Records the request, runs the hook and answers without suspending, so the whole offer
    // happens inside the caller's await.
    QCoro::Task<std::optional<bool>> showRechargeDialogIfAuthor(std::shared_ptr<app::dialogs::PageContext>,
                                                               std::optional<std::int64_t> balance, QString reason,
                                                               std::int64_t requiredPoints) override {
        ++offers;
        shownBalance = balance;
        shownReason = reason;
        shownRequired = requiredPoints;
        // Runs before the answer is given, so points credited here are already on the ledger when
        // the caller goes on to retry.
        if (beforeAnswer) beforeAnswer();
        co_return result;
    }
    int offers = 0;
    std::optional<std::int64_t> shownBalance;
    QString shownReason;
    std::int64_t shownRequired = 0;
    // The three outcomes: true is a finished payment and leads to a retry, false a payment still
    // being confirmed, and no value a cancelled recharge.
    std::optional<bool> result;
    std::function<void()> beforeAnswer;
};

// Adds the AI side to the workspace page: a scripted model behind the draft endpoint and a
// scripted recharge offer. The cases open the dialog through openDialog, drive it by its buttons,
// and read the outcome from the controller's state, the visible labels and the ledger.
class AiDraftDialogTest : public WorkspacePageTest {
protected:
    void SetUp() override {
        WorkspacePageTest::SetUp();
        library::ai::installAiDrafts();
        // The 150 ms of thinking give the loading state time to be seen, and the 300 ms limit
        // keeps the time-out case short.
        aiModel = std::make_unique<testing_support::AiDraftModel>(
            accounts, *model, testing_support::AiDraftModel::Options{.thinking = std::chrono::milliseconds(150),
                                                                    .timeout = std::chrono::milliseconds(300)});
        aiModel->install(server);
        recharge = std::make_shared<ScriptedRecharge>();
        // The offer is registered with the editor and not with this fixture, so TearDown has to
        // take it back.
        editor::registerRechargeOffer(recharge);
    }
    void TearDown() override {
        // Closes whatever a case left open, topmost first. The 250 ms let each modal finish
        // closing before the count is read again; otherwise the same one could be closed twice.
        while (overlay && overlay->modalCount() > 0) {
            platform::ui::closeModalOf(overlay->topModal()->content());
            pump(250);
        }
        editor::registerRechargeOffer(nullptr);
        WorkspacePageTest::TearDown();
    }
    // Opens the dialog through the workspace's slot, as a detached task, and finds it by pumping
    // until it appears. The further 300 ms let the opening settle. The result is null if no dialog
    // turns up in time.
    AiDraftDialog* openDialog() {
        platform::async::startDetached(editor::workspaceViewSlots().aiDraftDialog(page(), *container));
        AiDraftDialog* dialog = nullptr;
        pumpUntil([&] { return (dialog = find<AiDraftDialog>()) != nullptr; });
        pump(300);
        return dialog;
    }
    void type(AiDraftDialog* dialog, const QString& text) { dialog->prompt()->setText(text); }
    [[nodiscard]] library::ai::AiGenerationState aiState() const { return container->read(aiGenerationControllerProvider); }
    // Collects the visible labels under the theme, so a hidden alert does not count, while text
    // outside the dialog, such as a toast, does.
    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (auto* label : theme->findChildren<QLabel*>())
            if (label->isVisible()) all << label->text();
        return all;
    }
    // Matches a whole label exactly; a text that is only part of a longer label is not found.
    bool showsText(const QString& text, int limitMs = 30000) {
        return pumpUntil([&] { return texts().contains(text); }, limitMs);
    }
    [[nodiscard]] std::size_t nodeCount() const { return state().snapshot().nodes().size(); }
    // Counts over the whole case, so a case that runs several rounds compares with a count taken
    // earlier.
    [[nodiscard]] std::size_t aiCalls() const { return server.requestsTo("aiSpectrum", "generateDraft").size(); }
    // Replaces the endpoint with one fixed answer, leaving the AI model out. It stays until
    // aiModel is installed again. The body is captured by value because the handler outlives this
    // call.
    void answerWith(const platform::json::Json& body) {
        server.endpoints().aiSpectrum.generateDraft = [body](const testing_support::RecordedRequest&,
                                                            const models::Ptr<models::AiGenerationRequest>&) {
            return testing_support::Response::json(body);
        };
    }

    std::unique_ptr<testing_support::AiDraftModel> aiModel;
    std::shared_ptr<ScriptedRecharge> recharge;
};

// Runs the whole path twice on one ledger and one server, once per brightness, so the call count
// is compared with the start of the round and the balance falls from round to round.
TEST_F(AiDraftDialogTest, ADraftIsSentInjectedAsOneUndoStepAndItsHintsCounted) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
        openLoaded(brightness);
        const QString suffix = brightness == Brightness::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        const auto before = state();
        const std::size_t calls = aiCalls();
        auto* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->generateButton()->isEnabled());
        EXPECT_FALSE(dialog->retryButton()->isVisible());
        // The spaces around the prompt are deliberate: the request expected below carries the text
        // without them.
        type(dialog, QStringLiteral("  请围绕一元二次方程构建“定义-判别式-根的情况-典型例题”的题谱草稿。  "));
        EXPECT_TRUE(dialog->generateButton()->isEnabled());
        render(QStringLiteral("ai_draft_dialog_idle") + suffix);
        // Emitting the signal reaches the handler even if the button is disabled, which is why its
        // enabled state is checked first.
        emit dialog->generateButton()->clicked();
        ASSERT_TRUE(pumpUntil([&] { return aiState().isBusy(); }));
        // Short enough to stay within the model's 150 ms of thinking, so the busy dialog is still
        // there to check and render.
        pump(60);
        EXPECT_TRUE(dialog->progressRow()->isVisible());
        EXPECT_FALSE(dialog->cancelButton()->isEnabled());
        EXPECT_FALSE(dialog->generateButton()->isEnabled());
        render(QStringLiteral("ai_draft_dialog_loading") + suffix);
        // Injected: the dialog closes and the toast counts the warnings.
        ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
        const auto after = state();
        // A loaded page starts with one history entry, so 2 means that the whole draft, nine
        // nodes, went in as a single step.
        EXPECT_EQ(after.historyLength(), 2);
        const auto request = server.requestsTo("aiSpectrum", "generateDraft").back().args["request"];
        EXPECT_EQ(aiCalls(), calls + 1);
        // Both sides are compared as encoded JSON, so an extra, missing or changed field fails as
        // well as a wrong prompt.
        EXPECT_EQ(platform::json::encode(request),
                  platform::json::encode(platform::json::parse(
                      QStringLiteral(R"({"__className__":"AiGenerationRequest","spectrumId":1001,"inputText":"%1",)"
                                     R"("schemaVersion":1,"promptVersion":"draft-v1","modelVersion":"mock-v1"})")
                          .arg(QStringLiteral("请围绕一元二次方程构建“定义-判别式-根的情况-典型例题”的题谱草稿。"))
                          .toStdString())));
        // A directory, four sections of one problem each: 9 nodes, one root.
        EXPECT_EQ(after.snapshot().nodes().size(), before.snapshot().nodes().size() + 9);
        EXPECT_EQ(after.snapshot().rootNodeOrder().size(), before.snapshot().rootNodeOrder().size() + 1);
        // The draft's first problem took an id of the spectrum: both are kept.
        std::unordered_set<editor::Uuid> seen;
        for (const auto& node : after.snapshot().nodes()) EXPECT_TRUE(seen.insert(node->id()).second);
        // The number is counted from the state after the injection and not fixed here, so the
        // toast is checked against the nodes it speaks of. Requiring more than zero keeps that
        // check meaningful.
        const int hints = library::ai::countAiFixHints(*container, after);
        EXPECT_GT(hints, 0);
        EXPECT_TRUE(showsText(QStringLiteral("已注入 AI 草稿，发现 %1 条提示，请人工复核后发布").arg(hints)));
        // A draft costs 20 points: 500 becomes 480 in the light round and 460 in the dark one. The
        // undo below gives no points back, or the second round would end at 480 again.
        EXPECT_EQ(model->ledger().account(session_io_testing::kAuthor).balance(),
                  brightness == Brightness::light ? 480 : 460);
        // Undo gives the structure before the draft back.
        container->read(editor::editMindmapProvider.notifier())->undo();
        EXPECT_EQ(state().snapshot().nodes().vector(), before.snapshot().nodes().vector());
        pump(100);
    }
}

TEST_F(AiDraftDialogTest, TheSuccessAndTheFailureShowTheirAlerts) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        const QString suffix = brightness == Brightness::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        auto* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        auto controller = container->read(aiGenerationControllerProvider.notifier());
        // Run directly, the dialog stays open and shows the outcome.
        bool injected = false;
        // The lambda captures nothing, because a coroutine's captures would die with the lambda
        // object; what it needs is copied into its parameters. The container and the flag are
        // references and must outlive the run.
        auto run = [](auto controller, QPointer<QWidget> context, editor::Container& container, bool& out) -> QCoro::Task<> {
            out = co_await controller->generateAndInject(context, container, QStringLiteral("一次函数的图像与性质"));
        };
        platform::async::startDetached(run(controller, dialog, *container, injected));
        ASSERT_TRUE(pumpUntil([&] { return aiState().status == AiGenerationUiStatus::success; }));
        // The status turns to success before the awaiting coroutine has stored its result, so the
        // flag is read only after this pause.
        pump(100);
        EXPECT_TRUE(injected);
        EXPECT_TRUE(dialog->resultAlert()->isVisible());
        // Only the start is compared, since the number of hints follows it.
        EXPECT_TRUE(aiState().message->startsWith(QStringLiteral("已生成草稿，发现 ")));
        render(QStringLiteral("ai_draft_dialog_success") + suffix);

        // Uses the dialog that has just shown a success, so the failure has to replace the earlier
        // outcome.
        type(dialog, QStringLiteral("含违规内容"));
        emit dialog->generateButton()->clicked();
        ASSERT_TRUE(showsText(QStringLiteral("内容未通过审核，请调整后重试")));
        pump(100);
        EXPECT_TRUE(dialog->retryButton()->isVisible());
        EXPECT_EQ(aiState().status, AiGenerationUiStatus::failure);
        render(QStringLiteral("ai_draft_dialog_failure") + suffix);
        platform::ui::closeModalOf(dialog);
        // Waits until the dialog is really gone; otherwise the next round could find the old one.
        ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
        pump(100);
    }
}

TEST_F(AiDraftDialogTest, EveryRefusalShowsItsTextAndChangesNothing) {
    openLoaded();
    // With no scripted body the AI model judges the prompt itself. With one, the answer is fixed
    // and the prompt only has to be acceptable enough to be sent.
    struct Case {
        const char* name;
        QString prompt;
        std::optional<platform::json::Json> scripted;
        QString text;
    };
    const auto response = [](platform::json::Json fields) {
        // Starts as a failed response, and the given fields overwrite it: the row without a draft
        // turns status into succeeded, so that the missing draft is the only thing left to refuse.
        platform::json::Json body{{"__className__", "AiGenerationResponse"}, {"status", "failed"}};
        for (auto& [key, value] : fields.items()) body[key] = value;
        return body;
    };
    // Covers where the text comes from. A known code has its own text, the unknown quotaFrozen
    // falls back to the general one, and a server message, stripped of its surrounding spaces,
    // goes before the text of its code.
    const std::vector<Case> cases{
        {"too short", QStringLiteral("一次"), std::nullopt, QStringLiteral("输入不合法，请检查后重试")},
        {"moderation", QStringLiteral("这里有违禁词"), std::nullopt, QStringLiteral("内容未通过审核，请调整后重试")},
        {"time-out", QStringLiteral("模拟超时的请求"), std::nullopt, QStringLiteral("生成超时，请稍后重试")},
        {"no draft", QStringLiteral("四个字以上"), response({{"success", true}, {"status", "succeeded"}}),
         QStringLiteral("生成失败：服务端未返回草稿")},
        {"unknown code", QStringLiteral("四个字以上"), response({{"success", false}, {"errorCode", "quotaFrozen"}}),
         QStringLiteral("生成失败，请稍后重试")},
        {"server message wins", QStringLiteral("四个字以上"),
         response({{"success", false}, {"errorCode", "parseFailed"}, {"errorMessage", "  模型输出无法解析  "}}),
         QStringLiteral("模型输出无法解析")},
        {"stale", QStringLiteral("四个字以上"), response({{"success", false}, {"errorCode", "staleSnapshot"}}),
         QStringLiteral("当前编辑快照已过期，请刷新后重试")},
    };
    // Taken once before the loop, so each row is compared with the untouched spectrum and a change
    // from an earlier row cannot pass unnoticed.
    const auto nodes = state().snapshot().nodes().vector();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installing the model again also removes the fixed answer a previous row may have left on
        // the endpoint.
        if (c.scripted) answerWith(*c.scripted); else aiModel->install(server);
        auto* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        type(dialog, c.prompt);
        emit dialog->generateButton()->clicked();
        ASSERT_TRUE(pumpUntil([&] { return aiState().status == AiGenerationUiStatus::failure; }));
        EXPECT_EQ(aiState().message, c.text);
        EXPECT_TRUE(showsText(c.text));
        EXPECT_EQ(state().snapshot().nodes().vector(), nodes);
        EXPECT_EQ(state().historyLength(), 1);
        platform::ui::closeModalOf(dialog);
        ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
        pump(50);
    }
    // Another editor session holds the lock.
    aiModel->install(server);
    model->holdLockElsewhere(session_io_testing::kSpectrumId, true);
    auto* dialog = openDialog();
    type(dialog, QStringLiteral("一元二次方程"));
    emit dialog->generateButton()->clicked();
    EXPECT_TRUE(showsText(QStringLiteral("检测到编辑冲突，请刷新后重试")));
    // Still the full 500 after seven refused rows and the conflict, so a refusal is not charged.
    EXPECT_EQ(model->ledger().account(session_io_testing::kAuthor).balance(), 500);
}

TEST_F(AiDraftDialogTest, AShortBalanceOffersTheRechargeAndAPaidOneRetriesByItself) {
    openLoaded();
    // 5 points are fewer than the 20 a draft costs, so the first call is refused and leads to the
    // offer.
    model->setBalance(session_io_testing::kAuthor, 5, 0);
    std::optional<library::ai::AiGenerationState> duringOffer;
    recharge->result = true;
    recharge->beforeAnswer = [&] {
        // The state has to be caught while the offer is open: the retry that follows moves it on,
        // and the dialog closes after that.
        duringOffer = aiState();
        model->ledger().credit(session_io_testing::kAuthor,
                               {.type = models::BalanceTransactionType::recharge, .points = 100, .commercial = true});
    };
    auto* dialog = openDialog();
    type(dialog, QStringLiteral("等差数列求和"));
    emit dialog->generateButton()->clicked();
    // Nothing is clicked after the first generate, so the dialog can close only because the retry
    // started by itself and went through.
    ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
    EXPECT_EQ(recharge->offers, 1);
    EXPECT_EQ(recharge->shownBalance, 5);
    EXPECT_EQ(recharge->shownRequired, 20);
    EXPECT_EQ(recharge->shownReason, QStringLiteral("AI 建谱需要消耗积分（仅在草稿生成并通过校验后扣费）"));
    ASSERT_TRUE(duringOffer);
    EXPECT_EQ(duringOffer->status, AiGenerationUiStatus::failure);
    EXPECT_EQ(duringOffer->requiredPoints, 20);
    EXPECT_EQ(duringOffer->currentBalance, 5);
    EXPECT_EQ(duringOffer->message, QStringLiteral("积分不足：AI 建谱需要 20 积分，当前余额 5"));
    // One refused call and one retry.
    EXPECT_EQ(aiCalls(), 2u);
    EXPECT_EQ(state().historyLength(), 2);
    // 5 points, plus 100 credited, minus 20 for the draft, leave 85; the refused call cost
    // nothing.
    EXPECT_EQ(model->ledger().account(session_io_testing::kAuthor).balance(), 85);

    // Payment still being confirmed, and no payment at all.
    for (const auto& [result, text] :
         std::vector<std::pair<std::optional<bool>, QString>>{{false, QStringLiteral("支付确认中，到账后请重新发起 AI 建谱")},
                                                             {std::nullopt, QStringLiteral("已取消充值，AI 建谱未执行")}}) {
        // The first part left 85 points, enough for four more drafts, so the balance is emptied to
        // bring the offer back in each round.
        model->setBalance(session_io_testing::kAuthor, 0, 0);
        recharge->result = result;
        // The hook would credit the ledger and overwrite duringOffer again, so it is removed for
        // the outcomes without a payment.
        recharge->beforeAnswer = nullptr;
        const auto calls = aiCalls();
        dialog = openDialog();
        type(dialog, QStringLiteral("等差数列求和"));
        emit dialog->generateButton()->clicked();
        EXPECT_TRUE(showsText(text));
        // Exactly one more call: without a finished payment the request is not repeated.
        EXPECT_EQ(aiCalls(), calls + 1);
        EXPECT_EQ(aiState().status, AiGenerationUiStatus::failure);
        platform::ui::closeModalOf(dialog);
        ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
        pump(50);
    }
}

TEST_F(AiDraftDialogTest, BlankPromptsAndARetryBeforeAnyRunAreRefusedAtHome) {
    openLoaded();
    auto* dialog = openDialog();
    // Spaces and a line break alone count as no text, so the button stays disabled.
    type(dialog, QStringLiteral("   \n  "));
    EXPECT_FALSE(dialog->generateButton()->isEnabled());
    auto controller = container->read(aiGenerationControllerProvider.notifier());
    // Calls the controller directly, because the disabled button would not let a user get this
    // far; the controller has to refuse by itself. The retry goes first, while there is no earlier
    // request it could repeat.
    auto run = [](auto controller, QPointer<QWidget> context, editor::Container& container) -> QCoro::Task<> {
        co_await controller->retryLast(context, container);
        co_await controller->generateAndInject(context, container, QStringLiteral("  "));
    };
    platform::async::startDetached(run(controller, dialog, *container));
    EXPECT_TRUE(showsText(QStringLiteral("暂无可重试的 AI 生成请求")));
    EXPECT_TRUE(showsText(QStringLiteral("请输入有效文本后再试")));
    EXPECT_EQ(aiState().status, AiGenerationUiStatus::failure);
    // Both refusals happen before a request is made, so the server has seen none.
    EXPECT_EQ(aiCalls(), 0u);
}

TEST_F(AiDraftDialogTest, ClosingTheDialogMidCallDropsTheAnswer) {
    // A model slow enough that the dialog is surely closed before it
    // answers, however loaded the machine.
    aiModel = std::make_unique<testing_support::AiDraftModel>(
        accounts, *model, testing_support::AiDraftModel::Options{.thinking = std::chrono::milliseconds(1000),
                                                                .timeout = std::chrono::milliseconds(2000)});
    // The assignment above destroyed the model that SetUp had installed, so the endpoint must be
    // set again before anything is sent.
    aiModel->install(server);
    openLoaded();
    const auto nodes = state().snapshot().nodes().vector();
    auto* dialog = openDialog();
    type(dialog, QStringLiteral("匀变速直线运动"));
    emit dialog->generateButton()->clicked();
    // Waits for the request to reach the server, so the dialog is closed during the call and not
    // before it.
    ASSERT_TRUE(pumpUntil([&] { return aiCalls() == 1; }));
    platform::ui::closeModalOf(dialog);
    ASSERT_TRUE(pumpUntil([&] { return find<AiDraftDialog>() == nullptr; }));
    // The answer arrives and is dropped: nothing injected, nothing shown.
    pump(1500);
    // The pause of 1500 ms is longer than the model's 1000 ms of thinking, so the answer had time
    // to come back before this is checked.
    EXPECT_EQ(state().snapshot().nodes().vector(), nodes);
    // The labels are joined so that one search finds the phrase in any of them, including a toast
    // whose full text holds a hint count.
    EXPECT_FALSE(texts().join('|').contains(QStringLiteral("AI 草稿")));
    // The controller's state went with the dialog, so the late answer has no state left to update.
    EXPECT_FALSE(container->exists(aiGenerationControllerProvider));
}

}  // namespace
}  // namespace workspace_page_testing

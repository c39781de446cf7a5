/*
 * Checks crediting a user's balance, starting with the amount reader and the panel texts on their
 * own and going on to the whole page against server models that keep their state in files. The
 * page tests type and click, then compare three things: what the panels show, which requests the
 * server recorded and what the ledger holds. A passed preview opens the apply section and supplies
 * the grant id that the apply sends back, so each credit needs a preview first. The last test
 * calls the client directly to send combinations that differ from what was previewed.
 */
#include "admin/balance_credit/admin_user_balance_credit_page.h"
#include "admin/balance_credit/balance_credit_lines.h"
#include "admin/balance_credit/confirm_phrase_dialog.h"
#include "admin/panels/mono_text_panel.h"
#include "platform/ui/text_field.h"
#include "support/server/balance_credit_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/rpc_failure.h"

#include "console_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using console_testing::kCreditPhrase;
using protocol::models::AdminUserBalanceCreditApplyResult;
using protocol::models::AdminUserBalanceCreditNote;
using protocol::models::AdminUserBalanceCreditPreviewResult;

// The ledger keys accounts by this id, so the balance checks use it while the page only ever takes
// the phone number.
const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kAuthorPhone = QStringLiteral("13800000000");

TEST(CreditAmount, ReadsPlainPositiveWholeNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> amount;
    };
    // 9223372036854775807 is the largest 64-bit signed value, and one more has to be refused
    // rather than wrap. Blanks around the number and a leading plus are accepted; a hex prefix and
    // full-width digits are not. The full-width case is why the text is read as UTF-8.
    for (const Case& c : {Case{"", std::nullopt}, Case{"0", std::nullopt}, Case{"-3", std::nullopt},
                          Case{"1.5", std::nullopt}, Case{"abc", std::nullopt}, Case{"0x10", std::nullopt},
                          Case{" 12 ", 12}, Case{"+7", 7}, Case{"9223372036854775807", 9223372036854775807LL},
                          Case{"9223372036854775808", std::nullopt}, Case{"１２", std::nullopt}})
        EXPECT_EQ(admin::readCreditAmount(QString::fromUtf8(c.text)), c.amount) << c.text;
}

TEST(CreditPanels, WriteTheirLinesInOrderWithoutATrailingBreak) {
    // No target id is given, and the text marks that as missing. Other absent values, such as the
    // projected balance, get no line at all.
    const auto blocked = AdminUserBalanceCreditPreviewResult::create(
        {.operatorAdminId = protocol::Uuid::parse(console_testing::kOperatorAuth),
         .targetPhone = QStringLiteral("13900000000"),
         .amount = 5,
         .note = AdminUserBalanceCreditNote::activityGift,
         .auditPassed = false,
         .blockReason = QStringLiteral("未找到该手机号对应的用户"),
         .rejectsAdminAccount = false});
    EXPECT_EQ(admin::creditPreviewText(*blocked),
              QStringLiteral("auditPassed: false\ntargetAuthUserId: (缺失)\namount: 5\nblockReason: 未找到该手机号对应的用户"));
    // Takes the value as create returned it, not dereferenced. A failed audit is enough to keep
    // the apply closed.
    EXPECT_FALSE(admin::canApplyCredit(blocked));
    // A credit of 100 on 500 gives 600. The phone, grant id and note are set here but have no line
    // in the expected text.
    const auto result = AdminUserBalanceCreditApplyResult::create(
        {.operatorAdminId = protocol::Uuid::parse(console_testing::kOperatorAuth),
         .targetPhone = kAuthorPhone,
         .grantRequestId = QStringLiteral("g"),
         .amount = 100,
         .note = AdminUserBalanceCreditNote::rechargeBackfill,
         .reason = QStringLiteral("补录充值"),
         .applied = true,
         .success = true,
         .idempotentReplay = false,
         .confirmedProduction = true,
         .balanceBefore = 500,
         .balanceAfter = 600,
         .transactionId = 42});
    EXPECT_EQ(admin::creditResultText(*result),
              QStringLiteral("success: true\napplied: true\nidempotentReplay: false\nconfirmedProduction: true\n"
                             "amount: 100\nreason: 补录充值\nbalanceBefore: 500\nbalanceAfter: 600\ntransactionId: 42"));
}

// The credit page against the stand-in's credit model over a ledger kept in
// a file, with the seeded author (balance 500) as the target.
class BalanceCreditTest : public console_testing::ConsoleTest {
protected:
    // The base set-up comes first because the users and models are added to what it provides. The
    // balance comes last, since startModels is what creates the ledger.
    void SetUp() override {
        ConsoleTest::SetUp();
        auto& author = model.addAuthUser(QStringLiteral("tok-author"), kAuthorAuth);
        author.phone = kAuthorPhone;
        author.userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
        // The author id is what makes this user a valid target. The reader below has a user id but
        // no author id, and the refusal test relies on that.
        author.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        author.userName = QStringLiteral("作者小林");
        auto& reader = model.addAuthUser(QStringLiteral("tok-reader"), QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302"));
        reader.phone = QStringLiteral("13800000001");
        reader.userId = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");
        startModels();
        ledger->setBalance(kAuthorAuth, 500, 0);
    }
    // The base teardown runs while both models still exist, as their handlers were installed on
    // the server. Then credits goes before the ledger it was built on.
    void TearDown() override {
        ConsoleTest::TearDown();
        credits.reset();
        ledger.reset();
    }
    // The models as a (re)started stand-in makes them from the data folder.
    void startModels() {
        // Dropped first because the assignment below destroys the old ledger, which credits was
        // built on. The new ledger is constructed before the old one is destroyed, so whatever it
        // loads must already be on disk.
        credits.reset();
        ledger = std::make_unique<testing_support::BalanceLedger>(
            model, testing_support::BalanceLedger::Options{.filePath = filePath(QStringLiteral("balance.json"))});
        // The server is not recreated on a restart, so its record of requests carries on across
        // it.
        ledger->install(server);
        credits = std::make_unique<testing_support::BalanceCreditModel>(
            model, *admins, *ledger,
            testing_support::BalanceCreditModel::Options{
                .filePath = filePath(QStringLiteral("credits.json")),
                .confirmPhrase = kCreditPhrase,
                .isOperatorAccount = [](const QString& id) { return id == console_testing::kOperatorAuth; }});
        credits->install(server);
    }
    admin::AdminUserBalanceCreditPage* openPage() {
        signInOperator();
        return showInShell(new admin::AdminUserBalanceCreditPage(*container));
    }
    // Gives an empty string both for a panel that is not visible and for one without text, so an
    // isEmpty check accepts either.
    QString panelText(const char* key) {
        auto* panel = visible<admin::MonoTextPanel>(QString::fromLatin1(key));
        return panel ? panel->text() : QString();
    }
    void preview(const QString& phone, const QString& amount) {
        type(QStringLiteral("admin.userBalanceCredit.phoneField"), phone);
        type(QStringLiteral("admin.userBalanceCredit.amountField"), amount);
        // Counted before the click so that the wait needs a new call; a test that previews several
        // times would otherwise be satisfied by an earlier one.
        const auto before = calls("adminUserBalanceCredit", "previewUserBalanceCredit");
        click(QStringLiteral("admin.userBalanceCredit.previewButton"));
        // A failed assertion returns from this helper only, and the calling test goes on. The call
        // being counted does not mean the page has shown the reply, hence the settle afterwards.
        ASSERT_TRUE(waitUntil([&] { return calls("adminUserBalanceCredit", "previewUserBalanceCredit") > before; }, 20000));
        settle();
    }
    // Waits for the dialog and returns null if it does not appear in time, so callers assert on
    // the result before using it.
    admin::ConfirmPhraseDialog* phraseDialog() {
        return waitUntil([&] { return visible<admin::ConfirmPhraseDialog>({}) != nullptr; }, 20000)
                   ? visible<admin::ConfirmPhraseDialog>({})
                   : nullptr;
    }
    // A section that is not visible counts as closed, just like a disabled one.
    [[nodiscard]] bool applySectionOpen() const {
        auto* section = visible(QStringLiteral("admin.userBalanceCredit.applySection"));
        return section && section->isEnabled();
    }

    // Declared before credits so that it is destroyed after it.
    std::unique_ptr<testing_support::BalanceLedger> ledger;
    std::unique_ptr<testing_support::BalanceCreditModel> credits;
};

TEST_F(BalanceCreditTest, ACreditIsAppliedOnceWithThePhraseAndAReplayAfterARestartCreditsNothing) {
    openPage();
    EXPECT_FALSE(applySectionOpen());
    // The blanks around both values must be gone in the request checked below.
    preview(QStringLiteral(" 13800000000 "), QStringLiteral(" 100 "));
    const auto sent = server.requestsTo(QStringLiteral("adminUserBalanceCredit"), QStringLiteral("previewUserBalanceCredit"));
    ASSERT_EQ(sent.size(), 1u);
    // The arguments in their order; an empty reason goes as null.
    EXPECT_EQ(sent[0].args.dump(),
              R"({"targetPhone":"13800000000","amount":100,"note":"rechargeBackfill","reason":null})");
    EXPECT_TRUE(panelText("admin.userBalanceCredit.previewPanel").contains(QStringLiteral("maskedPhone: 138****0000")));
    // The balance of 500 from SetUp plus 100.
    EXPECT_TRUE(panelText("admin.userBalanceCredit.previewPanel").contains(QStringLiteral("projectedBalanceAfter: 600")));
    ASSERT_TRUE(applySectionOpen());
    account_pages_testing::render(*scope, QStringLiteral("admin_credit_preview_passed"));

    // A short reason stops before the dialog.
    type(QStringLiteral("admin.userBalanceCredit.reasonField"), QStringLiteral(" abc "));
    // The reason is five characters as typed but three once trimmed, so the minimum of four is
    // applied to the trimmed text.
    click(QStringLiteral("admin.userBalanceCredit.applyButton"));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("reason 至少 4 个字符")));
    EXPECT_FALSE(visible<admin::ConfirmPhraseDialog>({}));

    // Exactly four characters after trimming, the shortest reason that passes.
    type(QStringLiteral("admin.userBalanceCredit.reasonField"), QStringLiteral("  补录充值  "));
    // A double click opens one dialog and sends one write.
    auto* apply = visible<QAbstractButton>(QStringLiteral("admin.userBalanceCredit.applyButton"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QTest::mouseClick(apply, Qt::LeftButton);
    auto* dialog = phraseDialog();
    ASSERT_TRUE(dialog);
    // Unlike visible, findChildren also counts hidden dialogs, so a second one could not go
    // unnoticed behind the first.
    EXPECT_EQ(scope->findChildren<admin::ConfirmPhraseDialog*>().size(), 1);
    // The short reason's message went with the check that passed.
    EXPECT_FALSE(showsText(QStringLiteral("reason 至少 4 个字符")));
    // The phrase is compared with case, while blanks around it are ignored, as the padded text
    // further down shows.
    dialog->field()->setText(kCreditPhrase.toLower());
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    // Enter does nothing until the phrase matches.
    dialog->field()->lineEdit()->setFocus();
    QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(visible<admin::ConfirmPhraseDialog>({}));
    renderWithDialogs(QStringLiteral("admin_credit_phrase_disabled"));
    dialog->field()->setText(QStringLiteral("  ") + kCreditPhrase + QStringLiteral(" "));
    ASSERT_TRUE(dialog->confirmButton()->isEnabled());
    renderWithDialogs(QStringLiteral("admin_credit_phrase_enabled"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !panelText("admin.userBalanceCredit.resultPanel").isEmpty(); }, 20000));
    const auto applied = server.requestsTo(QStringLiteral("adminUserBalanceCredit"), QStringLiteral("applyUserBalanceCredit"));
    ASSERT_EQ(applied.size(), 1u);
    // The grant id is not known beforehand, so it is read from the request and put into the
    // expected arguments. The replay is compared with it later.
    const QString grant = QString::fromStdString(applied[0].args["grantRequestId"].get<std::string>());
    EXPECT_EQ(applied[0].args.dump(),
              (R"({"targetPhone":"13800000000","amount":100,"note":"rechargeBackfill","reason":"补录充值","grantRequestId":")" +
               grant.toStdString() + R"(","confirmProduction":")" + kCreditPhrase.toStdString() + R"("})"));
    EXPECT_TRUE(panelText("admin.userBalanceCredit.resultPanel").contains(QStringLiteral("balanceAfter: 600")));
    EXPECT_EQ(ledger->account(kAuthorAuth).balance(), 600);
    // The whole credit lands in the commercial part of the balance.
    EXPECT_EQ(ledger->account(kAuthorAuth).commercial, 100);
    const auto movements = ledger->transactions(kAuthorAuth);
    ASSERT_FALSE(movements.empty());
    EXPECT_EQ(movements.front()->transactionType(), protocol::models::BalanceTransactionType::adminGrant);
    account_pages_testing::render(*scope, QStringLiteral("admin_credit_result"));

    // The stand-in restarts from its data folder; pressing again resends the
    // same grant, which is a replay.
    startModels();
    // No new preview is made, so the page still holds the first grant.
    click(QStringLiteral("admin.userBalanceCredit.applyButton"));
    dialog = phraseDialog();
    ASSERT_TRUE(dialog);
    // Enter in the field confirms as the button does.
    dialog->field()->setText(kCreditPhrase);
    dialog->field()->lineEdit()->setFocus();
    QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Return);
    // The result panel still has the text of the first apply, so waiting for it to be non-empty
    // would end at once. Only the replay's reply contains this line.
    ASSERT_TRUE(waitUntil(
        [&] { return panelText("admin.userBalanceCredit.resultPanel").contains(QStringLiteral("idempotentReplay: true")); },
        20000));
    const auto again = server.requestsTo(QStringLiteral("adminUserBalanceCredit"), QStringLiteral("applyUserBalanceCredit"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(QString::fromStdString(again[1].args["grantRequestId"].get<std::string>()), grant);
    // Had the grant been credited a second time, this would be 700. The balance is not set again
    // after the restart, so 600 also shows that the ledger came back from its file.
    EXPECT_EQ(ledger->account(kAuthorAuth).balance(), 600);
}

TEST_F(BalanceCreditTest, ChangingWhatWasPreviewedClosesTheApplyAndBadAmountsCallNothing) {
    openPage();
    // The phone is still empty here, and the message about the amount appears all the same.
    for (const char* amount : {"", "0", "-3", "1.5", "abc"}) {
        type(QStringLiteral("admin.userBalanceCredit.amountField"), QString::fromLatin1(amount));
        click(QStringLiteral("admin.userBalanceCredit.previewButton"));
        EXPECT_TRUE(showsTextSoon(QStringLiteral("请填写正整数加款金额"))) << amount;
    }
    EXPECT_EQ(calls("adminUserBalanceCredit", "previewUserBalanceCredit"), 0u);

    preview(kAuthorPhone, QStringLiteral("100"));
    ASSERT_TRUE(applySectionOpen());
    // The reason is no part of the preview.
    type(QStringLiteral("admin.userBalanceCredit.reasonField"), QStringLiteral("活动赠送积分"));
    EXPECT_TRUE(applySectionOpen());
    type(QStringLiteral("admin.userBalanceCredit.phoneField"), QStringLiteral("13800000009"));
    EXPECT_FALSE(applySectionOpen());
    // Editing the phone also clears the old preview, so the panel cannot describe a different
    // target.
    EXPECT_TRUE(panelText("admin.userBalanceCredit.previewPanel").isEmpty());

    // The phrase dialog cancelled writes nothing.
    preview(kAuthorPhone, QStringLiteral("100"));
    // The reason typed earlier is still in its field and long enough, so the dialog opens.
    click(QStringLiteral("admin.userBalanceCredit.applyButton"));
    auto* dialog = phraseDialog();
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !visible<admin::ConfirmPhraseDialog>({}); }));
    // Gives a write wrongly started by closing the dialog time to reach the server before the
    // calls are counted.
    QTest::qWait(50);
    EXPECT_EQ(calls("adminUserBalanceCredit", "applyUserBalanceCredit"), 0u);
    EXPECT_TRUE(visible<QAbstractButton>(QStringLiteral("admin.userBalanceCredit.applyButton"))->isEnabled());
}

TEST_F(BalanceCreditTest, TheServerRefusesWhatItMustNotCredit) {
    struct Case {
        const char* phone;
        const char* amount;
        const char* blockReason;
    };
    openPage();
    // The first phone belongs to no user, the third to the reader without an author id, and 100001
    // is one over the limit. These amounts are all positive whole numbers, so the page sends them
    // and the refusal comes from the server.
    for (const Case& c : {Case{"13900000000", "10", "未找到该手机号对应的用户"},
                          Case{"13800000088", "10", "不能给管理员账号加款"},
                          Case{"13800000001", "10", "目标用户不是作者，无法加款"},
                          Case{"13800000000", "100001", "单次加款不能超过 100000 积分"}}) {
        preview(QString::fromLatin1(c.phone), QString::fromLatin1(c.amount));
        // The block reason is the last line of the panel, with no line break after it.
        EXPECT_TRUE(panelText("admin.userBalanceCredit.previewPanel")
                        .endsWith(QStringLiteral("blockReason: ") + QString::fromUtf8(c.blockReason)))
            << c.phone;
        EXPECT_FALSE(applySectionOpen()) << c.phone;
    }
    account_pages_testing::render(*scope, QStringLiteral("admin_credit_preview_blocked"));
    EXPECT_EQ(ledger->account(kAuthorAuth).balance(), 500);
}

// The grant is bound to what was previewed, and the phrase is the server's
// to check: a changed amount, a wrong phrase or a non-operator credit nothing.
TEST_F(BalanceCreditTest, AnApplyMustMatchItsGrantAndComeFromAnOperator) {
    openPage();
    preview(kAuthorPhone, QStringLiteral("100"));
    // Hides the fixture's calls helper of the same name for the rest of this test.
    auto& calls = client->adminUserBalanceCredit();
    // Previewed again through the client because the test needs the grant id in hand. It is bound
    // to 100, which the apply of 1000 below contradicts.
    const auto previewed = testing_support::awaitTask(
        calls.previewUserBalanceCredit(kAuthorPhone, 100, AdminUserBalanceCreditNote::rechargeBackfill, std::nullopt));
    const QString grant = *previewed->grantRequestId();
    const auto wrongAmount = testing_support::awaitTask(calls.applyUserBalanceCredit(
        kAuthorPhone, 1000, AdminUserBalanceCreditNote::rechargeBackfill, QStringLiteral("补录充值"), grant, kCreditPhrase));
    // A refusal of this kind is an ordinary reply with applied false and a block reason, not a
    // failed call.
    EXPECT_FALSE(wrongAmount->applied());
    EXPECT_TRUE(wrongAmount->blockReason()->contains(QStringLiteral("不一致")));
    const auto wrongPhrase = testing_support::awaitTask(calls.applyUserBalanceCredit(
        kAuthorPhone, 100, AdminUserBalanceCreditNote::rechargeBackfill, QStringLiteral("补录充值"), grant,
        kCreditPhrase.toLower()));
    EXPECT_FALSE(wrongPhrase->applied());
    EXPECT_EQ(wrongPhrase->blockReason(), QStringLiteral("确认短语不匹配"));
    EXPECT_EQ(ledger->account(kAuthorAuth).balance(), 500);

    // Done last, as the calls above need the operator. The next apply repeats the right amount,
    // grant and phrase, so only the lost role can make it fail, this time as a 403 failure instead
    // of a block reason.
    admins->removeOperator(console_testing::kOperatorAuth);
    EXPECT_EQ(testing_support::rpcFailureStatus(calls.applyUserBalanceCredit(
                  kAuthorPhone, 100, AdminUserBalanceCreditNote::rechargeBackfill, QStringLiteral("补录充值"), grant,
                  kCreditPhrase)),
              403);
    EXPECT_EQ(ledger->account(kAuthorAuth).balance(), 500);
}

}  // namespace

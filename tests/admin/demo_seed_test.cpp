/*
 * Tests the two demo seeding pages and the functions behind them. The first three tests need no
 * window: they feed hand-made fixtures and results to the functions that pick a deploy mode, write
 * the result panels and open the apply gate. The others run the pages in the shell against a
 * seeding model that writes into a spectrum model, and follow a click to the arguments sent, the
 * panel text and the spectra stored. On the review page the order matters: a query opens the gate,
 * a reason must be filled in, and the confirmation dialogs come last.
 */
#include "admin/balance_credit/confirm_phrase_dialog.h"
#include "admin/demo_seed/admin_demo_spectrum_seed_page.h"
#include "admin/demo_seed/admin_review_demo_seed_page.h"
#include "admin/demo_seed/demo_deploy_modes.h"
#include "admin/demo_seed/demo_seed_lines.h"
#include "admin/panels/mono_text_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "support/records/server_exception_response.h"
#include "support/server/demo_seed_model.h"
#include "support/server/rpc_failure.h"
#include "support/server/spectrum_model.h"

#include "console_fixture.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using protocol::models::AdminDemoSpectrumFixtureInfo;
using protocol::models::DemoDeployMode;
using console_testing::kOperatorAuth;

// The same text as reviewDemoConfirmPhrase in ConsoleTest::SetUp. The page gets that one through
// its configuration and the seeding model gets this one, so the two have to stay equal.
const QString kPhrase = QStringLiteral("CONFIRM_REVIEW_DEMO_SEEDING");
const QString kReviewAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3366");
const QString kReviewPhone = QStringLiteral("13800000066");
// On the list of review phones given to the seeding model, but with no account behind it, unlike
// kReviewPhone. The tests use it for the path on which the account has to be created.
const QString kMissingPhone = QStringLiteral("13800000067");

// Builds a fixture of which only the key and the two mode lists matter to the tests; the other
// fields are fixed filler.
protocol::models::Ptr<AdminDemoSpectrumFixtureInfo> fixture(const char* key, std::vector<DemoDeployMode> supported,
                                                            std::vector<DemoDeployMode> recommended) {
    return AdminDemoSpectrumFixtureInfo::create({.key = QString::fromLatin1(key),
                                                 .title = QStringLiteral("示例"),
                                                 .description = QString(),
                                                 .supportedDeployModes = std::move(supported),
                                                 .recommendedDeployModes = std::move(recommended),
                                                 .isDefault = false});
}

// Checks which deploy modes are offered for a fixture key and which one is preselected. The
// fixture's own lists count when the list is usable and holds the key; otherwise both modes are
// offered and draftOnly is preferred.
TEST(DemoDeployModes, FollowTheFixtureOnlyWhenTheListIsUsable) {
    constexpr auto draft = DemoDeployMode::draftOnly;
    constexpr auto published = DemoDeployMode::publishedProductOnly;
    const std::vector<DemoDeployMode> both{draft, published};
    // Three shapes of fixture: one that supports both modes and recommends published, one that
    // supports drafts alone, and one that names no modes at all.
    const admin::DemoFixtures list{fixture("both", {draft, published}, {published}), fixture("draft", {draft}, {}),
                                   fixture("open", {}, {})};
    const admin::DemoFixtures empty;
    struct Case {
        const admin::DemoFixtures* list;
        const char* key;
        bool usable;
        std::vector<DemoDeployMode> offered;
        DemoDeployMode preferred;
    };
    // The key "draft" appears twice: with a usable list it narrows the offer to draftOnly, and
    // with usable false the same entry is ignored and both modes come back. An unknown key, an
    // empty list and a null list give that same fallback.
    for (const Case& c : {Case{&list, "both", true, both, published}, Case{&list, "draft", true, {draft}, draft},
                          // No supported list: both offered, draftOnly preferred.
                          Case{&list, "open", true, both, draft}, Case{&list, "missing", true, both, draft},
                          Case{&list, "draft", false, both, draft}, Case{&empty, "both", true, both, draft},
                          Case{nullptr, "both", true, both, draft}}) {
        EXPECT_EQ(admin::offeredDeployModes(c.list, QString::fromLatin1(c.key), c.usable), c.offered) << c.key;
        EXPECT_EQ(admin::preferredDeployMode(c.list, QString::fromLatin1(c.key), c.usable), c.preferred) << c.key;
    }
    // A fixture whose recommended list is empty preselects its first supported mode.
    const admin::DemoFixtures publishedOnly{fixture("p", {published, draft}, {})};
    // Published is listed first here, so it wins although draftOnly is the preference when nothing
    // is known about the fixture: the order of the supported list matters.
    EXPECT_EQ(admin::preferredDeployMode(&publishedOnly, QStringLiteral("p"), true), published);
    // A mode that is still offered is kept, so published with both on offer stays published even
    // though the second argument is draft. One that is no longer offered gives way, and the middle
    // case shows that a second argument outside the offer is not taken either: the result is the
    // offered draft.
    EXPECT_EQ(admin::reconcileDeployMode(published, draft, {draft}), draft);
    EXPECT_EQ(admin::reconcileDeployMode(published, published, {draft}), draft);
    EXPECT_EQ(admin::reconcileDeployMode(published, draft, both), published);
}

// Compares the panel texts in full, so line order, labels and the wording for absent values are
// all part of the check.
TEST(DemoSeedPanels, WriteTheirLinesAsTheOperatorReadsThem) {
    using protocol::models::AdminNamedDemoSpectrumSeedResult;
    // No errorCode is set and verificationErrors is empty, and neither gets a line. Success
    // together with publishedProductOnly adds the next steps for recording at the end.
    const auto seeded = AdminNamedDemoSpectrumSeedResult::create({.success = true,
                                                                  .deployMode = DemoDeployMode::publishedProductOnly,
                                                                  .fixtureKey = QStringLiteral("linear-relation-demo"),
                                                                  .spectrumId = 1011,
                                                                  .verificationErrors = std::vector<QString>{},
                                                                  .spectrumProductId = 7601});
    EXPECT_EQ(admin::namedSeedResultText(seeded.get(), std::nullopt),
              QStringLiteral("success: true\ndeployMode: publishedProductOnly\nfixtureKey: linear-relation-demo\n"
                             "spectrumId: 1011\nspectrumProductId: 7601\n\n下一步（学习态录制）：\n"
                             "  1. 打开作者端已发布题谱菜单\n  2. 点击「免费授予作者本人」为当前账号开通学习权限\n"
                             "  3. 将 LearningSpectrum.id 写入 prepare JSON 的 accessId 字段（与 learningSpectrumId 同值），再注入 plan\n"
                             "（本页不会自动创建学习入口）"));
    // The opposite case: the ids are absent and their lines are left out, the error code and the
    // list of verification errors appear, and the message given as second argument becomes the
    // first line. The next steps are missing, although the mode is published, because success is
    // false.
    const auto refused = AdminNamedDemoSpectrumSeedResult::create(
        {.success = false,
         .deployMode = DemoDeployMode::publishedProductOnly,
         .fixtureKey = QStringLiteral("x"),
         .errorCode = QStringLiteral("fixtureNotFound"),
         .verificationErrors = std::vector<QString>{QStringLiteral("根节点缺失")}});
    EXPECT_EQ(admin::namedSeedResultText(refused.get(), QStringLiteral("未找到")),
              QStringLiteral("错误：未找到\nsuccess: false\ndeployMode: publishedProductOnly\nfixtureKey: x\n"
                             "errorCode: fixtureNotFound\nverificationErrors:\n  - 根节点缺失"));
    // Without a result the error line stands alone, and with neither result nor error the text is
    // empty, which is how a page starts out.
    EXPECT_EQ(admin::namedSeedResultText(nullptr, QStringLiteral("请求失败")), QStringLiteral("错误：请求失败"));
    EXPECT_EQ(admin::namedSeedResultText(nullptr, std::nullopt), QString());

    // dedupeAction is not set and gets a placeholder in brackets, whereas repeatApplyWarning is an
    // empty string and its line simply ends at the colon.
    const auto applied = protocol::models::AdminReviewDemoSeedApplyResult::create(
        {.operatorAdminId = protocol::Uuid::parse(kOperatorAuth),
         .targetPhone = kReviewPhone,
         .reason = QStringLiteral("审核"),
         .fixtureKey = QStringLiteral("k"),
         .deployMode = DemoDeployMode::draftOnly,
         .confirmedProduction = false,
         .dryRun = false,
         .applied = false,
         .success = false,
         .accountApplied = false,
         .seedSuccess = false,
         .auditPassedBeforeApply = true,
         .guardReason = QStringLiteral("确认短语不匹配"),
         .warnings = std::vector<QString>{},
         .repeatApplyWarning = QString(),
         .dedupePolicy = protocol::models::ReviewDemoSeedDedupePolicy::skipIfExists});
    EXPECT_EQ(admin::reviewApplyResultText(*applied),
              QStringLiteral("success: false\napplied: false\ndedupePolicy: skipIfExists\n"
                             "dedupeAction: (未执行 dedupe 动作)\ntargetPhone: 13800000066\nreason: 审核\n"
                             "guardReason: 确认短语不匹配\nrepeatApplyWarning:"));
    // Two absent ids are written differently here: editSpectrumId becomes null, while
    // learningSpectrumId gets a sentence in brackets.
    const auto overwritten =
        protocol::models::DemoSeedOverwriteResult::create({.success = true, .spectrumId = 1011, .spectrumProductId = 7601});
    EXPECT_EQ(admin::publishedOverwriteResultText(*overwritten),
              QStringLiteral("success: true\nspectrumId: 1011\neditSpectrumId: null\nspectrumProductId: 7601\n"
                             "learningSpectrumId: (未自授权或未重建)"));
    const auto match = protocol::models::ReviewDemoSeedExistingMatch::create(
        {.spectrumId = 1011, .spectrumProductId = 7601, .learningSpectrumId = 88, .learningClientHint = QStringLiteral("学习端")});
    EXPECT_EQ(admin::matchSummaryText(*match),
              QStringLiteral("spectrumId: 1011\nspectrumProductId: 7601\n自授权: 已自授权 learningSpectrumId=88 (学习端)"));
}

TEST(ReviewApplyGate, OpensOnlyForASeedableAccountOfTheQueriedMode) {
    using protocol::models::AdminReviewDemoSeedPreviewResult;
    // The first seven flags and mode go into the preview, ensure is the state of the box for
    // creating a missing account, and open is the expected answer.
    struct Case {
        bool needsCreate, rejectsAdmin, keyOk, modeOk, blocked, readyDraft, readyPublished;
        DemoDeployMode mode;
        bool ensure, open;
    };
    constexpr auto draft = DemoDeployMode::draftOnly;
    constexpr auto published = DemoDeployMode::publishedProductOnly;
    // The first three rows are existing accounts: readiness counts for the queried mode, so a
    // preview that is ready for drafts stays closed for published. In the next two the account is
    // missing, and ensure decides alone: true opens with neither readiness flag set, false closes
    // with both set. The last four start from a preview that would be open and spoil one condition
    // each: an admin account, an unsupported key, an unsupported mode, a block reason.
    for (const Case& c : {
             Case{false, false, true, true, false, true, false, draft, false, true},
             Case{false, false, true, true, false, true, false, published, true, false},
             Case{false, false, true, true, false, false, true, published, false, true},
             // A missing account follows the box, whatever the readiness says.
             Case{true, false, true, true, false, false, false, draft, true, true},
             Case{true, false, true, true, false, true, true, draft, false, false},
             Case{false, true, true, true, false, true, true, draft, true, false},
             Case{false, false, false, true, false, true, true, draft, true, false},
             Case{false, false, true, false, false, true, true, draft, true, false},
             Case{false, false, true, true, true, true, true, draft, true, false},
         }) {
        const auto preview = AdminReviewDemoSeedPreviewResult::create(
            {.operatorAdminId = protocol::Uuid::parse(kOperatorAuth),
             .targetPhone = kReviewPhone,
             .needsAccountCreate = c.needsCreate,
             .rejectsAdminAccount = c.rejectsAdmin,
             .fixtureKey = QStringLiteral("k"),
             .deployMode = c.mode,
             .fixtureKeySupported = c.keyOk,
             .deployModeSupported = c.modeOk,
             // Never part of the gate.
             .auditPassed = false,
             .blockReason = c.blocked ? std::optional(QStringLiteral("不在白名单")) : std::nullopt,
             .warnings = std::vector<QString>{},
             .readyForDraftSeed = c.readyDraft,
             .readyForPublishedProductOnly = c.readyPublished,
             .existingMatches = std::vector<protocol::models::Ptr<protocol::models::ReviewDemoSeedExistingMatch>>{},
             .hasExistingMatch = false});
        EXPECT_EQ(admin::reviewApplyGateOpen(preview.get(), c.ensure), c.open);
    }
    // With no preview the gate is closed even when the box is ticked, so nothing can be applied
    // before a query.
    EXPECT_FALSE(admin::reviewApplyGateOpen(nullptr, true));
}

// The two demo pages against the stand-in's demo model over spectra in
// memory, signed in as the operator; the review account is an author.
class DemoSeedPagesTest : public console_testing::ConsoleTest {
protected:
    // The seeding model needs the spectrum model, so that one is made and installed first. The
    // base SetUp does not sign anyone in; the operator comes last, when the review account and
    // both models are in place.
    void SetUp() override {
        ConsoleTest::SetUp();
        auto& review = model.addAuthUser(QStringLiteral("tok-review"), kReviewAuth);
        review.phone = kReviewPhone;
        review.userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43066");
        review.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd43066");
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        startSeeds();
        signInOperator();
    }
    void TearDown() override {
        ConsoleTest::TearDown();
        // seeds works on *spectra and has to go before it.
        seeds.reset();
        spectra.reset();
    }
    // As a (re)started stand-in makes it from its data folder.
    void startSeeds() {
        // Also called in the middle of a test to act as a restart. The new model is built from the
        // same file before the assignment drops the old one, and install then puts it in the old
        // one's place. The spectra are not rebuilt, so the demos seeded earlier are still there.
        seeds = std::make_unique<testing_support::DemoSeedModel>(
            model, *spectra,
            testing_support::DemoSeedModel::Options{
                .filePath = filePath(QStringLiteral("demo_seeds.json")),
                .confirmPhrase = kPhrase,
                .reviewPhones = {kReviewPhone, kMissingPhone},
                .isOperatorAccount = [](const QString& id) { return id == kOperatorAuth; },
                .createAccount =
                    [this](const QString& phone) {
                        // The prefix ends in 0, so an eleven-digit phone fills the last group of
                        // the UUID to twelve digits: 13800000067 gives 013800000067. A test can
                        // therefore work out the id of a created account from its phone alone.
                        const QString id = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0") + phone;
                        auto& user = model.addAuthUser(QStringLiteral("tok-") + phone, id);
                        user.phone = phone;
                        user.userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-0") + phone;
                        return id;
                    }});
        seeds->install(server);
    }
    QString panelText(const QString& key) {
        // A hidden or absent panel reads the same as an empty one, which lets the waits call this
        // before a result has been shown.
        auto* panel = visible<admin::MonoTextPanel>(key);
        return panel ? panel->text() : QString();
    }
    // Demo spectra of the fixture in the account, with how many are published.
    std::pair<int, int> demosOf(const QString& owner, const char* key = "linear-relation-demo") {
        // Returns the total first and the published ones second: a draft and a published demo give
        // {2, 1}. A spectrum counts as published when one of the owner's products names its id.
        // Rows seeded from another fixture key are left out of both numbers.
        int all = 0;
        int published = 0;
        std::set<std::int64_t> products;
        for (const auto& product : spectra->store().productsOf(owner)) products.insert(product.value("spectrumId", 0LL));
        for (const auto& row : spectra->store().indexFields(owner))
            if (row.demoSeedFixtureKey == QString::fromLatin1(key)) {
                ++all;
                published += products.contains(row.header.id) ? 1 : 0;
            }
        return {all, published};
    }
    void choose(const QString& select, const QVariant& value) {
        auto* field = visible<platform::ui::Select>(select);
        ASSERT_TRUE(field) << select.toStdString();
        // Emits the signal that a choice would emit, without opening the list. The value is not
        // checked against the options, so a test has to pass one that is really on offer.
        emit field->chosen(value);
    }
    // The dialog that is coming in now: a phrase dialog, or a yes-or-no one.
    platform::ui::Dialog* dialog() {
        platform::ui::Dialog* found = nullptr;
        (void)waitUntil([&] {
            // The empty argument gives no name, so the phrase dialog is found by its type, and it
            // is preferred when a yes-or-no dialog is shown as well. Null comes back after 20 s
            // without either.
            found = visible<admin::ConfirmPhraseDialog>({});
            if (!found) found = visible<platform::ui::Dialog>(QStringLiteral("admin-console-confirm"));
            return found != nullptr;
        }, 20000);
        return found;
    }
    void answer(platform::ui::Dialog* open, const QString& buttonKey) {
        ASSERT_TRUE(open);
        QAbstractButton* button = nullptr;
        // The cancel button is recognised by its caption, the confirming buttons by their object
        // name.
        for (auto* each : open->findChildren<QAbstractButton*>())
            if (each->objectName() == buttonKey || (buttonKey == QStringLiteral("取消") && each->text() == buttonKey))
                button = each;
        ASSERT_TRUE(button) << buttonKey.toStdString();
        // The dialog may delete itself on closing, hence the QPointer. Waiting until it is gone or
        // hidden matters when dialogs follow one another: the yes-or-no ones share an object name,
        // and the next call of dialog could otherwise return the one just answered.
        const QPointer<platform::ui::Dialog> held(open);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !held || !held->isVisible(); }, 20000));
    }
    void typePhrase(const QString& text) {
        auto* phrase = qobject_cast<admin::ConfirmPhraseDialog*>(dialog());
        ASSERT_TRUE(phrase);
        phrase->field()->setText(text);
    }
    void confirmPhrase() {
        // The cast gives null for a yes-or-no dialog, so the ASSERT also catches a confirmation
        // that comes up in the wrong order.
        auto* phrase = qobject_cast<admin::ConfirmPhraseDialog*>(dialog());
        ASSERT_TRUE(phrase);
        // The spaces around the phrase are deliberate input: the button has to be enabled all the
        // same. The closing is not waited for; callers wait for the result instead.
        phrase->field()->setText(QStringLiteral(" ") + kPhrase + QStringLiteral(" "));
        ASSERT_TRUE(phrase->confirmButton()->isEnabled());
        QTest::mouseClick(phrase->confirmButton(), Qt::LeftButton);
    }
    admin::AdminReviewDemoSeedPage* openReviewPage() {
        auto* page = showInShell(new admin::AdminReviewDemoSeedPage(*container));
        // The dropdown appears once the fixtures have been loaded, so a test can choose and query
        // right away.
        EXPECT_TRUE(waitUntil([&] { return visible(QStringLiteral("admin.reviewDemoSeed.fixtureDropdown")) != nullptr; }, 20000));
        return page;
    }
    void query(const QString& phone) {
        type(QStringLiteral("admin.reviewDemoSeed.phoneField"), phone);
        // Counted after typing and before the click, so the wait below ends with the call of this
        // very query. settle then lets its answer reach the page, because the gate and the preview
        // panel depend on it.
        const auto before = calls("adminReviewDemoSeed", "previewReviewDemoSeedForAccount");
        click(QStringLiteral("admin.reviewDemoSeed.queryButton"));
        ASSERT_TRUE(waitUntil([&] { return calls("adminReviewDemoSeed", "previewReviewDemoSeedForAccount") > before; }, 20000));
        settle();
    }

    std::unique_ptr<testing_support::SpectrumModel> spectra;
    std::unique_ptr<testing_support::DemoSeedModel> seeds;
};

TEST_F(DemoSeedPagesTest, ANamedDraftSeedsAtOnceAndAPublishedOneOnlyAfterItsConfirmation) {
    auto* page = showInShell(new admin::AdminDemoSpectrumSeedPage(*container));
    ASSERT_TRUE(shows(QStringLiteral("admin.demoSpectrumSeed.fixtureDropdown")));
    EXPECT_EQ(page->selectedKey(), QStringLiteral("linear-relation-demo"));
    // The starting point for the steps below: the first seed goes out as a draft without a
    // confirmation.
    EXPECT_EQ(page->deployMode(), DemoDeployMode::draftOnly);
    EXPECT_TRUE(showsText(testing_support::DemoSeedModel::fixtures().front().description));
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_dropdown"));

    // The draft-only fixture takes the mode back to draftOnly.
    choose(QStringLiteral("admin.demoSpectrumSeed.deployModeField"), static_cast<int>(DemoDeployMode::publishedProductOnly));
    // Published was chosen just before, but this fixture supports drafts alone, so the mode falls
    // back and one option remains. Going back to the first fixture afterwards does not bring
    // published back, as the arguments of the first seed show.
    choose(QStringLiteral("admin.demoSpectrumSeed.fixtureDropdown"), QStringLiteral("similar-triangles-draft-demo"));
    EXPECT_EQ(page->deployMode(), DemoDeployMode::draftOnly);
    EXPECT_EQ(visible<platform::ui::Select>(QStringLiteral("admin.demoSpectrumSeed.deployModeField"))->options().size(), 1u);
    choose(QStringLiteral("admin.demoSpectrumSeed.fixtureDropdown"), QStringLiteral("linear-relation-demo"));

    click(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).startsWith(QStringLiteral("success: true")); }, 20000));
    auto sent = server.requestsTo(QStringLiteral("adminAiDebug"), QStringLiteral("seedNamedDemoSpectrum"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.dump(), R"({"fixtureKey":"linear-relation-demo","deployMode":"draftOnly"})");
    // The demo lands in the operator's own account, as one draft with nothing published.
    EXPECT_EQ(demosOf(kOperatorAuth), std::make_pair(1, 0));
    EXPECT_FALSE(panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).contains(QStringLiteral("下一步")));
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_draft_result"));

    // Published: cancelled sends nothing; a double click opens one dialog
    // and seeds once.
    choose(QStringLiteral("admin.demoSpectrumSeed.deployModeField"), static_cast<int>(DemoDeployMode::publishedProductOnly));
    click(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    answer(dialog(), QStringLiteral("取消"));
    // Leaves time for a call that a cancelled dialog should not have made, before the count is
    // checked against the earlier 1.
    QTest::qWait(30);
    EXPECT_EQ(calls("adminAiDebug", "seedNamedDemoSpectrum"), 1u);
    auto* execute = visible<QAbstractButton>(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    // Both clicks go to the same button with no wait in between, so the second arrives while the
    // first is still being handled.
    QTest::mouseClick(execute, Qt::LeftButton);
    QTest::mouseClick(execute, Qt::LeftButton);
    auto* confirm = dialog();
    // findChildren also returns hidden widgets, so a count of 1 shows both that the second click
    // opened nothing and that the dialog cancelled earlier has left the tree.
    EXPECT_EQ(scope->findChildren<platform::ui::Dialog*>(QStringLiteral("admin-console-confirm")).size(), 1);
    renderWithDialogs(QStringLiteral("admin_demo_seed_confirm"));
    answer(confirm, QStringLiteral("admin.demoSpectrumSeed.confirmButton"));
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).contains(QStringLiteral("下一步（学习态录制）：")); }, 20000));
    EXPECT_EQ(calls("adminAiDebug", "seedNamedDemoSpectrum"), 2u);
    // The draft from before and the new published one: two demos, one of them with a product.
    EXPECT_EQ(demosOf(kOperatorAuth), std::make_pair(2, 1));
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_published_result"));
}

TEST_F(DemoSeedPagesTest, WithoutTheListTheTypedKeyIsSentAndAnUnknownOneIsRefused) {
    // Replaces the model's answer for the list alone; seeding itself still goes to the model,
    // which is how the unknown key gets a real refusal.
    server.on(QStringLiteral("adminAiDebug"), QStringLiteral("listNamedDemoSpectrumFixtures"),
              testing_support::serverExceptionResponse(500, QStringLiteral("fixture 服务不可用"),
                                                       protocol::models::ErrorType::InvalidOperationError));
    showInShell(new admin::AdminDemoSpectrumSeedPage(*container));
    ASSERT_TRUE(shows(QStringLiteral("admin.demoSpectrumSeed.fixtureKeyField")));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("Fixture 列表加载失败：fixture 服务不可用")))
        << visible<QLabel>(QStringLiteral("admin-demo-fixture-load-error"))->text().toStdString();
    // The text field starts with the default key, so the page stays usable without typing
    // anything.
    EXPECT_EQ(visible<platform::ui::TextField>(QStringLiteral("admin.demoSpectrumSeed.fixtureKeyField"))->text(),
              QStringLiteral("linear-relation-demo"));
    // Without a fixture list nothing narrows the modes, so both are offered.
    EXPECT_EQ(visible<platform::ui::Select>(QStringLiteral("admin.demoSpectrumSeed.deployModeField"))->options().size(), 2u);
    type(QStringLiteral("admin.demoSpectrumSeed.fixtureKeyField"), QStringLiteral("  no-such-demo "));
    click(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).contains(QStringLiteral("errorCode: fixtureNotFound")); }, 20000));
    // The refusal comes back as a result and not as a failed call: the error line stands first and
    // the fields, with errorCode among them, follow it.
    EXPECT_TRUE(panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).startsWith(QStringLiteral("错误：未找到 demo fixture：no-such-demo")));
    EXPECT_EQ(server.requestsTo(QStringLiteral("adminAiDebug"), QStringLiteral("seedNamedDemoSpectrum"))[0].args["fixtureKey"],
              "no-such-demo");
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_manual_fallback"));
}

// While the fixtures load, and while a seed runs, the page says so; a failed
// list falls back to the typed key and a failed seed frees the button again.
TEST_F(DemoSeedPagesTest, TheLoadingFixturesAndARunningSeedShowAndAFailedSeedCanBeSentAgain) {
    // The replies of both methods are collected here and given by hand, which holds the page in
    // its loading state and later in its seeding state for as long as the checks take.
    std::vector<testing_support::TestServer::Reply> lists;
    server.onDeferred(QStringLiteral("adminAiDebug"), QStringLiteral("listNamedDemoSpectrumFixtures"),
                      [&lists](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          lists.push_back(std::move(reply));
                      });
    std::vector<testing_support::TestServer::Reply> seedsHeld;
    server.onDeferred(QStringLiteral("adminAiDebug"), QStringLiteral("seedNamedDemoSpectrum"),
                      [&seedsHeld](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          seedsHeld.push_back(std::move(reply));
                      });
    showInShell(new admin::AdminDemoSpectrumSeedPage(*container));
    ASSERT_TRUE(waitUntil([&] { return lists.size() == 1; }, 20000));
    // The answer to the list is still open, so the dropdown must not be there yet.
    EXPECT_FALSE(visible(QStringLiteral("admin.demoSpectrumSeed.fixtureDropdown")));
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_loading"));
    lists[0](testing_support::Response::empty(500));
    ASSERT_TRUE(shows(QStringLiteral("admin.demoSpectrumSeed.fixtureKeyField")));

    click(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    ASSERT_TRUE(waitUntil([&] { return seedsHeld.size() == 1; }, 20000));
    auto* execute = visible<QAbstractButton>(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    // The button is locked while the seed is on its way and the same widget is enabled again after
    // the failure, so the pointer is used throughout.
    EXPECT_FALSE(execute->isEnabled());
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_seeding"));
    seedsHeld[0](testing_support::Response::empty(500));
    ASSERT_TRUE(waitUntil([&] { return execute->isEnabled(); }, 20000));
    EXPECT_FALSE(panelText(QStringLiteral("admin.demoSpectrumSeed.resultPanel")).isEmpty());
    account_pages_testing::render(*scope, QStringLiteral("admin_demo_seed_failed"));
    // The second click has to lead to a second request, which shows that the failed seed left
    // nothing behind that blocks a new one.
    click(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    EXPECT_TRUE(waitUntil([&] { return seedsHeld.size() == 2; }, 20000));
    // The repeated seed is answered too, because TearDown waits up to 2 s for requests that have
    // no answer.
    seedsHeld[1](testing_support::Response::empty(500));
    EXPECT_TRUE(waitUntil([&] { return execute->isEnabled(); }, 20000));
}

// Follows one review account through three writes: the first creates a draft demo, the second
// finds it and skips, the third restores that same spectrum. After each of them the account must
// still hold exactly one demo.
TEST_F(DemoSeedPagesTest, AReviewSeedIsAppliedBehindThePhraseThenSkippedThenOverwrittenInPlace) {
    auto* page = openReviewPage();
    EXPECT_FALSE(page->gateOpen());
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("admin.reviewDemoSeed.applyButton"))->isEnabled());
    account_pages_testing::render(*scope, QStringLiteral("admin_review_seed_dimmed"));
    query(QStringLiteral(" ") + kReviewPhone + QStringLiteral(" "));
    // The arguments are compared as text, so their names and order count as well as the values.
    // The phone was typed with a space on either side and is sent without them.
    EXPECT_EQ(server.requestsTo(QStringLiteral("adminReviewDemoSeed"), QStringLiteral("previewReviewDemoSeedForAccount"))[0].args.dump(),
              R"({"targetPhone":"13800000066","fixtureKey":"linear-relation-demo","deployMode":"draftOnly"})");
    ASSERT_TRUE(page->gateOpen());

    // No reason: no dialog. skipIfExists with a draft asks the phrase only,
    // which must match in case.
    click(QStringLiteral("admin.reviewDemoSeed.applyButton"));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("请填写 reason")));
    // Looks for a dialog of any name by its type: a missing reason must stop the apply before a
    // phrase is asked for.
    EXPECT_EQ(visible<platform::ui::Dialog>({}), nullptr);
    type(QStringLiteral("admin.reviewDemoSeed.reasonField"), QStringLiteral(" 应用商店审核 "));
    auto* apply = visible<QAbstractButton>(QStringLiteral("admin.reviewDemoSeed.applyButton"));
    // Two clicks in a row again; the single recorded apply call further down shows that they led
    // to one write.
    QTest::mouseClick(apply, Qt::LeftButton);
    QTest::mouseClick(apply, Qt::LeftButton);
    auto* phrase = qobject_cast<admin::ConfirmPhraseDialog*>(dialog());
    ASSERT_TRUE(phrase);
    EXPECT_FALSE(visible(QStringLiteral("admin.reviewDemoSeed.queryButton"))->isEnabled());
    // The right words in lower case leave the button disabled, so the comparison is case-sensitive
    // even though confirmPhrase shows that outer spaces are forgiven.
    phrase->field()->setText(kPhrase.toLower());
    EXPECT_FALSE(phrase->confirmButton()->isEnabled());
    renderWithDialogs(QStringLiteral("admin_review_seed_phrase_disabled"));
    phrase->field()->setText(kPhrase);
    EXPECT_TRUE(phrase->confirmButton()->isEnabled());
    renderWithDialogs(QStringLiteral("admin_review_seed_phrase_enabled"));
    confirmPhrase();
    ASSERT_TRUE(waitUntil([&] { return !panelText(QStringLiteral("admin.reviewDemoSeed.resultPanel")).isEmpty(); }, 20000));
    const auto applied = server.requestsTo(QStringLiteral("adminReviewDemoSeed"), QStringLiteral("applyReviewDemoSeedForAccount"));
    ASSERT_EQ(applied.size(), 1u);
    // The reason arrives trimmed, and ensureAccount is true although the test has not touched the
    // box: it is ticked from the start.
    EXPECT_EQ(applied[0].args.dump(),
              R"({"targetPhone":"13800000066","fixtureKey":"linear-relation-demo","deployMode":"draftOnly","reason":"应用商店审核","confirmProduction":"CONFIRM_REVIEW_DEMO_SEEDING","ensureAccount":true,"dryRun":false,"dedupePolicy":"skipIfExists"})");
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.resultPanel")).contains(QStringLiteral("dedupeAction: created — 已新建 demo 资产")));
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(1, 0));
    ASSERT_EQ(seeds->auditLog().size(), 1u);
    EXPECT_EQ(seeds->auditLog()[0]["operator"], kOperatorAuth.toStdString());
    account_pages_testing::render(*scope, QStringLiteral("admin_review_seed_applied"));

    // The next query finds the demo: applying again skips; the draft section
    // shows the one target and restores it in place.
    query(kReviewPhone);
    // With a single match the page sets the target by itself; the next test shows that two matches
    // leave it open.
    ASSERT_TRUE(page->overwriteTarget().has_value());
    const std::int64_t demo = *page->overwriteTarget();
    EXPECT_TRUE(showsText(QStringLiteral("目标 spectrumId: ") + QString::number(demo)));
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("hasExistingMatch: true")));
    click(QStringLiteral("admin.reviewDemoSeed.applyButton"));
    confirmPhrase();
    // The panel still holds the first result, so the wait looks for the word that only a skipped
    // apply writes. The reason field kept its text, which is why this apply goes straight to the
    // phrase.
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.reviewDemoSeed.resultPanel")).contains(QStringLiteral("skipped")); }, 20000));
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(1, 0));

    // Read before the overwrite, to compare the same spectrum with its later state.
    const auto before = spectra->store().spectrum(demo);
    // Replaces the earlier reason with spaces, which count as no reason at all.
    type(QStringLiteral("admin.reviewDemoSeed.reasonField"), QStringLiteral("  "));
    click(QStringLiteral("admin.reviewDemoSeed.overwriteButton"));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("请先填写 reason")));
    EXPECT_EQ(visible<platform::ui::Dialog>({}), nullptr);
    type(QStringLiteral("admin.reviewDemoSeed.reasonField"), QStringLiteral("恢复示例"));
    click(QStringLiteral("admin.reviewDemoSeed.overwriteButton"));
    confirmPhrase();
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.reviewDemoSeed.overwriteResultPanel")).startsWith(QStringLiteral("success: true")); }, 20000));
    EXPECT_EQ(server.requestsTo(QStringLiteral("adminReviewDemoSeed"), QStringLiteral("overwriteReviewDemoSeedDraftForAccount"))[0].args.dump(),
              (R"({"targetPhone":"13800000066","targetSpectrumId":)" + std::to_string(demo) +
               R"(,"fixtureKey":"linear-relation-demo","reason":"恢复示例","confirmProduction":"CONFIRM_REVIEW_DEMO_SEEDING"})"));
    const auto after = spectra->store().spectrum(demo);
    // The edit id is unchanged and the version has gone up by one, so the spectrum was written
    // again in place and not replaced by a new one.
    EXPECT_EQ(after->editId, before->editId);
    EXPECT_EQ(after->version, before->version + 1);
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(1, 0));
    account_pages_testing::render(*scope, QStringLiteral("admin_review_seed_overwritten"));
}

TEST_F(DemoSeedPagesTest, APublishedForceNewAsksThreeTimesAndAPublishedDemoIsOverwrittenWithItsProduct) {
    auto* page = openReviewPage();
    // The mode is chosen before the query, because a preview holds for the mode it was asked with
    // and a later change would close the gate.
    choose(QStringLiteral("admin.reviewDemoSeed.deployModeField"), static_cast<int>(DemoDeployMode::publishedProductOnly));
    query(kReviewPhone);
    type(QStringLiteral("admin.reviewDemoSeed.reasonField"), QStringLiteral("审核演示"));
    choose(QStringLiteral("admin.reviewDemoSeed.dedupePolicy"),
           static_cast<int>(protocol::models::ReviewDemoSeedDedupePolicy::forceNew));
    std::vector<QString> asked;
    // Two identical rounds with forceNew, so that the second one meets the demo of the first. Each
    // round asks for the forced new copy, then for publishing on behalf of the account, then for
    // the phrase, and the titles are collected to check that order.
    for (int round = 0; round < 2; ++round) {
        click(QStringLiteral("admin.reviewDemoSeed.applyButton"));
        auto* first = dialog();
        asked.push_back(first->titleLabel()->text());
        if (round == 0) renderWithDialogs(QStringLiteral("admin_review_seed_force_new"));
        answer(first, QStringLiteral("admin.reviewDemoSeed.forceNewConfirmButton"));
        auto* second = dialog();
        asked.push_back(second->titleLabel()->text());
        if (round == 0) renderWithDialogs(QStringLiteral("admin_review_seed_publish_on_behalf"));
        answer(second, QStringLiteral("admin.reviewDemoSeed.confirmButton"));
        asked.push_back(dialog()->titleLabel()->text());
        confirmPhrase();
        // Each round must add exactly one apply call: the count is 1 after the first and 2 after
        // the second.
        ASSERT_TRUE(waitUntil([&] { return calls("adminReviewDemoSeed", "applyReviewDemoSeedForAccount") == std::size_t(round + 1); }, 20000));
        settle();
    }
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("确认强制新建？"), QStringLiteral("确认代目标账号发布？"), QStringLiteral("确认写库？"),
                                           QStringLiteral("确认强制新建？"), QStringLiteral("确认代目标账号发布？"), QStringLiteral("确认写库？")}));
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(2, 2));
    // The panel shows the second round, in which one copy was already there, hence the 1 in the
    // warning.
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.resultPanel")).contains(QStringLiteral("repeatApplyWarning: 目标账号已有 1 份")));

    // Two matches: the dropdown picks the target, and its summary shows.
    query(kReviewPhone);
    // Two matches leave the target empty and the overwrite button disabled until one is picked.
    EXPECT_FALSE(page->overwriteTarget().has_value());
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteButton"))->isEnabled());
    auto* target = visible<platform::ui::Select>(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteSpectrumField"));
    ASSERT_TRUE(target);
    ASSERT_EQ(target->options().size(), 2u);
    // The second option is picked, so that a page which simply took the first match would fail the
    // checks on the id below.
    const qlonglong chosen = target->options()[1].value.toLongLong();
    emit target->chosen(chosen);
    EXPECT_EQ(page->overwriteTarget(), chosen);
    EXPECT_TRUE(visible<QAbstractButton>(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteButton"))->isEnabled());
    account_pages_testing::render(*scope, QStringLiteral("admin_review_seed_several_matches"));
    click(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteButton"));
    confirmPhrase();
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteResultPanel")).startsWith(QStringLiteral("success: true")); }, 20000));
    const QString text = panelText(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteResultPanel"));
    EXPECT_TRUE(text.contains(QStringLiteral("spectrumId: ") + QString::number(chosen)));
    EXPECT_TRUE(text.contains(QStringLiteral("learningSpectrumId: (未自授权或未重建)")));
    // Still two demos, both published: overwriting added no spectrum and kept the products.
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(2, 2));
}

// A preview opens the writes for its own account only: a changed phone,
// fixture or mode closes them, and a missing account follows the box.
TEST_F(DemoSeedPagesTest, ChangingWhatWasQueriedClosesTheWritesAndAMissingAccountIsEnsuredOnce) {
    auto* page = openReviewPage();
    query(kReviewPhone);
    ASSERT_TRUE(page->gateOpen());
    // Typing another phone is enough, without a new query: the gate closes and the preview of the
    // former account disappears.
    type(QStringLiteral("admin.reviewDemoSeed.phoneField"), QStringLiteral("13800000088"));
    EXPECT_FALSE(page->gateOpen());
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).isEmpty());
    query(kReviewPhone);
    ASSERT_TRUE(page->gateOpen());
    // The query is repeated before each change, so that each closing is caused by the one field
    // that was changed.
    choose(QStringLiteral("admin.reviewDemoSeed.deployModeField"), static_cast<int>(DemoDeployMode::publishedProductOnly));
    EXPECT_FALSE(page->gateOpen());
    query(kReviewPhone);
    choose(QStringLiteral("admin.reviewDemoSeed.fixtureDropdown"), QStringLiteral("similar-triangles-draft-demo"));
    EXPECT_FALSE(page->gateOpen());

    // The operator's own number and one off the list are refused.
    query(QStringLiteral("13800000088"));
    // This is the phone that signInOperator gives the operator, so the preview finds an admin
    // account and refuses it as a target.
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("rejectsAdminAccount: true")));
    EXPECT_FALSE(page->gateOpen());
    query(QStringLiteral("13900000000"));
    // This phone is not among the reviewPhones of the seeding model, and the block reason keeps
    // the gate closed.
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("blockReason: 目标手机号不在审核账号白名单内")));
    EXPECT_FALSE(page->gateOpen());
    account_pages_testing::render(*scope, QStringLiteral("admin_review_seed_blocked"));

    // Fixture and mode go back to the first combination before the next query; the fixture comes
    // first because the one selected until now supports drafts alone.
    choose(QStringLiteral("admin.reviewDemoSeed.fixtureDropdown"), QStringLiteral("linear-relation-demo"));
    choose(QStringLiteral("admin.reviewDemoSeed.deployModeField"), static_cast<int>(DemoDeployMode::draftOnly));
    query(kMissingPhone);
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("needsAccountCreate: true")));
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("targetAuthUserId: (缺失)")));
    // The account is missing, but the box for creating it is ticked, and that opens the gate.
    EXPECT_TRUE(page->gateOpen());
    // Unticking closes the gate and ticking opens it again without another query, as the answer
    // about the missing account is still valid.
    click(QStringLiteral("admin.reviewDemoSeed.ensureAccount"));
    EXPECT_FALSE(page->gateOpen());
    click(QStringLiteral("admin.reviewDemoSeed.ensureAccount"));
    ASSERT_TRUE(page->gateOpen());
    type(QStringLiteral("admin.reviewDemoSeed.reasonField"), QStringLiteral("新审核号"));
    click(QStringLiteral("admin.reviewDemoSeed.applyButton"));
    confirmPhrase();
    ASSERT_TRUE(waitUntil([&] { return panelText(QStringLiteral("admin.reviewDemoSeed.resultPanel")).startsWith(QStringLiteral("success: true")); }, 20000));
    // Put together in the same way as in createAccount, which makes this the id of the account
    // created by the apply.
    const QString created = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0") + kMissingPhone;
    EXPECT_EQ(demosOf(created), std::make_pair(1, 0));

    // After a restart the account it registered is there again, once.
    startSeeds();
    // The seeding model was rebuilt from its file just before. The preview now finds the account,
    // so nothing has to be created, and the demo seeded before the restart counts as a match.
    query(kMissingPhone);
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("needsAccountCreate: false")));
    EXPECT_TRUE(panelText(QStringLiteral("admin.reviewDemoSeed.previewPanel")).contains(QStringLiteral("hasExistingMatch: true")));
}

TEST_F(DemoSeedPagesTest, OnlyOperatorsReachTheDemoCalls) {
    admins->removeOperator(kOperatorAuth);
    auto& review = client->adminReviewDemoSeed();
    // The call carries the right phrase, a listed phone and a reason, so the missing operator
    // right is what is left to refuse it. It goes through the client directly, past the shell and
    // the page.
    EXPECT_EQ(testing_support::rpcFailureStatus(review.applyReviewDemoSeedForAccount(
                  kReviewPhone, QStringLiteral("linear-relation-demo"), DemoDeployMode::draftOnly, QStringLiteral("x"),
                  kPhrase, true, false, protocol::models::ReviewDemoSeedDedupePolicy::forceNew)),
              403);
    EXPECT_EQ(testing_support::rpcFailureStatus(
                  client->adminAiDebug().seedNamedDemoSpectrum(QStringLiteral("linear-relation-demo"), DemoDeployMode::draftOnly)),
              403);
    // A refused call must not have written anything, neither for the review account nor for the
    // caller.
    EXPECT_EQ(demosOf(kReviewAuth), std::make_pair(0, 0));
    EXPECT_EQ(demosOf(kOperatorAuth), std::make_pair(0, 0));
}

}  // namespace

// The errata dialog on a real errata session against the stand-in's
// publishing: a baseline gone stale and its refresh, a correction that
// replaces the product's content, a rejected correction with its findings
// and locate, and unsaved work that stops before the server.
#include "publishing_fixture.h"

#include "library/publish/publish_errata_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "protocol/models/publishing.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "spectrum_editor/session/route/route_inputs.h"

#include <QTest>

namespace library_testing {
namespace {

namespace models = protocol::models;
using library::publish::PublishErrataDialog;

// The product id and the source spectrum's id differ, so an assertion that got one in place of the
// other fails.
constexpr std::int64_t kProduct = 7001;
constexpr std::int64_t kMother = 1001;

// Builds the stored form of a stem: a JSON array with one insert whose text ends in a newline, so
// "ab" becomes [{"insert":"ab\n"}]. Corrections are written and expected through this one
// function, because the tests compare the encoded strings exactly.
QString deltaText(const QString& text) {
    return QString::fromStdString(platform::json::encode(Json::array({Json{{"insert", text.toStdString() + "\n"}}})));
}

// A test opens a session, may correct a stem in it, then opens the dialog and clicks. What
// happened is read from three places: the session's providers, the server's request log and the
// stored product.
class ErrataDialogTest : public PublishingTest {
protected:
    // The base goes first, because it provides the records, the server model and the scope used
    // here. The product is published at version 3, the default baseline of openSession, so dialog
    // and product agree until a test moves one of them.
    void SetUp() override {
        PublishingTest::SetUp();
        // This is a JSON copy, so giving it another id and version leaves the builder's record as
        // it was.
        Json published = physics.editSpectrum->spectrum()->toJson();
        published["id"] = kMother;
        published["spectrumVersion"] = 3;
        spectra->addProduct(kProduct, account_testing::kUserA,
                            Json{{"__className__", "SpectrumProduct"},
                                 {"id", kProduct},
                                 {"spectrumId", kMother},
                                 {"sourceSpectrumId", kMother},
                                 {"spectrum", published},
                                 {"name", "已发布的物理题谱"},
                                 {"price", 0.0},
                                 {"discribtion", "力学与电磁学"},
                                 {"moderationStatus", "passed"},
                                 {"frozenByOwnerDeletion", false},
                                 {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                                 {"publishedDisplayOrder", 0}});
        scope->resize(1000, 760);
        page = show(new QWidget);
    }
    // The order matters: dialogs go before the session they were opened over, and the session goes
    // before the base takes down the container it was built on.
    void TearDown() override {
        closeEveryModal();
        session.reset();
        // The condition never holds, so this waits its whole 50 ms and gives work left over from
        // the session time to finish.
        waitUntil([] { return false; }, 50);
        PublishingTest::TearDown();
    }

    // The errata route's session, started from `version`.
    void openSession(std::optional<std::int64_t> version = 3) {
        // An empty version starts the session without a baseline, which is the not-ready case.
        session = std::make_unique<editor::EditorSessionScope>(
            *container, app::router::MindmapEditArguments{.mode = app::MindmapEditorMode::errata,
                                                          .spectrumProductId = kProduct,
                                                          .spectrumVersion = version});
        // A failed assertion here leaves only this helper, not the test. That is why each caller
        // checks HasFatalFailure before it goes on.
        ASSERT_TRUE(waitUntil([&] { return container->read(editor::editMindmapProvider).hasValue(); }, 40000));
    }
    // Returned by value, so a held state does not follow later edits; call it again after a
    // change. It dereferences the provider's value and so needs a session that has loaded.
    [[nodiscard]] editor::EditMindmapState state() const {
        return *container->read(editor::editMindmapProvider).valueOrNull();
    }
    editor::EditMindmapNotifier& notifier() { return *container->read(editor::editMindmapProvider.notifier()); }
    // The first node holding a problem with its content, as in the session.
    [[nodiscard]] editor::NodePtr nodeWithProblem() const {
        for (const auto& node : state().snapshot().nodes())
            if (!node->problems().empty() && node->problems().front()->content()) return node;
        // Null when no node qualifies. Only the first problem of a node is looked at, since that
        // is the one correctStem rewrites.
        return nullptr;
    }
    // Writes the first problem's stem as an errata commit does: into the
    // mind map, with no unsaved mark left.
    void correctStem(const editor::NodePtr& node, const QString& stem, bool committed = true) {
        // The list is copied and the node is rebuilt with copyWith, so the node passed in keeps
        // its old stem and can still serve for its ids.
        auto problems = node->problems();
        const auto& first = problems.front();
        problems.front() = first->copyWith({.content = first->content()->copyWith({.content = deltaText(stem)})});
        notifier().upsertNode(node->copyWith({.problems = problems}), std::nullopt);
        // The upsert leaves the session marked as unsaved, and the dialog refuses to publish in
        // that state. Passing false for committed keeps the mark.
        if (committed) notifier().clearUnsavedFlag();
    }

    // Returns null if the dialog does not appear, so callers assert on it. Otherwise it returns
    // once the opening check is over, because the facts and the button states depend on that
    // check's result.
    PublishErrataDialog* openDialog() {
        // Detached because the test has to go on and click while the dialog is still open;
        // awaiting the call here would leave nobody to close it.
        platform::async::startDetached(library::publish::showPublishErrataDialog(page, *container, kProduct));
        auto* dialog = waitForModal<PublishErrataDialog>("publish-errata-dialog");
        if (dialog) waitUntil([&] { return !dialog->isChecking(); }, 40000);
        return dialog;
    }
    // Visibility is asked relative to the dialog, so labels in hidden rows are left out. The
    // result is a snapshot and must be taken again after the dialog changes.
    [[nodiscard]] QStringList factsOf(QWidget* dialog) const {
        QStringList texts;
        for (auto* label : dialog->findChildren<platform::ui::Label*>())
            if (label->isVisibleTo(dialog)) texts << label->text();
        return texts;
    }
    // Counts what reached the server, so a click that was stopped in the dialog shows as zero.
    [[nodiscard]] std::size_t errataCalls() const {
        return server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("publishErrata")).size();
    }
    // A copy of the stored record; editing it changes nothing until it is put back. The product
    // must exist, since the result is dereferenced.
    [[nodiscard]] Json storedProduct() const { return *spectra->store().product(kProduct); }
    // Another device's errata: the product moves on by one version.
    void bumpPublishedVersion() {
        auto product = storedProduct();
        // From the version of SetUp this goes 3 to 4, while the open session keeps its baseline of
        // 3.
        product["spectrum"]["spectrumVersion"] = product["spectrum"]["spectrumVersion"].get<std::int64_t>() + 1;
        spectra->store().transaction([&] { spectra->store().putProduct(kProduct, account_testing::kUserA, product); });
    }
    void renderBoth(const QString& name) {
        // Real time for running transitions to get on before the picture is taken.
        QTest::qWait(300);
        account_pages_testing::render(*scope, name);
    }

    // The widget handed to the dialog call as its context.
    QWidget* page = nullptr;
    // Owned here so that TearDown can end the session at a chosen moment, ahead of the base.
    std::unique_ptr<editor::EditorSessionScope> session;
};

TEST_F(ErrataDialogTest, AStaleBaselineBlocksUntilTheSessionIsRefreshed) {
    openSession(3);
    if (HasFatalFailure()) return;
    // After the session has loaded and before the dialog opens, so the dialog's check finds
    // baseline 3 against published version 4.
    bumpPublishedVersion();
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // Taken before the refresh. The later check calls factsOf again, because this list would still
    // hold the warning.
    const auto facts = factsOf(dialog);
    EXPECT_TRUE(facts.contains(QStringLiteral("基线版本")));
    EXPECT_TRUE(facts.contains(QStringLiteral("3")));
    EXPECT_TRUE(facts.contains(QStringLiteral("4")));
    EXPECT_TRUE(facts.contains(QStringLiteral("题谱内容已更新，请刷新后重试")));
    EXPECT_TRUE(dialog->refreshButton()->isVisible());
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    renderBoth(QStringLiteral("errata_dialog_stale"));

    QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
    // The toast marks the end of the refresh; the versions read below are only meaningful after
    // it.
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已刷新为最新已发布版本")); }, 40000));
    // The route's version and the loaded spectrum's version are checked apart. A refresh that
    // moved just one of them would pair a baseline with content it does not belong to.
    EXPECT_EQ(container->read(editor::routePublishedSpectrumVersionProvider), 4);
    EXPECT_EQ(state().spectrum()->spectrumVersion(), 4);
    EXPECT_FALSE(factsOf(dialog).contains(QStringLiteral("题谱内容已更新，请刷新后重试")));
    EXPECT_FALSE(dialog->refreshButton()->isVisible());
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    renderBoth(QStringLiteral("errata_dialog_ready"));
}

// The product exists at version 3 as usual, so what blocks the dialog here is the missing baseline
// and not a mismatch.
TEST_F(ErrataDialogTest, WithoutABaselineTheDialogIsNotReady) {
    openSession(std::nullopt);
    if (HasFatalFailure()) return;
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(factsOf(dialog).contains(QStringLiteral("勘误基线版本未就绪，请刷新后重试")));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    renderBoth(QStringLiteral("errata_dialog_not_ready"));
}

TEST_F(ErrataDialogTest, ACorrectionReplacesTheProductsContentAndMovesTheBaseline) {
    openSession(3);
    if (HasFatalFailure()) return;
    const auto node = nodeWithProblem();
    ASSERT_TRUE(node);
    // Kept from before the publish, as the key that finds the same problem again in the stored
    // JSON.
    const auto contentId = node->problems().front()->contentId()->toString();
    correctStem(node, QStringLiteral("勘误后的题干"));
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->confirmButton()->isEnabled());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("勘误发布成功")); }, 40000));
    EXPECT_EQ(errataCalls(), 1u);
    // Nothing closes the dialog in this test, so an empty modal stack means it closed itself after
    // the success.
    EXPECT_TRUE(waitUntil([&] { return !host->topModal(); }, 40000));

    // The product holds the correction at the next version, in moderation.
    const auto product = storedProduct();
    EXPECT_EQ(product["spectrum"]["spectrumVersion"], 4);
    EXPECT_EQ(product["moderationStatus"], "pending");
    // Stays empty if no stored problem has the content id, and then the comparison below fails.
    // The lookup falls back to an empty string, so a problem without that key is passed over
    // instead of throwing.
    QString stored;
    for (const auto& each : product["spectrum"]["nodes"])
        for (const auto& problem : each["problems"])
            if (problem.value("contentId", std::string()) == contentId.toStdString())
                stored = QString::fromStdString(problem["content"]["content"].get<std::string>());
    EXPECT_EQ(stored, deltaText(QStringLiteral("勘误后的题干")));
    // The session is the new published tree, and its baseline follows.
    EXPECT_EQ(container->read(editor::routePublishedSpectrumVersionProvider), 4);
    EXPECT_EQ(state().spectrum()->spectrumVersion(), 4);
    // Looked up by the id from before the publish: node ids have to survive the replacement of the
    // tree.
    EXPECT_EQ(state().findNode(node->id())->problems().front()->content()->content(), deltaText(QStringLiteral("勘误后的题干")));
}

TEST_F(ErrataDialogTest, ARejectedCorrectionShowsItsFindingsAndLocateOnlySetsTheTarget) {
    openSession(3);
    if (HasFatalFailure()) return;
    const auto node = nodeWithProblem();
    ASSERT_TRUE(node);
    // The new stem contains the word 违规, and the row checked below reports that word as its hit
    // with the whole stem as the excerpt.
    correctStem(node, QStringLiteral("改成了违规的说法"));
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The rejection is a modal of its own, found by its object name; factsOf and the row search
    // work on it, not on the errata dialog.
    auto* rejected = waitForModal("publish-moderation-rejected");
    ASSERT_TRUE(rejected);
    EXPECT_TRUE(factsOf(rejected).contains(QStringLiteral("勘误未通过审核")));
    const auto rows = rejected->findChildren<QWidget*>(QStringLiteral("publish-violation-row"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChildren<platform::ui::Label*>().front()->text(),
              QStringLiteral("• 题干（命中词：违规） 片段：改成了违规的说法"));
    renderBoth(QStringLiteral("errata_rejected"));
    EXPECT_EQ(storedProduct()["spectrum"]["spectrumVersion"], 3) << "a rejected errata changes nothing";

    // Found by its caption inside the row; it stays null, and the assertion below stops the test,
    // if the row offers no such button.
    platform::ui::Button* locate = nullptr;
    for (auto* button : rows[0]->findChildren<platform::ui::Button*>())
        if (button->text() == QStringLiteral("定位")) locate = button;
    ASSERT_TRUE(locate);
    QTest::mouseClick(locate, Qt::LeftButton);
    // Locating only writes this provider. The target names spectrum, node and field, and the
    // spectrum is the source one, not the product.
    const auto target = container->read(editor::issueLocateTargetProvider);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->spectrumId, kMother);
    EXPECT_EQ(target->nodeId, node->id());
    EXPECT_EQ(target->fieldPath, QStringLiteral("problem.content"));
    // No modal at all may remain, so locating has to close the errata dialog along with the
    // rejection.
    EXPECT_TRUE(waitUntil([&] { return !host->topModal(); }, 40000));
}

TEST_F(ErrataDialogTest, UnsavedWorkStopsBeforeTheServer) {
    openSession(3);
    if (HasFatalFailure()) return;
    // With false as the last argument the unsaved mark stays, which the next line confirms before
    // the dialog is tried.
    correctStem(nodeWithProblem(), QStringLiteral("尚未确认的修改"), false);
    ASSERT_TRUE(state().hasUnsavedChanges());
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("题谱有未保存修改，请先确认后再发布勘误")); },
                          40000));
    EXPECT_EQ(errataCalls(), 0u);
    EXPECT_EQ(topContent(), dialog) << "the dialog stays for the author to fix and retry";
    // Waited for rather than read once, because the toast may be seen before the dialog has ended
    // its attempt and enabled the button again.
    EXPECT_TRUE(waitUntil([&] { return dialog->confirmButton()->isEnabled(); }, 40000));
}

}  // namespace
}  // namespace library_testing

// The published tab against the stand-in: the grid with its badges and
// order, the menu's entries per moderation state, withdraw and rework, the
// JSON backup (with a write that fails and keeps the old file whole) and
// the published order's save.
#include "publishing_fixture.h"

#include "account/user_state.h"
#include "app/dialogs/save_file_chooser.h"
#include "app/server/server_client.h"
#include "app/shared_views/small_shared_views.h"
#include "content/toolbar/moderation_status_badge.h"
#include "library/products/author_published_spectrum_menu.h"
#include "library/pages/draft_card_handlers.h"
#include "library/products/published_items.h"
#include "library/products/published_spectra_tab.h"
#include "library/products/published_spectrum_actions.h"
#include "library/state/library_calls.h"
#include "spectrum_editor/views/library/list_state_views.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_tile.h"
#include "protocol/models/learning.h"
#include "protocol/models/publishing.h"
#include "support/server/demo_fixtures.h"
#include "support/server/record_responses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace library_testing {
namespace {

namespace models = protocol::models;
using account_pages_testing::render;
using namespace library::products;

// Answers each save dialog with the scripted path; remembers what it was asked.
class ScriptedChooser final : public app::dialogs::SaveFileChooser {
public:
    // The path given to each request until a test changes it; empty means that no path is chosen.
    std::optional<QString> answer;
    // Grows by one for each dialog, so a test can count the dialogs and read the suggested names.
    std::vector<app::dialogs::SaveFileRequest> asked;
    // Nothing is awaited inside, so the answer is ready as soon as the task runs and no real
    // dialog opens.
    QCoro::Task<std::optional<QString>> choose(app::dialogs::SaveFileRequest request, QWidget*) override {
        asked.push_back(request);
        const std::optional<QString> chosen = answer;  // the script keeps its answer
        co_return chosen;
    }
};

class PublishedTabTest : public PublishingTest {
protected:
    // Open modals go first, while the container and the host they were opened with are still in
    // place.
    void TearDown() override {
        closeEveryModal();
        // The chooser is set through a free function and not on the fixture, so a scripted one
        // left behind would also answer the tests that follow.
        app::dialogs::setSaveFileChooser(nullptr);
        PublishingTest::TearDown();
    }
    // Returns the product's id, not the draft's. The product is left pending; the tests approve,
    // reject or mark it themselves.
    std::int64_t publishDraft(std::int64_t id, const char* name) {
        addDraft(id, name, 0);
        return *awaitValue(client->spectrumProduct().publishProduct(id))->spectrumProduct()->id();
    }
    std::vector<ItemPtr> publishedNow() {
        return publishedItemsOf(*awaitValue(library::calls::findAuthorSpectrumIndex(*client)));
    }
    // Each call makes a new query, so an item fetched before a change is not updated by it.
    // Returns nullptr for a product the index does not list.
    ItemPtr itemOf(std::int64_t productId) {
        for (const auto& item : publishedNow())
            if (item->productId() == productId) return item;
        return nullptr;
    }
    // Marks a disabled entry with "(off)", so comparing one list checks presence, order and
    // enabled state together: a disabled "删除题谱" becomes "删除题谱(off)".
    static QStringList titlesOf(const std::vector<PublishedMenuEntry>& entries) {
        QStringList titles;
        for (const auto& entry : entries) titles << entry.title + (entry.enabled ? QString() : QStringLiteral("(off)"));
        return titles;
    }
};

// Starts with an empty list and goes on to three products, one passed, one rejected and one
// pending, on the same tab.
TEST_F(PublishedTabTest, TheGridShowsBadgesAndOffersTheOrderForTwoOrMore) {
    auto* tab = show(new PublishedSpectraTab(*container));
    ASSERT_TRUE(waitUntil([&] { return tab->findChild<spectrum_editor::views::library::PublishedSpectrumsEmptyState*>(); }));
    // With nothing published there is no order to manage, so the button is hidden; it appears
    // below once three tiles are there.
    EXPECT_FALSE(tab->manageOrderButton()->isVisible());
    render(*scope, QStringLiteral("published_tab_empty"));

    const auto first = publishDraft(4001, "力学专题");
    const auto second = publishDraft(4002, "电学专题");
    nowMs += 6000;
    (void)awaitValue(client->moderationQuery().getProductModerationStatus(first));  // settles both as passed
    // Comes after the settling, which would otherwise leave this product as passed.
    publishing->reject(second);
    publishDraft(4003, "热学专题");  // still pending
    // The tab already holds the empty index from before, and products added on the server reach it
    // only through a new load.
    container->invalidate(library::state::authorSpectrumIndexProvider);
    ASSERT_TRUE(waitUntil([&] { return tab->grid()->tiles().size() == 3; }));
    EXPECT_TRUE(tab->manageOrderButton()->isVisible());
    // Collects one text for each tile in grid order, so the comparison checks the order and the
    // badges at once.
    QStringList faces;
    for (auto* tile : tab->grid()->tiles()) {
        const auto* badge = tile->findChild<content::toolbar::ModerationStatusBadge*>();
        // A tile without a badge and a badge without a face both give "-". That is what the passed
        // product is expected to show.
        faces << (badge && badge->face() ? badge->face()->text : QStringLiteral("-"));
    }
    EXPECT_EQ(faces, (QStringList{QStringLiteral("-"), QStringLiteral("未通过"), QStringLiteral("审核中")}));
    QTest::qWait(300);
    render(*scope, QStringLiteral("published_tab_grid"));
}

// Compares the whole menu for each state, then turns the user into an author to see the access
// entry open up, and finally renders two of the menus.
TEST_F(PublishedTabTest, TheMenuMatchesEachModerationState) {
    const auto passed = publishDraft(4010, "已通过");
    const auto rejected = publishDraft(4011, "被驳回");
    const auto pending = publishDraft(4012, "审核中的");
    const auto suspicious = publishDraft(4013, "疑似的");
    // Three products are moved out of pending; 4012 gets no call and stays there.
    publishing->approve(passed);
    publishing->reject(rejected);
    publishing->markSuspicious(suspicious);
    // The lists differ only in the entries between the tree preview and the access entry. Passed
    // and suspicious both offer errata and basic information, and suspicious adds its own notice;
    // rejected offers the rework; pending shows only its state.
    struct Case {
        std::int64_t productId;
        QStringList titles;
    };
    const QString copy = QStringLiteral("制作分身");
    const QString tree = QStringLiteral("树图预览");
    const QString remove = QStringLiteral("删除题谱(off)");
    const QString exportJson = QStringLiteral("导出题谱 (JSON 数据备份)");
    // The signed-in user has no author record yet: no reader access to manage.
    const QString access = QStringLiteral("管理读者访问(off)");
    const QString grant = QStringLiteral("免费授予作者本人");
    // A demo key of white space only is no demo.
    auto blankDemo = *spectra->store().spectrum(4010);
    // 4010 is the passed product's spectrum. If a blank key counted as a demo, its menu would gain
    // "恢复标准示例" and no longer match the first case.
    blankDemo.doc["demoSeedFixtureKey"] = "  ";
    spectra->store().transaction([&] { spectra->store().putSpectrum(blankDemo); });
    const Case cases[] = {
        {passed, {tree, QStringLiteral("勘误"), QStringLiteral("修改基本信息"), access, grant, exportJson, copy, remove}},
        {rejected,
         {tree, QStringLiteral("审核未通过"), QStringLiteral("修改并重新发布"), access, grant, exportJson, copy, remove}},
        {pending, {tree, QStringLiteral("审核中"), access, grant, exportJson, copy, remove}},
        {suspicious,
         {tree, QStringLiteral("勘误"), QStringLiteral("修改基本信息"), QStringLiteral("疑似通过"), access, grant, exportJson,
          copy, remove}},
    };
    for (const auto& c : cases) {
        const auto item = itemOf(c.productId);
        ASSERT_TRUE(item) << c.productId;
        EXPECT_EQ(titlesOf(publishedMenuEntries(*container, item)), c.titles) << c.productId;
    }
    // An author may open the seat page of a product.
    auto* user = model.userOfToken(QStringLiteral("tok-lib"));
    // Both ids are set on the model's own user, so the server's next answer about this user
    // carries an author.
    user->userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
    user->authorId = QStringLiteral("55555555-5555-4555-8555-555555555555");
    // The user state loaded earlier has no author in it, and the menu entries would go on using
    // that without a new load.
    container->invalidate(account::userStateProvider);
    // Waits for all three: the load has ended, it gave a value, and that value is not itself
    // empty.
    ASSERT_TRUE(waitUntil([&] {
        const auto state = container->read(account::userStateProvider);
        return !state.isLoading() && state.valueOrNull() && *state.valueOrNull();
    }));
    const auto entries = publishedMenuEntries(*container, itemOf(passed));
    // Looks for the bare title, since the entry is now expected to be enabled; titlesOf() and its
    // "(off)" mark are not used here.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& e) { return e.title == QStringLiteral("管理读者访问"); });
    ASSERT_NE(entry, entries.end());
    EXPECT_TRUE(entry->enabled && entry->action);
    EXPECT_EQ(entry->group, QStringLiteral("学习与访问"));
    // Rendered as the sheet shows it.
    auto* page = show(new QWidget);
    // Started without waiting for its end, because the test has to go on while the menu is open.
    platform::async::startDetached(openAuthorPublishedSpectrumMenu(page, *container, itemOf(rejected)));
    ASSERT_TRUE(waitUntil([&] { return host->topModal() && host->topModal()->content()->findChild<QWidget*>(
                                                                 QStringLiteral("AuthorPublishedSpectrumMenu")); }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("published_menu_rejected"));
    // The first menu must be gone before the second opens, or the wait below, which looks for the
    // same object name, could be met by the old one.
    closeEveryModal();
    platform::async::startDetached(openAuthorPublishedSpectrumMenu(page, *container, itemOf(passed)));
    ASSERT_TRUE(waitUntil([&] { return host->topModal() && host->topModal()->content()->findChild<QWidget*>(
                                                                 QStringLiteral("AuthorPublishedSpectrumMenu")); }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("published_menu_passed"));
}

// An index that does not answer shows the shared error view, not the grid.
TEST_F(PublishedTabTest, AFailedIndexShowsTheErrorView) {
    // Set before the tab is made, so its very first load is the one that fails.
    server.on(QStringLiteral("spectrum"), QStringLiteral("findAuthorSpectrumIndex"),
              testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "服务暂不可用"}}));
    auto* tab = show(new PublishedSpectraTab(*container));
    ASSERT_TRUE(waitUntil([&] { return tab->findChild<app::shared_views::AsyncErrorView*>() != nullptr; }));
    // A failed load leaves no list to put in order, so the button stays hidden as it does for an
    // empty one.
    EXPECT_FALSE(tab->manageOrderButton()->isVisible());
    QTest::qWait(300);
    render(*scope, QStringLiteral("published_tab_error"));
}

// Runs the whole way from the dialog to the store: the product is gone, the draft carries the
// violation markers, and the analytics are refreshed.
TEST_F(PublishedTabTest, WithdrawingARejectedProductGivesTheDraftBack) {
    // The analytics' products, registered by commerce, lose the product too.
    CountedDataProductsRefresh analyticsRefreshes;
    const auto productId = publishDraft(4020, "要返工的");
    publishing->reject(productId);
    auto* page = show(new QWidget);
    // The task waits for an answer in the dialog, so it is detached and the test presses the
    // button itself.
    platform::async::startDetached(showUnpublishRejectedDialog(page, *container, productId));
    ASSERT_TRUE(waitUntil([&] {
        return host->topModal() && host->topModal()->content()->objectName() == QStringLiteral("unpublish-rejected-dialog");
    }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("unpublish_rejected_dialog"));
    auto* confirm = host->topModal()->content()->findChild<platform::ui::Button*>(QStringLiteral("unpublish_confirm_button"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Waits on the store and not on the dialog, so the checks after it see the finished
    // withdrawal.
    ASSERT_TRUE(waitUntil([&] { return !spectra->store().product(productId); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("unpublishRejectedProduct")).size(), 1u);
    // The draft comes back with the marks of what was objected to, so the author can see what to
    // rework.
    EXPECT_FALSE(models::EditSpectrum::fromJson(spectra->store().spectrum(4020)->doc)->violationMarkers().empty());
    // Polled, since the refresh may come later than the change in the store.
    EXPECT_TRUE(waitUntil([&] { return analyticsRefreshes.count == 1; }));
}

// Walks through three runs of the same action: cancelled, confirmed on a demo, and confirmed on a
// spectrum that is no demo. The counts of requests tell them apart.
TEST_F(PublishedTabTest, ADemoIsRestoredAfterTheConfirmationAndAnyOtherIsRefused) {
    const auto standard = *testing_support::standardDemoDraft(QStringLiteral("quadratic-discriminant-demo"), 4050,
                                                              account_testing::kUserA);
    // Stored as user A's draft and published from there, so the product starts out equal to the
    // standard content that the end result is compared with.
    spectra->addSpectrum(account_testing::kUserA, standard);
    const auto demo = *awaitValue(client->spectrumProduct().publishProduct(4050))->spectrumProduct()->id();
    publishing->approve(demo);
    // The published content drifted from the standard one.
    auto drifted = *spectra->store().product(demo);
    // Name and nodes are both changed, so a restore that put back only one of them would fail
    // below. The draft is left as it was.
    drifted["name"] = "改过的示例";
    drifted["spectrum"]["nodes"] = Json::array();
    spectra->store().transaction([&] { spectra->store().putProduct(demo, account_testing::kUserA, drifted); });
    const auto item = itemOf(demo);
    ASSERT_TRUE(item);
    const auto titles = titlesOf(publishedMenuEntries(*container, item));
    // The restore entry must come right after "修改基本信息". If both were missing, indexOf would give
    // -1 on each side and -1 against 0 would still fail.
    EXPECT_EQ(titles.indexOf(QStringLiteral("恢复标准示例")), titles.indexOf(QStringLiteral("修改基本信息")) + 1);
    // Counts the requests made so far over the whole test, so the expected numbers add up from run
    // to run.
    const auto restores = [&] {
        return server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("restoreStandardDemoPublished")).size();
    };
    auto* page = show(new QWidget);
    // Finds the dialog whether it is the modal's content itself or a child of it, and returns
    // nullptr when it does not appear in time.
    const auto confirmDialog = [&] {
        QWidget* found = nullptr;
        waitUntil([&] {
            found = topContent() ? topContent()->findChild<QWidget*>(QStringLiteral("confirm-restore-standard-demo")) : nullptr;
            if (!found && topContent() && topContent()->objectName() == QStringLiteral("confirm-restore-standard-demo"))
                found = topContent();
            return found != nullptr;
        });
        return found;
    };

    // "取消" asks nothing.
    platform::async::startDetached(PublishedMotherSpectrumActions::restoreStandardDemo(page, *container, 4050));
    auto* dialog = confirmDialog();
    ASSERT_TRUE(dialog);
    QTest::qWait(300);
    render(*scope, QStringLiteral("restore_standard_demo_confirm"));
    // Closes with false, the answer of a user who does not confirm.
    platform::ui::closeModalOf(dialog, false);
    ASSERT_TRUE(waitUntil([&] { return !host->topModal(); }));
    EXPECT_EQ(restores(), 0u);

    platform::async::startDetached(PublishedMotherSpectrumActions::restoreStandardDemo(page, *container, 4050));
    // Looked up again, because the pointer from the first run belongs to a dialog that has been
    // closed.
    dialog = confirmDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<platform::ui::Button*>(QStringLiteral("confirm-restore-standard-demo-button")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已恢复标准示例")); }));
    const auto restored = *spectra->store().product(demo);
    EXPECT_EQ(restored["name"], "初中数学·一元二次方程根的判别式");
    EXPECT_EQ(restored["spectrum"]["nodes"], standard["spectrum"]["nodes"]);
    // The version goes one on from the drifted product's and not back to the standard's, so the
    // restore counts as a newer state of the same spectrum.
    EXPECT_EQ(restored["spectrum"]["spectrumVersion"], drifted["spectrum"]["spectrumVersion"].get<std::int64_t>() + 1);
    // The product keeps its id; the restore changes it in place and does not publish a new one.
    EXPECT_EQ(itemOf(demo)->productId(), demo);

    // A spectrum that is no demo: the server's refusal is shown.
    const auto plain = publishDraft(4051, "普通题谱");
    (void)plain;
    // The dialog opens for this one as well. The refusal comes from the server after the
    // confirmation and reaches the user as a toast.
    platform::async::startDetached(PublishedMotherSpectrumActions::restoreStandardDemo(page, *container, 4051));
    dialog = confirmDialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<platform::ui::Button*>(QStringLiteral("confirm-restore-standard-demo-button")),
                      Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("该题谱不是标准示例，无法恢复")); }));
    // One request from the restored demo and one from the refused spectrum; the cancelled run
    // added none.
    EXPECT_EQ(restores(), 2u);
}

// The draft card's restore: the draft keeps its place (edit id, order,
// cover) and takes the standard content one version on; the list reloads.
TEST_F(PublishedTabTest, ADemoDraftIsRestoredInPlaceAndAPlainDraftIsRefused) {
    auto drifted = *testing_support::standardDemoDraft(QStringLiteral("linear-relation-demo"), 4055,
                                                       account_testing::kUserA);
    // Copied before the changes below, so it keeps the standard content for the comparisons.
    const auto standard = drifted;
    // The draft's own id is made different from its spectrum id 4055, by which the store and the
    // call find it. A restore that mixed up the two would show.
    drifted["id"] = 9055;
    drifted["displayOrder"] = 7;
    drifted["spectrum"]["spectrumName"] = "改过的草稿";
    drifted["spectrum"]["themeImage"] = "cover-4055.png";
    // Set to 5, so the restored draft is expected at 6.
    drifted["spectrum"]["spectrumVersion"] = 5;
    drifted["spectrum"]["nodes"] = Json::array();
    drifted["spectrum"]["rootNodeOrder"] = Json::array();
    spectra->addSpectrum(account_testing::kUserA, drifted);
    addDraft(4056, "普通草稿", 0);
    (void)awaitValue(container->read(library::state::spectrumListProvider.future()));
    auto* page = show(new QWidget);
    // Confirms the dialog and waits for the given toast. A dialog that never appears gives false,
    // so the assertion outside reports it.
    const auto confirmAndWaitFor = [&](const QString& toast) {
        auto* dialog = waitForModal("confirm-restore-standard-demo");
        if (!dialog) return false;
        QTest::mouseClick(dialog->findChild<platform::ui::Button*>(QStringLiteral("confirm-restore-standard-demo-button")),
                          Qt::LeftButton);
        return waitUntil([&] { return toastTitles().contains(toast); });
    };

    platform::async::startDetached(
        library::pages::draft_card_handlers::restoreStandardDemo({*container, page, 4055, nullptr}));
    ASSERT_TRUE(confirmAndWaitFor(QStringLiteral("已恢复标准示例")));
    const auto stored = spectra->store().spectrum(4055)->doc;
    // These three belong to the author's draft and not to the standard content, so they keep the
    // values set above.
    EXPECT_EQ(stored["id"], 9055);
    EXPECT_EQ(stored["displayOrder"], 7);
    EXPECT_EQ(stored["spectrum"]["themeImage"], "cover-4055.png");
    EXPECT_EQ(stored["spectrum"]["spectrumVersion"], 6);
    // The header is kept beside the document, so a restore that raised only the document's version
    // would leave the index listing 5.
    EXPECT_EQ(spectra->store().header(4055)->version, 6);  // what the index lists
    EXPECT_EQ(stored["spectrum"]["spectrumName"], standard["spectrum"]["spectrumName"]);
    EXPECT_EQ(stored["spectrum"]["nodes"], standard["spectrum"]["nodes"]);
    const auto sent = server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("restoreStandardDemoDraft"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args["spectrumId"], 4055);
    // The list loads again and shows the standard title.
    ASSERT_TRUE(waitUntil([&] {
        // The list was loaded once before the restore, when the draft was still called "改过的草稿", so
        // the standard title can only come from a new load.
        const auto list = container->read(library::state::spectrumListProvider);
        if (!list.hasValue()) return false;
        for (const auto& entry : list.value().spectra)
            if (entry->spectrum() && entry->spectrum()->id() == 4055)
                return entry->spectrum()->spectrumName() ==
                       QString::fromStdString(standard["spectrum"]["spectrumName"].get<std::string>());
        return false;
    }));

    platform::async::startDetached(
        library::pages::draft_card_handlers::restoreStandardDemo({*container, page, 4056, nullptr}));
    EXPECT_TRUE(confirmAndWaitFor(QStringLiteral("该题谱不是标准示例，无法恢复")));
    // The refused draft keeps its name, so the failed call left this part of it unchanged.
    EXPECT_EQ(spectra->store().spectrum(4056)->doc["spectrum"]["spectrumName"], "普通草稿");
}

// A copy of a published spectrum is a new draft "<name>（副本）" of the
// same content; the product stays as it was.
TEST_F(PublishedTabTest, ACopyOfAPublishedSpectrumIsANewDraft) {
    const auto productId = publishDraft(4070, "要复制的");
    auto* page = show(new QWidget);
    // The action takes the item from the published list and, as checked below, sends the
    // spectrum's id and not the product's.
    platform::async::startDetached(PublishedMotherSpectrumActions::copy(page, *container, itemOf(productId)));
    // A copy of the whole spectrum: a generous limit for a loaded machine.
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("制作成功")); }, 40000));
    const auto sent = server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("copySpectrum"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args["spectrumId"], 4070);
    // The suffix uses full-width brackets, and the search by name below relies on the same
    // spelling.
    EXPECT_EQ(sent[0].args["newName"], "要复制的（副本）");
    bool found = false;
    // The copy's id is given by the server and not known here, so the copy is found by its name.
    for (const auto& header : spectra->store().headers())
        if (header.name == QStringLiteral("要复制的（副本）")) {
            found = true;
            // The same number of nodes as in the source shows that the content came along and not
            // just the name.
            EXPECT_EQ(header.nodeCount, spectra->store().header(4070)->nodeCount);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(spectra->store().product(productId));
}

// The endpoint is scripted to accept the first grant and refuse the second, so success and failure
// are both seen with one product.
TEST_F(PublishedTabTest, GrantingToOneselfToastsAndAFailureIsReported) {
    const auto productId = publishDraft(4060, "自己学");
    int grants = 0;
    // The handler holds a reference to the local counter, so it is meant for calls made while this
    // test runs.
    server.endpoints().spectrumProduct.addOwnSpectrumToSelf = [&](const testing_support::RecordedRequest&,
                                                                  std::int64_t spectrumId) {
        // The first call raises the counter to 1 and gets the record below; the second raises it
        // to 2 and gets the error.
        if (++grants > 1)
            return testing_support::errorReply(
                400, *models::ServerException::create(
                         {.message = QStringLiteral("已在学习该题谱"), .errorType = models::ErrorType::InvalidOperationError}));
        return testing_support::recordReply(*models::LearningSpectrum::create(
            {.id = 901, .authUserId = protocol::Uuid::parse(account_testing::kUserA), .spectrumId = spectrumId,
             .userMemoryFactor = 1.0}));
    };
    auto* page = show(new QWidget);
    const auto item = itemOf(productId);
    platform::async::startDetached(PublishedMotherSpectrumActions::grantToSelf(page, *container, item));
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("已免费授予作者本人")); }));
    // Counted before the second grant starts, so exactly one request is expected here.
    const auto sent = server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("addOwnSpectrumToSelf"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args["spectrumId"], 4060);
    platform::async::startDetached(PublishedMotherSpectrumActions::grantToSelf(page, *container, item));
    // The message may stand in a toast's title or in its description, so both are searched.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& text : toastTitles() + toastDescriptions())
            if (text.contains(QStringLiteral("已在学习该题谱"))) return true;
        return false;
    })) << toastTitles().join(u'|').toStdString();
}

// Needs no fixture, since the function works on the text alone.
TEST(SanitizeExportFileName, KeepsLettersAndFallsBackToTheDefault) {
    // Characters that file names do not allow are dropped and not replaced, so the parts close up.
    EXPECT_EQ(sanitizeExportFileName(QStringLiteral("力学/电学:热学")), QStringLiteral("力学电学热学"));
    // Only forbidden characters, a control character and spaces: nothing is left after cleaning,
    // so the default name is used.
    EXPECT_EQ(sanitizeExportFileName(QStringLiteral("  <>|*?\"\\ \u0007 ")), QStringLiteral("题谱"));
    // Spaces at the ends go; the one between the words stays.
    EXPECT_EQ(sanitizeExportFileName(QStringLiteral(" 高中 物理 ")), QStringLiteral("高中 物理"));
}

// First exports to a fresh path and reads the file back, then aims at a target that cannot be
// replaced. Both rounds use the same chooser with a changed answer.
TEST_F(PublishedTabTest, TheBackupIsSavedOnceAndAFailedWriteKeepsTheOldFile) {
    addDraft(4030, "导出题谱", 0);
    QTemporaryDir folder;
    // Shared with the program, so the test can still change the answer and read the requests after
    // handing it over.
    auto chooser = std::make_shared<ScriptedChooser>();
    app::dialogs::setSaveFileChooser(chooser);
    chooser->answer = folder.filePath(QStringLiteral("backup.json"));
    auto* page = show(new QWidget);
    // Two presses while the first runs: one request, one dialog.
    platform::async::startDetached(AuthorSpectrumExport::exportJson(page, *container, 4030, QStringLiteral("导/出")));
    platform::async::startDetached(AuthorSpectrumExport::exportJson(page, *container, 4030, QStringLiteral("导/出")));
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("题谱已成功导出至本地，教案资产永远属于您")); }));
    // The second press sends no request of its own; the export that is already running for 4030
    // covers it.
    EXPECT_EQ(server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("exportMySpectrumJson")).size(), 1u);
    ASSERT_EQ(chooser->asked.size(), 1u);
    // The slash in "导/出" is cleaned away before the ending is added, which gives "导出_题谱备份.json".
    EXPECT_EQ(chooser->asked[0].suggestedName, QStringLiteral("导出_题谱备份.json"));
    QFile written(*chooser->answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const auto saved = platform::json::parse(written.readAll());
    EXPECT_EQ(saved["id"], 4030);
    // The id is released when the export ends. While it is held, a further export of the same
    // spectrum would be taken for a repeated press.
    EXPECT_TRUE(AuthorSpectrumExport::exportingSpectrumIds().empty());

    // A target the write cannot replace (a folder refuses even the
    // superuser): the error shows, the old content stays.
    const QString blocked = folder.filePath(QStringLiteral("blocked.json"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("blocked.json")));
    QFile inner(blocked + QStringLiteral("/old"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write("old");
    inner.close();
    chooser->answer = blocked;
    // No failure comes out of the task: a write error is handled inside the export and shown as a
    // toast, which is checked below.
    EXPECT_FALSE(awaitFailure(AuthorSpectrumExport::exportJson(page, *container, 4030, QStringLiteral("导出"))));
    // The second export got as far as its dialog, so what failed was the write and not an earlier
    // step.
    EXPECT_EQ(chooser->asked.size(), 2u);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& text : toastTitles() + toastDescriptions())
            if (text.contains(QStringLiteral("写入文件失败"))) return true;
        return false;
    })) << toastTitles().join(u'|').toStdString();
    // The file inside the folder is still there with its content, so the failed write neither
    // removed nor emptied the target.
    QFile kept(blocked + QStringLiteral("/old"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// Saves the two products in reverse, then sends a list that no longer fits what is published.
TEST_F(PublishedTabTest, ThePublishedOrderSavesAndAStaleListIsAConflict) {
    const auto first = publishDraft(4040, "甲");
    const auto second = publishDraft(4041, "乙");
    // Keeps the index provider in use during the save, so the value read afterwards is the one the
    // save brought up to date.
    auto keep = container->listen(library::state::authorSpectrumIndexProvider, [](const auto&) {});
    const auto saved = awaitValue(savePublishedOrder(*container, {second, first}));
    EXPECT_EQ(saved.status, library::state::PublishedSpectrumReorderStatus::success);
    // Read without a wait: once the save has ended, the new order must already be in the provider.
    const auto index = container->read(library::state::authorSpectrumIndexProvider);
    ASSERT_TRUE(index.hasValue());
    const auto items = publishedItemsOf(*index.value());
    ASSERT_EQ(items.size(), 2u);
    // Published as first, second and saved as second, first, so the later product now leads.
    EXPECT_EQ(items[0]->productId(), second);
    // Names one of the two published products. Such a list is answered as a conflict and not saved
    // as a partial order.
    const auto stale = awaitValue(savePublishedOrder(*container, {first}));
    EXPECT_EQ(stale.status, library::state::PublishedSpectrumReorderStatus::conflict);
    EXPECT_EQ(stale.message, QStringLiteral("已发布列表已更新，请重新调整顺序"));
}

}  // namespace
}  // namespace library_testing

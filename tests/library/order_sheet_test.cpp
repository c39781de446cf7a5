/*
 * Drives the sheets in which an author reorders spectra, with the save replaced by functions the
 * test controls. openSheet() starts a coroutine that awaits the sheet's outcome and stores it in
 * closedWith and closed; ScriptedSave holds a save open until answer() completes it. Nothing moves
 * on by itself between these steps: settle() runs the queued microtasks and events, so a test
 * starts a save, settles, answers, and then settles again or waits for the close. The last test
 * builds the sheet for published items without an overlay and looks at the ids it sends.
 */
#include "library/pages/spectrum_order_manage_sheet.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/reorderable_list.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include "../account/render_theme.h"

#include <QTest>

#include <gtest/gtest.h>

namespace library::pages {
namespace {

namespace models = protocol::models;
using state::SpectrumListReorderResult;
using state::SpectrumListReorderStatus;

// Builds a draft through the model's own JSON reader. The id is written both to the entry and to
// the spectrum inside it, so the two agree. A null name becomes an empty string, which the sheet
// replaces with a text of its own.
state::SpectrumEntry draft(std::int64_t id, const QString& name) {
    using platform::json::Json;
    Json spectrum = Json::parse(R"({"__className__":"Spectrum","spectrumName":"","description":"","nodes":[],"rootNodeOrder":[]})");
    spectrum["id"] = id;
    spectrum["spectrumName"] = name.toStdString();
    Json entry = Json::parse(R"({"__className__":"EditSpectrum","displayOrder":0,"pastedNodes":[],"removedNodes":[],
        "problemContentNodeRef":[],"removedProblemContentIds":[],"violationMarkers":[],
        "ownerId":"6ba7b811-9dad-41d1-80b4-00c04fd430c8"})");
    entry["spectrumId"] = id;
    entry["spectrum"] = spectrum;
    return models::EditSpectrum::fromJson(entry);
}

// A save on the test's hand: it records the ids and waits for the answer.
struct ScriptedSave {
    // One list of ids per call, so its size tells how many saves got past the sheet's own guard.
    std::vector<std::vector<std::int64_t>> calls;
    // Null until the first save has begun and replaced by each later one, so answer() may be
    // called only once a save is waiting.
    std::shared_ptr<platform::async::Completion> answered;
    // Read without a check when the save returns, so it may be empty only if throws is set.
    std::optional<SpectrumListReorderResult> result;
    bool throws = false;

    SpectrumOrderManageSheet::OnSave function() {
        return [this](std::vector<std::int64_t> ids) -> QCoro::Task<SpectrumListReorderResult> {
            calls.push_back(ids);
            answered = std::make_shared<platform::async::Completion>();
            // The coroutine keeps its own reference, so the completion it waits on stays alive
            // even if another call replaces the member.
            const auto wait = answered;
            co_await wait->wait();
            if (throws) throw std::runtime_error("down");
            co_return *result;
        };
    }
    void answer(std::optional<SpectrumListReorderResult> next, bool fail = false) {
        // Both values are set before complete(), because the save reads them as soon as it
        // resumes.
        result = next;
        throws = fail;
        answered->complete();
    }
};

class OrderSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        theme.setChild(overlay = new platform::ui::OverlayHost);
        overlay->setChild(new QWidget);
        theme.resize(480, 700);
        theme.show();
    }
    // Opens the sheet of three drafts, the second being browsed, and gives it.
    SpectrumOrderManageSheet* openSheet() {
        // The lambda captures nothing and gets everything as parameters. Parameters live in the
        // coroutine's frame, while captures would live in the temporary lambda, which is gone once
        // this statement ends. The two references point at fixture members, which is why TearDown
        // waits.
        platform::async::startDetached(
            [](QWidget* context, SpectrumOrderManageSheet::OnSave onSave, QVariant& out, bool& done) -> QCoro::Task<> {
                out = co_await showSpectrumOrderManageSheet(
                    context, {draft(1, QStringLiteral("力学")), draft(2, QStringLiteral("电学")), draft(3, QString())}, 2,
                    onSave);
                done = true;
            }(overlay->child(), save.function(), closedWith, closed));
        // The sheet is built on the way to the coroutine's first suspension or in later turns, so
        // the queues are run before it is looked up.
        settle();
        return overlay->topModal()->content()->findChild<SpectrumOrderManageSheet*>();
    }
    // Several rounds, because a microtask can post an event and an event can queue a microtask;
    // one pass could stop halfway.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            platform::async::drainMicrotasks();
            QCoreApplication::processEvents();
        }
    }
    // A closing sheet slides out before its outcome is given.
    bool waitForClose() {
        // Gives up after 100 rounds of 10 ms, so a sheet that stays open makes this return false
        // instead of hanging the test.
        for (int i = 0; i < 100 && !closed; ++i) {
            QTest::qWait(10);
            settle();
        }
        return closed;
    }
    void TearDown() override {
        // The sheet's awaiting coroutine writes into the fixture: let it end.
        while (overlay->modalCount() > 0) overlay->topModal()->close();
        waitForClose();
    }
    // Pairs the position label with the title, as in "1:力学", so a single comparison covers both
    // the order and the renumbering. Taking the base type lets it read both kinds of sheet.
    static QStringList titles(const OrderManageSheet& sheet) {
        QStringList shown;
        auto* list = sheet.list();
        for (int i = 0; i < list->count(); ++i) {
            auto* tile = list->rowAt(i)->findChild<platform::ui::ListTile*>();
            auto* leading = tile->findChild<platform::ui::Label*>(QStringLiteral("order-sheet-position"));
            shown << leading->text() + QStringLiteral(":") + tile->titleLabel()->text();
        }
        return shown;
    }
    static QString buttonText(const OrderManageSheet& sheet, const char* name) {
        return sheet.findChild<platform::ui::Button*>(QString::fromLatin1(name))->text();
    }

    platform::ui::ThemeScope theme{account_testing::renderTheme()};
    platform::ui::OverlayHost* overlay = nullptr;
    ScriptedSave save;
    // Written just before closed is set, so it is meaningful only after waitForClose() has
    // returned true.
    QVariant closedWith;
    bool closed = false;
};

TEST_F(OrderSheetTest, RowsMoveByTheListsRuleAndAreRenumbered) {
    auto* sheet = openSheet();
    EXPECT_EQ(sheet->objectName(), QStringLiteral("SpectrumOrderManageSheet"));
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("1:力学"), QStringLiteral("2:电学"), QStringLiteral("3:未命名题谱")}));
    // Only the browsed row is marked.
    int marks = 0;
    // Every mark found adds 10 plus its row index. One mark on row 1 gives 11; a mark on row 0
    // would give 10, and two marks at least 20.
    for (int i = 0; i < 3; ++i)
        for (auto* label : sheet->list()->rowAt(i)->findChildren<platform::ui::Label*>())
            if (label->text() == QStringLiteral("当前正在浏览")) marks += 10 + i;
    EXPECT_EQ(marks, 11);
    QTest::qWait(300);
    testing_support::saveRender(theme, QStringLiteral("library_order_sheet_idle"));

    // The first row dragged below the last: the list reports the gap 3.
    sheet->moveRow(0, 3);
    // Gap 3 is counted with the moved row still in its place; once that row is taken out, it lands
    // at index 2.
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("1:电学"), QStringLiteral("2:未命名题谱"), QStringLiteral("3:力学")}));
    // Ctrl+Up on the focused last row moves it up by one.
    QTest::keyClick(sheet->list()->rowAt(2)->findChild<platform::ui::ListTile*>(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("1:电学"), QStringLiteral("2:力学"), QStringLiteral("3:未命名题谱")}));
    QTest::keyClick(sheet->list()->rowAt(0)->findChild<platform::ui::ListTile*>(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("1:力学"), QStringLiteral("2:电学"), QStringLiteral("3:未命名题谱")}));
    // Moving up needs no such shift: the row lands at index 0, and 1, 2, 3 becomes 3, 1, 2, the
    // order the save must receive.
    sheet->moveRow(2, 0);
    sheet->startSave();
    settle();
    ASSERT_EQ(save.calls.size(), 1u);
    EXPECT_EQ(save.calls[0], (std::vector<std::int64_t>{3, 1, 2}));
    save.answer(SpectrumListReorderResult{SpectrumListReorderStatus::success, std::nullopt});
    ASSERT_TRUE(waitForClose());
    ASSERT_TRUE(closedWith.canConvert<SpectrumListReorderResult>());
    EXPECT_EQ(closedWith.value<SpectrumListReorderResult>().status, SpectrumListReorderStatus::success);
}

TEST_F(OrderSheetTest, WhileSavingNothingMovesOrClosesAndAFailureStaysOpenWithItsMessage) {
    auto* sheet = openSheet();
    sheet->startSave();
    settle();
    EXPECT_TRUE(sheet->isSaving());
    EXPECT_EQ(buttonText(*sheet, "order-sheet-save"), QStringLiteral("保存中..."));
    // While the first save is still unanswered, a move, a second save and both ways of closing are
    // tried. The checks below show that none took effect: one recorded call, one modal that has
    // not begun to close, and the first title unchanged.
    sheet->moveRow(0, 3);
    sheet->startSave();
    sheet->findChild<platform::ui::Button*>(QStringLiteral("order-sheet-close"))->click();
    sheet->findChild<platform::ui::Button*>(QStringLiteral("order-sheet-cancel"))->click();
    settle();
    EXPECT_EQ(save.calls.size(), 1u);
    EXPECT_EQ(overlay->modalCount(), 1);
    EXPECT_FALSE(overlay->topModal()->isClosing());
    EXPECT_EQ(titles(*sheet).front(), QStringLiteral("1:力学"));
    QTest::qWait(300);
    testing_support::saveRender(theme, QStringLiteral("library_order_sheet_saving"));

    struct Case {
        std::optional<SpectrumListReorderResult> result;
        bool throws;
        QString shown;
    };
    // A failure's own message is shown as it is; without one, and also when the save throws, the
    // sheet falls back to its general text. In the throwing case the empty result is never read.
    const Case cases[] = {
        {SpectrumListReorderResult{SpectrumListReorderStatus::failed, QStringLiteral("已发布列表已更新，自动刷新失败，请稍后重试")},
         false, QStringLiteral("已发布列表已更新，自动刷新失败，请稍后重试")},
        {SpectrumListReorderResult{SpectrumListReorderStatus::failed, std::nullopt}, false,
         QStringLiteral("顺序保存失败，请稍后重试")},
        {std::nullopt, true, QStringLiteral("顺序保存失败，请稍后重试")},
    };
    for (const auto& c : cases) {
        // The first case answers the save still pending from above; a failure ends that save, so
        // later cases must start their own.
        if (!sheet->isSaving()) {
            sheet->startSave();
            settle();
        }
        save.answer(c.result, c.throws);
        settle();
        EXPECT_FALSE(sheet->isSaving());
        EXPECT_EQ(sheet->errorText(), c.shown);
        EXPECT_EQ(buttonText(*sheet, "order-sheet-save"), QStringLiteral("保存顺序"));
        EXPECT_FALSE(closed);
    }
    QTest::qWait(50);
    testing_support::saveRender(theme, QStringLiteral("library_order_sheet_error"));
    // A move clears the message; a conflict closes with its result.
    sheet->moveRow(0, 2);
    // This move to gap 2 also proves that the rows are free again after a failure.
    EXPECT_TRUE(sheet->errorText().isEmpty());
    sheet->startSave();
    settle();
    // Unlike a failure, a conflict does not keep the sheet open although it carries a message; the
    // caller gets the result.
    save.answer(SpectrumListReorderResult{SpectrumListReorderStatus::conflict, QStringLiteral("草稿列表已更新，请重新调整顺序")});
    ASSERT_TRUE(waitForClose());
    EXPECT_EQ(closedWith.value<SpectrumListReorderResult>().status, SpectrumListReorderStatus::conflict);
}

TEST_F(OrderSheetTest, APublishedItemWithoutAProductIdIsShownButNotSent) {
    std::vector<std::int64_t> sent;
    bool called = false;
    // The second item has no product id, while the first has a product id that differs from its
    // spectrum id, so the list sent shows which of the two is used.
    auto* sheet = new PublishedSpectrumOrderManageSheet(
        {models::AuthorSpectrumIndexItem::create({.spectrumId = 5, .productId = 70, .spectrumName = QStringLiteral("甲")}),
         models::AuthorSpectrumIndexItem::create({.spectrumId = 6, .spectrumName = QStringLiteral("乙")})},
        [&](std::vector<std::int64_t> ids) -> QCoro::Task<state::PublishedSpectrumReorderResult> {
            sent = ids;
            called = true;
            co_return state::PublishedSpectrumReorderResult{};
        });
    // No overlay takes this sheet, so the test owns and deletes it.
    std::unique_ptr<QWidget> owner(sheet);
    EXPECT_EQ(titles(*sheet), (QStringList{QStringLiteral("1:甲"), QStringLiteral("2:乙")}));
    sheet->startSave();
    settle();
    ASSERT_TRUE(called);
    // 70 is the product id, not the spectrum id 5. The item without one keeps its row and number
    // but adds nothing to the list.
    EXPECT_EQ(sent, (std::vector<std::int64_t>{70}));
}

}  // namespace
}  // namespace library::pages

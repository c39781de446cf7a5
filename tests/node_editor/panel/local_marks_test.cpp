/*
 * Tests the flag and memo an author can put on a node on this machine, from the click or typed
 * text down to the string in the preference store. The fixture restarts the store around each
 * test, and showRow builds the identity row on whichever container it is given. Handing it a
 * second container after a store restart shows that the values come back from storage and not from
 * memory. The themed tests save images of the collapsed, expanded and dotted states.
 */
#include "panel_fixture.h"

#include "app/preferences/app_preferences.h"
#include "node_editor/shell/local_node_marks.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace node_panel_testing;
using node_editor::NodeIdentityRow;

// The memo's preference key ends in this number, so 77 is stored under workflow_remarks_77.
constexpr std::int64_t kMarkedSpectrum = 77;
const QString kNode = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3399");

class LocalMarksTest : public NodeEditorPanelTest {
protected:
    // The store of this test's folder, not one an earlier test opened.
    void SetUp() override {
        app::preferences::resetAppPreferencesForTesting();
        NodeEditorPanelTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the base fixture comes down first, and the reset after it leaves
        // no open store to the next test.
        NodeEditorPanelTest::TearDown();
        app::preferences::resetAppPreferencesForTesting();
    }
    NodeIdentityRow* showRow(platform::state::Container& on) {
        // A test may call this twice, and a Qt widget takes only one layout, so the second row
        // joins the layout of the first.
        if (!page->layout()) new QVBoxLayout(page);
        auto* row = new NodeIdentityRow(on, kMarkedSpectrum, kNode);
        page->layout()->addWidget(row);
        static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
        window->show();
        runFrames();
        return row;
    }
    // Reads the preference store past the widgets and their container, so a match proves that the
    // value was written and not merely shown.
    static std::optional<QString> stored(const QString& key) {
        auto* preferences = testing_support::awaitTask(app::preferences::appPreferences());
        return preferences->getString(key);
    }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 3000); }
};

TEST_F(LocalMarksTest, AFlagAndAMemoAreKeptAcrossANewContainerAndARestartOfThePreferenceStore) {
    auto* row = showRow(*container);
    auto* flag = row->marks()->flag();
    EXPECT_EQ(flag->button()->toolTip(), QStringLiteral("标记此节点（本机）"));
    EXPECT_EQ(flag->button()->accessibleName(), QStringLiteral("标记此节点本机旗标"));
    QTest::mouseClick(flag->button(), Qt::LeftButton);
    // The flag is polled, not read straight after the click, and the button's looks are checked
    // once it has turned.
    ASSERT_TRUE(waitFor([&] { return flag->isFlagged(); }));
    EXPECT_TRUE(flag->button()->hasDestructiveText());
    EXPECT_EQ(flag->button()->toolTip(), QStringLiteral("取消本机标记"));

    // Chinese text goes in as an input method would commit it.
    // The memo shows only once the marks are expanded.
    EXPECT_TRUE(row->memo()->isHidden());
    EXPECT_EQ(row->marks()->toggle()->accessibleName(), QStringLiteral("展开本机标注"));
    QTest::mouseClick(row->marks()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(row->memo()->isHidden());
    EXPECT_EQ(row->marks()->toggle()->accessibleName(), QStringLiteral("收起本机标注"));
    auto* field = row->memo()->field();
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("本机备忘（可选）"));
    field->lineEdit()->setFocus();
    field->lineEdit()->insert(QStringLiteral("先讲受力"));
    // The store holds one JSON object for the spectrum, with the node id as key and the memo as
    // value. Comparing the whole string also proves that no other entry is there.
    ASSERT_TRUE(waitFor([&] { return stored("workflow_remarks_77") == QStringLiteral(R"({")") + kNode + R"(":"先讲受力"})"; }));
    EXPECT_TRUE(waitFor([&] { return row->marks()->hasMemoDot(); }));

    // Blank: the entry goes, and with it the dot.
    field->lineEdit()->clear();
    field->lineEdit()->insert(QStringLiteral("   "));
    // Three blanks must remove the node's key altogether, leaving an empty object and not an entry
    // with a blank value.
    ASSERT_TRUE(waitFor([&] { return stored("workflow_remarks_77") == QStringLiteral("{}"); }));
    EXPECT_TRUE(waitFor([&] { return !row->marks()->hasMemoDot(); }));
    field->lineEdit()->clear();
    field->lineEdit()->insert(QStringLiteral("复习"));
    // The new memo has to be in the store before the reset below, or the restart would have
    // nothing to read back.
    ASSERT_TRUE(waitFor([&] { return stored("workflow_remarks_77").value_or(QString()).contains(QStringLiteral("复习")); }));

    // A new container over a restarted store reads both back.
    app::preferences::resetAppPreferencesForTesting();
    // Local to this test, while the page belongs to the fixture. Rows built on it therefore have
    // to go before it does.
    platform::state::Container fresh;
    auto* again = showRow(fresh);
    EXPECT_TRUE(waitFor([&] { return again->marks()->flag()->isFlagged() && again->marks()->hasMemoDot(); }));
    EXPECT_EQ(again->memo()->field()->text(), QStringLiteral("复习"));
    // Another spectrum with the same node id has neither.
    auto* other = new NodeIdentityRow(fresh, kMarkedSpectrum + 1, kNode);
    page->layout()->addWidget(other);
    runFrames();
    // Gives a wrongly shared flag or memo time to load; checked at once, the two expectations
    // below could pass too early.
    QTest::qWait(100);
    EXPECT_FALSE(other->marks()->flag()->isFlagged());
    EXPECT_FALSE(other->marks()->hasMemoDot());
    // Both rows were built on the fresh container, so they are deleted before it is disposed.
    delete again;
    delete other;
    fresh.dispose();
}

// Takes the brightness as its parameter and inherits showRow and the store resets.
class LocalMarksRenderTest : public LocalMarksTest, public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(LocalMarksRenderTest, CollapsedThenFlaggedWithAMemoAndExpanded) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    window->resize(420, 160);
    auto* row = showRow(*container);
    const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
    QTest::qWait(200);
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("local_marks_collapsed_") + suffix));
    QTest::mouseClick(row->marks()->flag()->button(), Qt::LeftButton);
    QTest::mouseClick(row->marks()->toggle(), Qt::LeftButton);
    row->memo()->field()->lineEdit()->setFocus();
    row->memo()->field()->lineEdit()->insert(QStringLiteral("先讲受力分析"));
    // Both marks must be in place before the picture, or it could show a half-finished state.
    ASSERT_TRUE(waitFor([&] { return row->marks()->flag()->isFlagged() && row->marks()->hasMemoDot(); }));
    QTest::qWait(400);
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("local_marks_flagged_expanded_") + suffix));
    // Collapsed again, the memo shows as the dot.
    QTest::mouseClick(row->marks()->toggle(), Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_TRUE(row->marks()->hasMemoDot());
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("local_marks_flagged_memo_dot_") + suffix));
}

// Runs the rendering test once per brightness; the light or dark suffix keeps the second run from
// overwriting the first one's images.
INSTANTIATE_TEST_SUITE_P(Themes, LocalMarksRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace

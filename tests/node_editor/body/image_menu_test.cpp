/*
 * Covers the menu of an image in a rich text field: first the entries for read-only and editable
 * editors, then a run on a problem's stem, where a tap opens the menu and removal asks for
 * confirmation. The picture is inserted through the stem's controller at offset 0, so its view is
 * looked up there, and the document's length tells whether it is still present.
 */
#include "body_fixture.h"

#include "content/embeds/media_embed_menu.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"

#include <QTest>

namespace {

using namespace node_body_testing;
using content::embeds::MediaMenuEntry;
namespace rt = platform::richtext;

TEST(MediaEmbedMenu, AReadOnlyEditorOffersOnlyCopyAndView) {
    using E = MediaMenuEntry;
    EXPECT_EQ(content::embeds::mediaMenuEntries(true), (std::vector{E::copy, E::view}));
    EXPECT_EQ(content::embeds::mediaMenuEntries(false), (std::vector{E::resize, E::copy, E::remove, E::save, E::view}));
}

class ImageMenuTest : public NodeBodyTest {
protected:
    // A small picture put at the start of the first problem's stem, from memory.
    rt::EmbedView* imageAtStemStart() {
        (void)openLoaded();
        auto* body = openBody<node_editor::body::ProblemNodeEditor>(firstProblemNode());
        if (!body) return nullptr;
        stem = body->editorAt(0)->stemField();
        const auto png = pngPicture(QSize(6, 4), Qt::blue);
        stem->controller()->replace(0, 0, rt::Delta().insertEmbed(rt::Json{{"image", png.toBase64().toStdString()}}));
        // The view belongs to the editor, not to the document, so frames run before it is looked
        // up.
        runFrames();
        return stem->editor()->embedViewAt(0);
    }
    // Looked up by object name, so that the confirmation, which is a Dialog too, is not taken for
    // the menu.
    [[nodiscard]] platform::ui::Dialog* menu() const {
        return host->findChild<platform::ui::Dialog*>(QStringLiteral("media-embed-menu"));
    }
    node_editor::body::BodyRichField* stem = nullptr;
};

TEST_F(ImageMenuTest, ATapOnAStemImageOpensItsMenuAndItsRemoveAsksFirst) {
    auto* view = imageAtStemStart();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->hasTap());
    EXPECT_EQ(view->tooltip(), QStringLiteral("点击图片查看更多操作"));
    // Measured with the picture in place: cancelling has to keep this length, and removing has to
    // leave one less, as an embed takes up one position.
    const auto length = stem->controller()->length();
    view->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu() != nullptr; }, 3000));
    EXPECT_LE(menu()->width(), 320);
    QStringList labels;
    for (auto* button : menu()->findChildren<platform::ui::Button*>())
        if (!button->text().isEmpty()) labels << button->text();
    // Comparing the lists checks the order of the entries as well.
    EXPECT_EQ(labels, (QStringList{"调整大小", "复制", "删除", "保存", "查看"}));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("删除")));
    // "确认删除图片" first; "取消" keeps the picture.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->findChild<platform::ui::Dialog*>(); }, 3000));
    EXPECT_EQ(stem->controller()->length(), length);

    stem->editor()->embedViewAt(0)->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu() != nullptr; }, 3000));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("删除")));
    // The menu and the confirmation both have a button "删除". The next click has to wait until the
    // confirmation is the only dialog, or it could land on the menu's button again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChildren<platform::ui::Dialog*>().size() == 1 && !menu(); }, 3000));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("删除")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stem->controller()->length() == length - 1; }, 3000));
    EXPECT_EQ(lastToast().first, QStringLiteral("已移除图片"));
}

}  // namespace

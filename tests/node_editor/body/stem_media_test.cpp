#include "body_fixture.h"

#include "content/format/stored_json.h"
#include "content/media/pending_media_notifier.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using node_editor::body::ProblemNodeEditor;
namespace actions = node_editor::actions;

class OneFilePicker final : public actions::MediaPicker {
public:
    QCoro::Task<std::optional<QString>> choose(actions::MediaPickKind, QWidget*) override {
        ++calls;
        std::optional<QString> chosen = path;
        co_return chosen;
    }
    std::optional<QString> path;
    int calls = 0;
};

class StemMediaTest : public NodeBodyTest {
protected:
    void SetUp() override {
        NodeBodyTest::SetUp();
        ASSERT_TRUE(files.isValid());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        picker->path = files.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(image.save(*picker->path));
        actions::setMediaPicker(picker);
    }
    void TearDown() override {
        actions::setMediaPicker(nullptr);
        NodeBodyTest::TearDown();
    }
    static platform::ui::Button* toolbarButton(content::toolbar::NodeRichToolbar* toolbar, const QString& label) {
        for (auto* button : toolbar->findChildren<platform::ui::Button*>())
            if (button->text() == label || button->accessibleName() == label) return button;
        return nullptr;
    }

    QTemporaryDir files;
    std::shared_ptr<OneFilePicker> picker = std::make_shared<OneFilePicker>();
};

TEST_F(StemMediaTest, TheStemsImageButtonRecordsAPendingUploadAndConfirmSavesItsReference) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    ASSERT_TRUE(stem->toolbar());
    auto* image = toolbarButton(stem->toolbar(), QStringLiteral("插入图片"));
    ASSERT_TRUE(image);
    const auto indexBefore = node->problems()[0]->content()->cosIndexes().size();
    QTest::mouseClick(image, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(content::media::pendingMediaProvider).uploads.empty(); },
                                5000));
    EXPECT_EQ(picker->calls, 1);
    const auto upload = container->read(content::media::pendingMediaProvider).uploads.back();
    EXPECT_EQ(upload.nodeId, node->id());
    EXPECT_EQ(upload.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(upload.problemContentId, node->problems()[0]->content()->id());
    EXPECT_TRUE(stem->controller()->document().toJson().dump().find(upload.embedUuid.toStdString()) != std::string::npos);
    EXPECT_EQ(lastToast().first, QStringLiteral("图片已插入"));
    runFrames();
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);

    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    const auto saved = state().findNode(node->id())->problems()[0]->content();
    // The index keeps the upload's entry, and the stem refers to it under the content's id.
    ASSERT_EQ(saved->cosIndexes().size(), indexBefore + 1);
    EXPECT_EQ(saved->cosIndexes().back()->stringUuidKey(), upload.embedUuid);
    const auto reference = QStringLiteral("cos://%1/%2").arg(saved->id()->toString(), upload.embedUuid);
    EXPECT_TRUE(saved->content().contains(reference)) << saved->content().toStdString();
}

// An upload records its MIME type; its placeholder, even one that lost its
// kind, opens as an image (not as a video without an address).
TEST_F(StemMediaTest, APlaceholderOfAnImagePngUploadOpensAsAnImage) {
    const auto contentId = protocol::Uuid::v4();
    const QString key = protocol::Uuid::v4().toString();
    const auto placeholder = platform::json::Json{{"custom", content::format::encodeJsonText(platform::json::Json{
                                                                 {key.toStdString(), "{}"}})}};
    const auto ops = platform::json::Json::array({platform::json::Json{{"insert", placeholder}},
                                                  platform::json::Json{{"insert", "\n"}}});
    const auto content = models::ProblemContent::create(
        {.id = contentId,
         .content = content::format::encodeJsonText(ops),
         .answer = QStringLiteral("[{\"insert\":\"\\n\"}]"),
         .cosIndexes = std::vector{models::CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image/png")})}});
    const auto state = node_editor::buildProblemEditorState(models::Problem::create({.content = content}));
    const auto first = state.contentController->document().ops().front();
    ASSERT_TRUE(first.isEmbed());
    const auto embed = first.embed();
    ASSERT_TRUE(embed.contains("image")) << embed.dump();
    EXPECT_EQ(platform::json::toQString(embed["image"]), QStringLiteral("cos://%1/%2").arg(contentId.toString(), key));
    state.disposeControllers();
}

}  // namespace

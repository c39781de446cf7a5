/*
 * Runs the import of a Word document into a node's rich text field from the toolbar button through
 * the file picker, the preview request and the review dialog to the written document. The fixture
 * puts a scripted picker and a model of the import service in place, and tests that need another
 * answer script the server before they press the button. Results are read from three places: the
 * field's controller, the container's list of pending uploads and, after a save, the node in the
 * state. Most of the steps finish asynchronously, so the checks wait for a condition such as the
 * field no longer being busy before they compare anything. Parameterised suites cover the review
 * verdicts and the failures, which must leave the field as it was.
 */
#include "body_fixture.h"

#include "content/format/stored_json.h"
#include "content/media/pending_media_notifier.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/actions/docx_import.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/section_node_editor.h"
#include "node_editor/import_review/docx_import_review_dialog.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/theme_presets.h"
#include "support/docx/docx_builder.h"
#include "support/render_output.h"
#include "support/server/doc_import_model.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace node_body_testing;
using node_editor::body::ProblemNodeEditor;
using node_editor::body::SectionNodeEditor;
namespace actions = node_editor::actions;
namespace docx = testing_support::docx;

// A picture for "插入图片", a document for "导入 docx".
class KindPicker final : public actions::MediaPicker {
public:
    QCoro::Task<std::optional<QString>> choose(actions::MediaPickKind kind, QWidget*) override {
        // Any kind other than docx gets the picture. An unset path is passed on as an empty
        // optional, which stands for no file chosen.
        std::optional<QString> chosen = kind == actions::MediaPickKind::docx ? document : picture;
        if (kind == actions::MediaPickKind::docx) ++documentPicks;
        co_return chosen;
    }
    std::optional<QString> picture;
    std::optional<QString> document;
    // Counts document requests only, so a test can tell that a second press did not reach the
    // picker.
    int documentPicks = 0;
};

class DocxImportTest : public NodeBodyTest {
protected:
    void SetUp() override {
        // The base comes first because the import model is installed on the server that it
        // provides.
        NodeBodyTest::SetUp();
        ASSERT_TRUE(files.isValid());
        // Gives previewImport its default answer. A test that calls server.on for the same method
        // afterwards gets its own answer instead.
        imports.install(server);
        picker->picture = files.filePath(QStringLiteral("red.png"));
        QFile picture(*picker->picture);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(pngPicture(QSize(4, 4), Qt::red));
        // Closing flushes the bytes, so the picture is complete on disk before an import or insert
        // reads it.
        picture.close();
        actions::setMediaPicker(picker);
    }
    void TearDown() override {
        // The picker is registered globally, so it is taken out again before the base tears down
        // and does not carry over into the next test.
        actions::setMediaPicker(nullptr);
        NodeBodyTest::TearDown();
    }

    // Writes the bytes into the temporary folder and points the picker at them. The file is closed
    // when the local QFile goes out of scope, so call this before pressing the button and the
    // import finds the whole document.
    void chooseDocument(const QByteArray& bytes, const QString& name = QStringLiteral("卷一.docx")) {
        picker->document = files.filePath(name);
        QFile file(*picker->document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static platform::ui::Button* toolbarButton(node_editor::body::BodyRichField* field, const QString& label) {
        // The toolbar is shown first so that its buttons exist and can be clicked.
        field->setToolbarShown(true);
        // A label may be a button's text or, for an icon button, its accessible name. Null means
        // that neither matched, and callers that go on to use the button need to check for it.
        for (auto* button : field->toolbar()->findChildren<platform::ui::Button*>())
            if (button->text() == label || button->accessibleName() == label) return button;
        return nullptr;
    }
    void pressImport(node_editor::body::BodyRichField* field) {
        auto* button = toolbarButton(field, QStringLiteral("导入 docx"));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Polls for up to ten seconds and returns null if nothing turned up. An empty name accepts any
    // visible dialog, which suits notices that are recognised by their title or text.
    platform::ui::Dialog* awaitDialog(const QString& objectName) {
        platform::ui::Dialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // The loop does not stop at the first hit, so with several matches the last one in
                // child order is returned.
                for (auto* dialog : host->findChildren<platform::ui::Dialog*>())
                    if ((objectName.isEmpty() || dialog->objectName() == objectName) && dialog->isVisible()) found = dialog;
                return found != nullptr;
            },
            10000);
        return found;
    }
    static QStringList textsOf(QWidget* widget) {
        QStringList texts;
        // isVisibleTo asks whether the label would show if the widget did, so collapsed or hidden
        // parts of a dialog are left out of the texts.
        for (auto* label : widget->findChildren<platform::ui::Label*>())
            if (label->isVisibleTo(widget) && !label->text().isEmpty()) texts << label->text();
        return texts;
    }
    // Keeps the order in which the buttons are found, and the tests compare the whole list, so an
    // extra, missing or reordered button fails them.
    static QStringList buttonsOf(QWidget* widget) {
        QStringList texts;
        for (auto* button : widget->findChildren<platform::ui::Button*>())
            if (button->isVisibleTo(widget) && !button->text().isEmpty()) texts << button->text();
        return texts;
    }
    // The seed's first problem open, its stem field.
    node_editor::body::BodyRichField* openFirstStem() {
        (void)openLoaded();
        auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
        return body ? body->editorAt(0)->stemField() : nullptr;
    }
    // Returns a copy, so a list kept by a test does not change when the import adds or drops
    // uploads later.
    [[nodiscard]] std::vector<content::media::PendingMediaUpload> uploads() const {
        return container->read(content::media::pendingMediaProvider).uploads;
    }
    // The document as text, each new upload's id written as $1, $2, … in order.
    static QString documentWithIds(const platform::richtext::RichTextController& controller,
                                   const std::vector<content::media::PendingMediaUpload>& fresh) {
        // Upload ids differ from run to run, so they are swapped for their position before the
        // comparison. With two uploads, the id of fresh[0] becomes $1 and that of fresh[1] becomes
        // $2 wherever they occur, which lets the expected text be a constant.
        QString text = QString::fromStdString(platform::json::encode(controller.document().toJson()));
        for (std::size_t i = 0; i < fresh.size(); ++i) text.replace(fresh[i].embedUuid, QStringLiteral("$%1").arg(i + 1));
        return text;
    }

    // The folder and the files in it are removed with the fixture, after TearDown has run.
    QTemporaryDir files;
    // Shared with the registered picker, so a path set here during a test is what the next import
    // is given.
    std::shared_ptr<KindPicker> picker = std::make_shared<KindPicker>();
    testing_support::DocImportModel imports;
};

// What the sample document becomes in a field: headings and lists as
// paragraphs, styles kept, the formula an embed, both tables as table
// embeds (the merged one with its spans) and the two pictures as pending
// uploads numbered top level first, then table runs.
const QString kSampleDocument = QStringLiteral(
    R"([{"insert":"第一章 匀变速直线运动\n小车从静止出发，"},{"insert":"加速度","attributes":{"bold":true}},)"
    R"({"insert":"恒定，"},{"insert":"求","attributes":{"italic":true}},{"insert":"位移","attributes":{"underline":true}},)"
    R"({"insert":"（旧答案）","attributes":{"strike":true}},{"insert":"\n1. 已知初速度为零\n2. 已知加速度 a\n"},)"
    R"({"insert":{"custom":"{\"$1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"\n位移公式："},)"
    R"({"insert":{"custom":"{\"math\":\"\\\\frac{1}{2}a{t}^{2}\"}"}},{"insert":"\n"},)"
    R"({"insert":{"table":"{\"id\":\"docx-table-1\",\"version\":1,\"rows\":[{\"cells\":[{\"runs\":[{\"type\":\"text\",\"text\":\"时间/s\"}]},{\"runs\":[{\"type\":\"text\",\"text\":\"位移/m\"}]}]},{\"cells\":[{\"runs\":[{\"type\":\"text\",\"text\":\"1\"}]},{\"runs\":[{\"type\":\"text\",\"text\":\"0.5\"}]}]}]}"}},)"
    R"({"insert":"\n"},)"
    R"({"insert":{"table":"{\"id\":\"docx-table-2\",\"version\":1,\"rows\":[{\"cells\":[{\"runs\":[{\"type\":\"text\",\"text\":\"实验记录\"}],\"colspan\":2}]},{\"cells\":[{\"runs\":[{\"type\":\"text\",\"text\":\"小车\"}],\"rowspan\":2},{\"runs\":[{\"type\":\"image\",\"embedUuid\":\"$2\",\"mimeType\":\"image/jpeg\"}]}]},{\"cells\":[{\"runs\":[{\"type\":\"text\",\"text\":\"第二次\"}]}]}]}"}},)"
    R"({"insert":"\n结论：位移与时间的平方成正比。\n"}])");

// The stem road end to end: the stand-in converts the generated document,
// the review reports it, and confirming writes it byte for byte; the stem's
// earlier picture is released from the pending media and the index.
TEST_F(DocxImportTest, AWordDocumentReplacesTheStemWithItsPicturesAsPendingUploads) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    // Puts an ordinary picture into the stem first, so that the import has an upload to displace.
    QTest::mouseClick(toolbarButton(stem, QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 1; }, 5000));
    // The id is copied now because the import drops this entry from the list.
    const QString earlier = uploads().front().embedUuid;

    chooseDocument(docx::sampleDocument());
    pressImport(stem);
    auto* dialog = awaitDialog(QStringLiteral("docx-import-review-dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("导入预览成功"));
    const auto texts = textsOf(dialog);
    // Each line has to equal the full text of one visible label. Labels beyond these do not fail
    // the test, and the dialog's texts are printed when a line is not found.
    for (const auto* line :
         {"文档转换已降级处理：本地开发服务器未提供 Pandoc 主轨，已使用本地提取。写入前请仔细核对预览内容。",
          "转换路径：本地提取（降级轨道）", "• 预览中含 2 张可导入图片；确认写入后将转为待上传，保存题目前须完成同步。",
          "Word 内嵌图表将以图片形式导入，无法恢复为可编辑的图表数据。", "• 已忽略 1 条批注",
          "确认后将用导入结果替换当前题目内容（不含最终答案）。", "转换提示（6）",
          "• 表格已作为组件导入，请核对版式：表格 1（2 行 × 2 列）",
          "• 复杂表格已降级导入，版式可能不完整：表格 2（3 行 × 2 列）",
          "• 标题层级已展平为正文：第一章 匀变速直线运动", "• 列表结构已展平为正文：列表（2 项）已转为正文段落"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line << "\n" << texts.join(u'\n').toStdString();
    EXPECT_EQ(buttonsOf(dialog), (QStringList{QStringLiteral("取消"), QStringLiteral("确认写入")}));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确认写入")));

    // Two uploads alone would not prove that the write is over: the earlier picture plus the first
    // new one also make two. Waiting for the busy state to end as well rules that moment out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 2 && !stem->importBusy(); }, 5000));
    const auto fresh = uploads();
    // The number in the name follows the order of the pictures, and the extension follows each
    // picture's format, so the second is a jpg.
    EXPECT_EQ(fresh[0].fileName, QStringLiteral("docx-import-1.png"));
    EXPECT_EQ(fresh[0].contentType, QStringLiteral("image/png"));
    EXPECT_EQ(fresh[1].fileName, QStringLiteral("docx-import-2.jpg"));
    for (const auto& upload : fresh) {
        EXPECT_NE(upload.embedUuid, earlier);
        EXPECT_EQ(upload.deltaType, protocol::models::DeltaType::problemContent);
        EXPECT_EQ(upload.status, content::media::PendingMediaStatus::awaitingSync);
        // Each upload is tied to the node being edited and still awaits its sync, since nothing
        // has been saved yet.
        EXPECT_EQ(upload.nodeId, node->id());
    }
    // Compared as standard strings so that a mismatch prints as readable text.
    EXPECT_EQ(documentWithIds(*stem->controller(), fresh).toStdString(), kSampleDocument.toStdString());
    EXPECT_EQ(imports.previewCount(), 1);

    // Saved: the index holds the two new keys and not the earlier one, and
    // the stem refers to both under the content's id.
    runFrames();
    // Confirming the page saves the node, and the import has written only to the editor until
    // then.
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // Looked up again by id, because the saved content is in the state and the pointer taken at
    // the start dates from before the save.
    const auto saved = state().findNode(node->id())->problems()[0]->content();
    QStringList keys;
    for (const auto& entry : saved->cosIndexes()) keys << entry->stringUuidKey();
    EXPECT_FALSE(keys.contains(earlier));
    for (const auto& upload : fresh) {
        EXPECT_TRUE(keys.contains(upload.embedUuid)) << keys.join(u',').toStdString();
    }
    EXPECT_TRUE(saved->content().contains(QStringLiteral("cos://%1/%2").arg(saved->id()->toString(), fresh[0].embedUuid)))
        << saved->content().toStdString();
}

// A section's body takes the document the same way; its uploads are the
// section's, and its media index carries them into the saved intro.
TEST_F(DocxImportTest, ASectionBodyTakesTheDocumentWithItsPicturesAsSectionUploads) {
    (void)openLoaded();
    const auto node = nodeOfKind(models::ServerNodeKind::section);
    ASSERT_TRUE(node);
    auto* body = openBody<SectionNodeEditor>(node);
    ASSERT_TRUE(body);
    docx::DocxBuilder builder;
    // addMedia hands back the reference that pictureRun needs, so the picture has to be added
    // before the paragraph that shows it.
    const QString picture = builder.addMedia(QStringLiteral("image1.png"), docx::pngBytes(8, 8, 0x22aa44));
    builder.body(docx::paragraph(docx::run(QStringLiteral("本节要点"), {.bold = true})))
        .body(docx::paragraph(docx::pictureRun(picture)));
    chooseDocument(builder.build());
    pressImport(body->bodyField());
    ASSERT_TRUE(awaitDialog(QStringLiteral("docx-import-review-dialog")));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确认写入")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 1; }, 5000));
    const auto upload = uploads().front();
    // The delta type tells a section's uploads from a problem's, and with no problem involved the
    // problem content id stays unset.
    EXPECT_EQ(upload.deltaType, protocol::models::DeltaType::introBody);
    EXPECT_EQ(upload.fileName, QStringLiteral("docx-import-1.png"));
    EXPECT_FALSE(upload.problemContentId.has_value());
    // Bold covers the run but not the line break after it, so the paragraph becomes two inserts
    // instead of one.
    EXPECT_EQ(documentWithIds(*body->bodyController(), {upload}).toStdString(),
              QStringLiteral(R"([{"insert":"本节要点","attributes":{"bold":true}},{"insert":"\n"},)"
                             R"({"insert":{"custom":"{\"$1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"\n"}])")
                  .toStdString());
    // The draft is what the section would save. Its media list must hold the new key, or the
    // picture in the text would have no entry to refer to.
    const auto draft = body->introDraft();
    ASSERT_TRUE(draft);
    ASSERT_EQ(draft->media.size(), 1u);
    EXPECT_EQ(draft->media.front()->stringUuidKey(), upload.embedUuid);
    // The index entry holds the plain kind "image", whereas a pending upload carries a full type
    // such as image/png.
    EXPECT_EQ(draft->media.front()->contentType(), QStringLiteral("image"));
}

// Each verdict of the stand-in in its dialog, and cancelling never touches the field.
struct VerdictCase {
    // Becomes the suffix of the test's name, so it has to be unique in the suite and consist of
    // letters, digits or underscores.
    const char* name;
    // A function and not the bytes, so a document is built only when its case runs.
    QByteArray (*document)();
    const char* title;
    // The complete list in order. A verdict that blocks the import offers cancelling alone.
    QStringList buttons;
    // Lines that must be among the dialog's texts. Others may appear beside them.
    std::vector<const char*> lines;
};

// Combines three structures that the import cannot take over whole: an EMF picture, a table nested
// in a table cell and an nary formula. The first two are reported as placeholders and the formula
// as needing review, which gives the counts 2 and 1 in the expected headings.
QByteArray reviewDocument() {
    docx::DocxBuilder builder;
    // The length is passed explicitly because the data contains zero bytes. Without it the array
    // would end after the first byte.
    const QString metafile = builder.addMedia(QStringLiteral("image1.emf"), QByteArray("\x01\x00\x00\x00 EMF", 9));
    builder.body(docx::paragraph(docx::run(QStringLiteral("含有无法导入的结构"))))
        .body(docx::paragraph(docx::pictureRun(metafile)))
        .body(docx::table({{docx::paragraph(docx::run(QStringLiteral("外层"))) +
                            docx::table({{docx::paragraph(docx::run(QStringLiteral("内层")))}})}}))
        .body(docx::paragraph(docx::formula(QStringLiteral("<m:nary><m:e>") + docx::mathRun(QStringLiteral("x")) +
                                            QStringLiteral("</m:e></m:nary>"))));
    return builder.build();
}

class DocxImportVerdictTest : public DocxImportTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(DocxImportVerdictTest, TheDialogReportsTheVerdictAndCancelLeavesTheStem) {
    auto* stem = openFirstStem();
    ASSERT_TRUE(stem);
    // Kept for comparison after the dialog is cancelled, to show that the preview alone does not
    // write to the stem.
    const auto before = stem->controller()->document();
    chooseDocument(GetParam().document());
    pressImport(stem);
    auto* dialog = awaitDialog(QStringLiteral("docx-import-review-dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(buttonsOf(dialog), GetParam().buttons);
    const auto texts = textsOf(dialog);
    for (const auto* line : GetParam().lines)
        EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line << "\n" << texts.join(u'\n').toStdString();
    // Cancelling is offered for each verdict, so one path serves all the cases.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    // The field stays busy until the import has dealt with the closed dialog, so the comparison
    // waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stem->importBusy(); }, 3000));
    EXPECT_EQ(stem->controller()->document(), before);
    EXPECT_TRUE(uploads().empty());
}

// The first three cases are blocked and cannot be written. The last one can still be written after
// a warning, so it has a second button.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, DocxImportVerdictTest,
    testing::Values(
        VerdictCase{"renamedDoc", docx::notAZip, "不支持的文件格式", {QStringLiteral("取消")},
                    {"无法写入题目内容，请修正 docx 后重试。", "阻塞原因", "• 文件不是有效的 docx（zip）文档"}},
        VerdictCase{"zipWithoutDocument", docx::zipWithoutDocument, "不支持的文件格式", {QStringLiteral("取消")},
                    {"• 文档中缺少 word/document.xml，不是 Word（docx）文档"}},
        VerdictCase{"emptyBody", docx::emptyDocument, "导入失败", {QStringLiteral("取消")},
                    {"无法写入题目内容，请修正 docx 后重试。", "• 文档中没有可导入的正文内容"}},
        VerdictCase{"needsReview", reviewDocument, "导入需复核", {QStringLiteral("取消"), QStringLiteral("仍要写入")},
                    {"以下内容可能需要人工核对，确认写入后将替换当前题目内容正文。", "内容占位 / 可能缺失（2）",
                     "以下结构在预览中仅为占位，写入后可能无法编辑或内容不完整，请逐项核对。",
                     "• 图片暂不支持完整导入：image1.emf 的格式无法导入", "• 表格暂不支持完整导入：表格 1 内嵌套了表格",
                     "需复核（1）", "• 公式结构暂不支持：公式含 nary 结构", "• 1 张图片导入失败或仍需复核。"}}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// What the author sees when the preview cannot be used, and the stem as it was.
struct FailureCase {
    const char* name;
    // Runs against the test server before the import starts and replaces the answer to
    // previewImport.
    std::function<void(testing_support::TestServer&)> script;
    const char* message;  // the start of the notice's text
    bool reviewFirst = false;  // the review shows, and writing is confirmed, before the notice
};

class DocxImportFailureTest : public DocxImportTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(DocxImportFailureTest, TheNoticeSaysWhyAndTheStemStaysAsItWas) {
    auto* stem = openFirstStem();
    ASSERT_TRUE(stem);
    const auto before = stem->controller()->document();
    // Scripted after the page has loaded and before the button is pressed, so that the import's
    // request meets the new answer.
    GetParam().script(server);
    chooseDocument(docx::sampleDocument());
    pressImport(stem);
    // These cases pass the preview, and the failure comes only when the result is written, so the
    // review has to be confirmed first.
    if (GetParam().reviewFirst) {
        ASSERT_TRUE(awaitDialog(QStringLiteral("docx-import-review-dialog")));
        ASSERT_TRUE(clickDialogButton(QStringLiteral("确认写入")));
    }
    platform::ui::Dialog* notice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // With an empty name this may return the review dialog while it is still visible. The
            // title check rejects that one and the wait looks again until the notice is there.
            notice = awaitDialog({});
            return notice && notice->titleLabel()->text() == QStringLiteral("无法导入");
        },
        5000));
    // Only the beginning is compared, since some messages go on with details of the error.
    EXPECT_TRUE(notice->descriptionLabel()->text().startsWith(QString::fromUtf8(GetParam().message)))
        << notice->descriptionLabel()->text().toStdString();
    EXPECT_EQ(buttonsOf(notice), QStringList{QStringLiteral("知道了")});
    ASSERT_TRUE(clickDialogButton(QStringLiteral("知道了")));
    // The import ends only after the notice is dismissed, and the button could not start another
    // one before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stem->importBusy(); }, 3000));
    EXPECT_EQ(stem->controller()->document(), before);
    EXPECT_TRUE(uploads().empty());
}

// Parses the text and sends it as a regular JSON reply, so the request itself succeeds and the
// fault lies in the content.
testing_support::Response previewAnswer(const char* json) {
    return testing_support::Response::json(platform::json::parse(QByteArray(json)));
}

// The first three cases fail before any review: an error reply, a body that breaks off and a
// success that lacks its delta. The last two report success with a delta, so the review opens and
// only the confirmed write is refused.
INSTANTIATE_TEST_SUITE_P(
    Failures, DocxImportFailureTest,
    testing::Values(
        FailureCase{"serverError",
                    [](testing_support::TestServer& server) {
                        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                                  testing_support::Response::error(500, QStringLiteral("ServerException"),
                                                                   {{"message", "转换服务不可用"}}));
                    },
                    "导入预览失败："},
        FailureCase{"cutOff",
                    [](testing_support::TestServer& server) {
                        // The body stops in the middle of a key, so it cannot be parsed as JSON.
                        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                                  testing_support::Response::raw("{\"__className__\":\"DocImportPreviewResponse\",\"sta"));
                    },
                    "导入预览失败："},
        FailureCase{"successWithoutDelta",
                    [](testing_support::TestServer& server) {
                        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                                  previewAnswer(R"({"__className__":"DocImportPreviewResponse","status":"success","dryRun":true})"));
                    },
                    "预览成功但缺少可写入的 Delta，请重试或联系支持。"},
        FailureCase{"deltaIsANumber",
                    [](testing_support::TestServer& server) {
                        // The string "3" is valid JSON but holds a number and not a document, so
                        // it gets past the preview and is refused at the write.
                        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                                  previewAnswer(R"({"__className__":"DocImportPreviewResponse","status":"success",)"
                                                R"("deltaJson":"3","dryRun":true})"));
                    },
                    "写入题目内容失败：不支持的 deltaJson 形态", true},
        FailureCase{"deltaTooDeep",
                    [](testing_support::TestServer& server) {
                        // 600 opening brackets and 600 closing ones are balanced, so the nesting
                        // depth is what this case puts to the test.
                        const std::string deep = std::string(600, '[') + std::string(600, ']');
                        // The brackets travel as a string value, which keeps the reply itself
                        // shallow. The depth matters only once deltaJson is parsed.
                        platform::json::Json answer = {{"__className__", "DocImportPreviewResponse"},
                                                       {"status", "success"},
                                                       {"deltaJson", deep},
                                                       {"dryRun", true}};
                        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                                  testing_support::Response::json(answer));
                    },
                    "写入题目内容失败：", true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A file over the limit is refused by its size: nothing is read or sent.
TEST_F(DocxImportTest, AFileOverTheLimitIsRefusedUnread) {
    auto* stem = openFirstStem();
    ASSERT_TRUE(stem);
    picker->document = files.filePath(QStringLiteral("huge.docx"));
    QFile huge(*picker->document);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing sets the length without building the contents in memory. One byte over the limit is
    // the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(actions::kDocxImportSizeLimit + 1));
    huge.close();
    pressImport(stem);
    auto* notice = awaitDialog({});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->descriptionLabel()->text(), QStringLiteral("文档超过 100.00MB，无法导入"));
    // No preview request reached the model, so the refusal came before anything was sent.
    EXPECT_EQ(imports.previewCount(), 0);
}

// While the preview runs the button spins and a second press does nothing;
// an answer after the page went writes nothing.
TEST_F(DocxImportTest, OneImportAtATimeWithTheSpinnerOnItsButton) {
    // Holds the function that sends the reply. It becomes set when the request arrives, so the
    // test can both wait for the request and choose when to answer it.
    std::function<void(testing_support::Response)> answer;
    server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
              testing_support::Response::deferred([&](std::function<void(testing_support::Response)> send) {
                  answer = std::move(send);
              }));
    auto* stem = openFirstStem();
    ASSERT_TRUE(stem);
    chooseDocument(docx::sampleDocument());
    pressImport(stem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(answer); }, 5000));
    // Fetched while the import runs. The same pointer is used at the end to see that the button is
    // enabled again.
    auto* button = toolbarButton(stem, QStringLiteral("导入 docx"));
    EXPECT_TRUE(stem->importBusy());
    EXPECT_FALSE(button->isEnabled());
    auto* spinner = button->findChild<platform::ui::ProgressSpinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    pressImport(stem);
    // Gives a second import time to reach the picker if the press had started one. The count must
    // still be one.
    QTest::qWait(50);
    EXPECT_EQ(picker->documentPicks, 1);
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        // The busy state is rendered in both brightnesses while the reply is held back, since the
        // spinner is gone once the import ends.
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        QTest::qWait(50);
        EXPECT_TRUE(testing_support::saveRender(*stem->toolbarWidget(),
                                                QStringLiteral("docx_import_busy_") +
                                                    (brightness == platform::ui::Brightness::light ? "light" : "dark")));
    }
    // Sends the reply that the model itself makes for the sample document, so the held import
    // continues into its normal review.
    answer(testing_support::Response::json(
        testing_support::DocImportModel::preview(docx::sampleDocument(), true, false)->toJson()));
    ASSERT_TRUE(awaitDialog(QStringLiteral("docx-import-review-dialog")));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stem->importBusy(); }, 3000));
    EXPECT_TRUE(button->isEnabled());
}

// The page closed while the preview runs: its late answer opens nothing and
// writes nothing.
TEST_F(DocxImportTest, AnAnswerAfterThePageWentWritesNothing) {
    std::function<void(testing_support::Response)> answer;
    server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
              testing_support::Response::deferred([&](std::function<void(testing_support::Response)> send) {
                  answer = std::move(send);
              }));
    (void)openLoaded();
    // Keeps the node as it was before the edit, and its content is the reference for the last
    // check.
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    // A QPointer turns null when the field is destroyed, which lets the test see that the page's
    // widgets are gone without touching a deleted object.
    QPointer<node_editor::body::BodyRichField> stem(body->editorAt(0)->stemField());
    chooseDocument(docx::sampleDocument());
    pressImport(stem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(answer); }, 5000));
    runFrames();
    // Closes the page while its preview request is still unanswered.
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    // Both conditions are needed: the opening is ready again and the field has been destroyed, so
    // the reply below comes after its target has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady() && !stem; }, 5000));
    answer(testing_support::Response::json(
        testing_support::DocImportModel::preview(docx::sampleDocument(), true, false)->toJson()));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a late
    // dialog or write time to appear.
    QTest::qWait(200);
    EXPECT_EQ(openModalCount(), 0);
    EXPECT_TRUE(uploads().empty());
    // The page was confirmed without edits, so the content in the state must equal the text from
    // before.
    EXPECT_EQ(state().findNode(node->id())->problems()[0]->content()->content(),
              node->problems()[0]->content()->content());
}

}  // namespace

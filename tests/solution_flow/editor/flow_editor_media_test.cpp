/*
 * Covers how pictures and Word documents get into the flow editor's rich-text fields, and how its
 * two first-use guides appear once per account. A scripted picker answers with files the fixture
 * has written to a temporary directory, and a click in a field's toolbar sets the insertion going.
 * The uploads gather in the opening's own media state, which the fixture shares with the page
 * through fieldMedia, and must stay out of the container's pending media. The media tests
 * therefore compare that state with the segment's delta and the widget shown in the field. The
 * guide tests wait until completion is recorded in the guide model before they expect the help to
 * stay away.
 */
#include "workspace_fixture.h"

#include "support/frame_pump.h"

#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/actions/media_insert.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/body/body_rich_field.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/user_guide_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/insert_step_button.h"
#include "solution_flow/editor/install_flow_editor.h"
#include "solution_flow/editor/segment_type_popover_panel.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "solution_flow/segments/segment_editor_card.h"
#include "solution_flow/segments/stem_segment_editor.h"
#include "support/docx/docx_builder.h"
#include "support/render_output.h"
#include "support/server/doc_import_model.h"
#include "support/server/flow_clue_seed.h"
#include "support/server/user_guide_model.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace workspace_testing {
namespace {

using testing_support::pump;
using testing_support::pumpUntil;

namespace ui = platform::ui;
namespace actions = node_editor::actions;
namespace docx = testing_support::docx;
using solution_flow::flow_editor::SolutionFlowEditorPage;
using solution_flow::segments::SegmentField;

// A picture for "插入图片", a document for "导入 docx".
class KindPicker final : public actions::MediaPicker {
public:
    QCoro::Task<std::optional<QString>> choose(actions::MediaPickKind kind, QWidget*) override {
        // Completes without suspending. A kind other than docx gets the picture, and a path that
        // has not been set comes back as nullopt.
        co_return kind == actions::MediaPickKind::docx ? document : picture;
    }
    std::optional<QString> picture;
    std::optional<QString> document;
};

// The 途衡 editor of the seeded 例1 over the workspace's editing session and
// the stand-in's document converter, its fields putting their media into
// the opening's own media state.
class FlowEditorMediaTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // directory.
        ASSERT_TRUE(files.isValid());
        ids = testing_support::flowClueSeedIds();
        model->addSpectrum(kAuthor, testing_support::withFlowClueSeed(physics.editSpectrum)->toJson());
        imports.install(server);
        // Built here and not with the fixture, so that it takes the accounts after the base set-up
        // has run.
        guides = std::make_unique<testing_support::UserGuideModel>(accounts);
        guides->install(server);
        solution_flow::model::installSolutionFlowModel();
        solution_flow::clues::installFlowClueTools();
        solution_flow::flow_editor::installFlowEditor();
        // The picture is ready for each test, while a document is written only by the tests that
        // import one.
        picker->picture = write(QStringLiteral("red.png"), docx::pngBytes(120, 80, 0xd04030));
        actions::setMediaPicker(picker);
    }
    void TearDown() override {
        // Taken out first, so that nothing running during the closing below, nor a later test, is
        // answered by this fixture's picker.
        actions::setMediaPicker(nullptr);
        // Each pass closes the topmost modal and gives it time to go; the loop ends when the host
        // has none left.
        while (host->modalCount() > 0) {
            ui::closeModalOf(host->topModal()->content());
            pump(300);
        }
        pump(50);
        WorkspaceTest::TearDown();
    }
    // Returns the full path, which is what the picker hands on. The file closes when the function
    // returns, so its bytes are flushed before anyone opens it by that path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The holder's 途衡 editor on its first step after the stem head.
    SolutionFlowEditorPage* openFlowEditor() {
        (void)openLoaded();
        holder = parentOf(state().findNode(ids.child));
        contentId = *holder->problems().front()->contentId();
        editor::FlowPtr flow;
        for (const auto& candidate : state().snapshot().solutionFlows())
            if (candidate->scopeRefId() == contentId.toString()) flow = candidate;
        // Kept in the fixture as well as passed to the launch: both hold the same media object, so
        // a test sees the uploads the page's fields add. A spectrum without an id counts as 0.
        fieldMedia = actions::RichTextFieldContext::forProblemContent(holder->id(), contentId, std::nullopt,
                                                                      state().spectrum()->id().value_or(0));
        actions::FlowEditorLaunch launch{
            .context = page, .container = container.get(), .nodeId = holder->id(), .fieldMedia = fieldMedia};
        // onExit drops the opening's inserted media. It captures the media pointer itself and not
        // the fixture, because a second openFlowEditor() replaces fieldMedia and the callback must
        // still clear the media of its own opening.
        platform::async::startDetached(
            solution_flow::flow_editor::openSolutionFlowEditor(
                {.onFlowChanged = [](editor::FlowPtr) {},
                 .onCommit = [](editor::FlowPtr) -> QCoro::Task<> { co_return; },
                 .onDiscard = []() -> QCoro::Task<> { co_return; },
                 .onExit = [media = fieldMedia.media] { media->clearInserted(); }},
                {.flow = flow}, models::SolutionFlowScopeKind::problem, contentId.toString(), launch),
            QStringLiteral("test"));
        pump(50);
        auto* editorPage = host->findChild<SolutionFlowEditorPage*>();
        // Callers assert the page, so a failed opening ends the test there instead of crashing
        // here.
        if (!editorPage) return nullptr;
        // Stops at the first segment that is not a stem; without the break each later step would
        // be selected in turn and the last would win.
        for (const auto& segment : editorPage->controller().flow()->segments())
            if (!editorPage->controller().isStemSegment(segment->id())) {
                editorPage->controller().selectSegment(segment->id());
                break;
            }
        // The card belongs to the selected segment, so it gets frames to be built before a test
        // asks for its fields.
        pump(50);
        return editorPage;
    }
    // Shows the field's toolbar as a side effect, then looks for the label. The accessible name is
    // compared too, so a button without that caption can still be found; null means neither
    // matched.
    static ui::Button* toolbarButton(node_editor::body::BodyRichField* field, const QString& label) {
        field->setToolbarShown(true);
        for (auto* button : field->toolbar()->findChildren<ui::Button*>())
            if (button->text() == label || button->accessibleName() == label) return button;
        return nullptr;
    }
    // Searches again on each pass, since the dialog may not exist yet, and skips hidden ones of
    // the same name. The result of the wait is dropped because a timeout already shows as null.
    ui::Dialog* awaitDialog(const QString& objectName) {
        ui::Dialog* found = nullptr;
        (void)pumpUntil([&] {
            for (auto* dialog : host->findChildren<ui::Dialog*>())
                if (dialog->objectName() == objectName && dialog->isVisible()) found = dialog;
            return found != nullptr;
        });
        return found;
    }
    // Clicks the first visible button with exactly this text. True means only that the click was
    // sent; its effect has to be awaited separately.
    static bool press(QWidget* within, const QString& text) {
        for (auto* button : within->findChildren<ui::Button*>())
            if (button->isVisible() && button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        return false;
    }
    // The window in each theme, as "<name>-light" and "<name>-dark".
    void renderInBothThemes(const QString& name) {
        for (const auto brightness : {ui::Brightness::light, ui::Brightness::dark}) {
            window->setTheme(ui::themePreset(ui::AccentPreset::blue, brightness));
            pump(100);
            // Carries out pending deleteLater() calls, so that widgets already given up do not
            // appear in the picture.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(testing_support::saveRender(
                *window, name + (brightness == ui::Brightness::light ? QStringLiteral("-light") : QStringLiteral("-dark"))));
        }
    }
    // Looks in the container-wide state, as opposed to the opening's own in fieldMedia.media.
    // Media inserted in an open flow editor is expected to be absent here.
    [[nodiscard]] bool inPendingMedia(const QString& embedUuid) const {
        for (const auto& upload : container->read(content::media::pendingMediaProvider).uploads)
            if (upload.embedUuid == embedUuid) return true;
        return false;
    }

    QTemporaryDir files;
    std::shared_ptr<KindPicker> picker = std::make_shared<KindPicker>();
    testing_support::DocImportModel imports;
    std::unique_ptr<testing_support::UserGuideModel> guides;
    testing_support::FlowClueSeedIds ids;
    NodePtr holder;
    protocol::Uuid contentId;
    actions::RichTextFieldContext fieldMedia;
};

TEST_F(FlowEditorMediaTest, AWordDocumentImportedIntoAStepWritesItAndADiscardLeavesNoUploadBehind) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage && editorPage->card());
    auto* field = editorPage->card()->field(SegmentField::derivation);
    ASSERT_TRUE(field);
    // Set before the click, because the picker answers as soon as it is asked.
    picker->document = write(QStringLiteral("卷一.docx"), docx::sampleDocument());
    auto* import = toolbarButton(field, QStringLiteral("导入 docx"));
    ASSERT_TRUE(import);
    QTest::mouseClick(import, Qt::LeftButton);
    auto* review = awaitDialog(QStringLiteral("docx-import-review-dialog"));
    ASSERT_TRUE(review);
    EXPECT_EQ(review->titleLabel()->text(), QStringLiteral("导入预览成功"));
    ASSERT_TRUE(press(review, QStringLiteral("确认写入")));
    // The uploads may be there before the import has finished with the field, so both are awaited
    // before the delta is read.
    ASSERT_TRUE(pumpUntil([&] { return fieldMedia.media->uploads().size() == 2 && !field->importBusy(); }));

    // The pictures wait in the opening, under the problem content's ids.
    const auto uploads = fieldMedia.media->uploads();
    EXPECT_EQ(uploads[0].fileName, QStringLiteral("docx-import-1.png"));
    EXPECT_EQ(uploads[1].fileName, QStringLiteral("docx-import-2.jpg"));
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.problemContentId, contentId);
        EXPECT_FALSE(inPendingMedia(upload.embedUuid));
    }
    // The step holds the document, and shows the top picture from its bytes.
    const auto segment = editorPage->controller().selectedSegment();
    ASSERT_TRUE(segment && segment->derivationDelta());
    EXPECT_TRUE(segment->derivationDelta()->contains(QStringLiteral("小车从静止出发")));
    // The delta refers to a picture by its embed id, so this ties the written text to the upload
    // that holds the bytes.
    EXPECT_TRUE(segment->derivationDelta()->contains(uploads[0].embedUuid));
    pump(50);
    EXPECT_TRUE(field->editor()->findChild<content::embeds::PendingMediaEmbedWidget*>());

    // Not awaited: discard() asks in a dialog first, and the test itself has to press the button
    // that lets it continue.
    platform::async::startDetached(editorPage->discard(), QStringLiteral("test"));
    auto* discard = awaitDialog(QStringLiteral("flow-discard-dialog"));
    ASSERT_TRUE(discard);
    ASSERT_TRUE(press(discard, QStringLiteral("放弃修改并离开")));
    ASSERT_TRUE(pumpUntil([&] { return !host->findChild<SolutionFlowEditorPage*>(); }));
    EXPECT_TRUE(fieldMedia.media->uploads().empty());
    // Leaving must neither keep the uploads in the opening nor hand them over to the container's
    // pending media.
    for (const auto& upload : uploads) EXPECT_FALSE(inPendingMedia(upload.embedUuid));
}

TEST_F(FlowEditorMediaTest, APictureInsertedIntoAStepShowsFromItsBytesInBothThemes) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage && editorPage->card());
    auto* field = editorPage->card()->field(SegmentField::output);
    ASSERT_TRUE(field);
    QTest::mouseClick(toolbarButton(field, QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return fieldMedia.media->uploads().size() == 1; }));
    const auto upload = fieldMedia.media->uploads().front();
    EXPECT_EQ(upload.deltaType, models::DeltaType::problemContent);
    EXPECT_FALSE(inPendingMedia(upload.embedUuid));
    // The wait above covers the upload alone; these frames let the embed reach the segment and be
    // laid out in the field.
    pump(100);
    EXPECT_TRUE(editorPage->controller().selectedSegment()->outputDelta()->contains(upload.embedUuid));
    auto* shown = field->editor()->findChild<content::embeds::PendingMediaEmbedWidget*>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    renderInBothThemes(QStringLiteral("flow-editor-step-picture"));
}

// The first entry opens the title's guide card by itself and marks the
// guide completed on the server; the next entry leaves it closed.
TEST_F(FlowEditorMediaTest, TheFirstEntryOpensTheGuideCardOnceAndMarksItCompleted) {
    const QString key = QString::fromLatin1(node_editor::kSolutionFlowFirstEnterGuide);
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage && editorPage->guideCard());
    ASSERT_TRUE(pumpUntil([&] { return editorPage->guideCard()->tooltip()->isVisible(); }));
    // Awaited on its own, because the card can be visible before its completion has been recorded
    // in the guide model.
    ASSERT_TRUE(pumpUntil([&] { return guides->isCompleted(kAuthor, key); }));
    EXPECT_LT(container->read(node_editor::flowEditorGuideRequestProvider), 0);
    ui::closeModalOf(editorPage);
    // The old page has to be gone before the next opening: openFlowEditor() finds the page by type
    // and could otherwise return this one.
    ASSERT_TRUE(pumpUntil([&] { return !host->findChild<SolutionFlowEditorPage*>(); }));

    editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    // Gives the card as much time as it might need to open, so that its absence means something.
    pump(300);
    EXPECT_FALSE(editorPage->guideCard()->tooltip()->isVisible());
}

// The first press of an insert button on the account shows the help on
// choosing the segment type by itself, inside the popover, and marks the
// insert-next guide completed; a double click is one press, and later
// presses open the popover without the help.
TEST_F(FlowEditorMediaTest, TheFirstInsertPressShowsTheStepTypeHelpOnceAndMarksTheGuideCompleted) {
    using solution_flow::flow_editor::FlowCanvasToolbar;
    const QString key = QString::fromLatin1(node_editor::kSolutionFlowInsertNextGuide);
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    pump(300);
    // Looks the button up through the canvas each time, since the toolbar can be replaced. Null
    // when the canvas has no toolbar of this type.
    const auto insertButton = [&] {
        auto* toolbar = qobject_cast<FlowCanvasToolbar*>(editorPage->canvas()->toolbarWidget());
        return toolbar ? toolbar->insertNextButton() : nullptr;
    };
    auto* button = insertButton();
    ASSERT_TRUE(button && button->isEnabled() && button->panel());
    // Makes sure that the completion seen later comes from the press below and not from the seed
    // or the opening.
    ASSERT_FALSE(guides->isCompleted(kAuthor, key));
    button->click();
    // Comes with no frames in between, as in a double click. A button that merely toggled would
    // have closed the popover again, which the check on isPopoverOpen() would show.
    button->click();
    ASSERT_TRUE(pumpUntil([&] { return button->panel()->helpCard()->tooltip()->isVisible(); }));
    EXPECT_TRUE(button->isPopoverOpen());
    ASSERT_TRUE(pumpUntil([&] { return guides->isCompleted(kAuthor, key); }));
    pump(300);
    EXPECT_FALSE(button->guideActive());
    // A press while open leaves it open.
    button->click();
    pump(300);
    EXPECT_TRUE(button->isPopoverOpen());
    renderInBothThemes(QStringLiteral("flow-editor-insert-popover-step-type-help"));

    // Choosing "叙述环节" inserts the step; the next toolbar's button opens
    // its popover without the help.
    const auto before = editorPage->controller().flow()->segments().size();
    button->panel()->narrativeEntry()->click();
    ASSERT_TRUE(pumpUntil([&] { return editorPage->controller().flow()->segments().size() == before + 1; }));
    pump(300);
    // Fetched again because the earlier pointer belongs to the toolbar from before the insertion.
    button = insertButton();
    ASSERT_TRUE(button && button->panel());
    button->click();
    ASSERT_TRUE(pumpUntil([&] { return button->isPopoverOpen(); }));
    // The popover is open already; the extra time is for the help, which would have to show by now
    // if it still came by itself.
    pump(500);
    EXPECT_FALSE(button->panel()->helpCard()->tooltip()->isVisible());
}

// The stem head's "线索说明" takes pictures and Word documents as the step
// fields do: into the segment's explanation, waiting in the opening.
TEST_F(FlowEditorMediaTest, TheStemExplanationTakesAPictureAndAWordDocument) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    const auto stemId = editorPage->controller().flow()->segments().front()->id();
    ASSERT_TRUE(editorPage->controller().isStemSegment(stemId));
    // openFlowEditor() leaves the first ordinary step selected, so the stem has to be chosen and
    // given frames before its editor can be used.
    editorPage->controller().selectSegment(stemId);
    pump(100);
    ASSERT_TRUE(editorPage->stemEditor() && editorPage->stemEditor()->explanation());
    // Reads the flow anew on each call, so a wait sees edits as they arrive. A missing explanation
    // gives an empty string, in which no embed id is found.
    const auto explanation = [&] {
        for (const auto& segment : editorPage->controller().flow()->segments())
            if (segment->id() == stemId) return segment->narrativeDelta().value_or(QString());
        return QString();
    };
    QTest::mouseClick(toolbarButton(editorPage->stemEditor()->explanation(), QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return fieldMedia.media->uploads().size() == 1; }));
    const auto picture = fieldMedia.media->uploads().front();
    EXPECT_FALSE(inPendingMedia(picture.embedUuid));
    // A second wait, since the upload can be listed before the segment's text refers to it.
    ASSERT_TRUE(pumpUntil([&] { return explanation().contains(picture.embedUuid); }));
    pump(50);
    EXPECT_TRUE(editorPage->stemEditor()->explanation()->editor()->findChild<content::embeds::PendingMediaEmbedWidget*>());

    picker->document = write(QStringLiteral("线索.docx"), docx::sampleDocument());
    auto* field = editorPage->stemEditor()->explanation();
    QTest::mouseClick(toolbarButton(field, QStringLiteral("导入 docx")), Qt::LeftButton);
    auto* review = awaitDialog(QStringLiteral("docx-import-review-dialog"));
    ASSERT_TRUE(review);
    ASSERT_TRUE(press(review, QStringLiteral("确认写入")));
    // The import replaces the field: the earlier picture goes with it.
    ASSERT_TRUE(pumpUntil([&] { return explanation().contains(QStringLiteral("小车从静止出发")); }));
    EXPECT_FALSE(explanation().contains(picture.embedUuid));
    const auto uploads = fieldMedia.media->uploads();
    // The first picture and the document's two would make three. Two means that the replaced
    // picture lost its upload together with its embed.
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads) {
        // With the count above, this shows that no upload is left without a place in the text.
        EXPECT_TRUE(explanation().contains(upload.embedUuid)) << upload.fileName.toStdString();
        EXPECT_FALSE(inPendingMedia(upload.embedUuid));
    }
}

}  // namespace
}  // namespace workspace_testing

/*
 * Tests the prompt editor and the prompt text helpers alone, then the whole AI debugging page
 * against server models in memory. The page fixture stores one spectrum, number 1001, which the
 * export calls and the AI debug model share, signs in as the operator and opens the page. Tests
 * fill fields and press buttons by name, wait for the matching server call and for the page to be
 * idle, and compare the page's state with the boxes on screen. The debug model reads its clock
 * from the fixture, so a session can age without waiting.
 */
#include "admin/ai_debug/admin_ai_debug_page.h"
#include "admin/ai_debug/admin_ai_debug_preview.h"
#include "admin/ai_debug/ai_debug_status_box.h"
#include "admin/ai_debug/ai_prompt_context_panel.h"
#include "admin/ai_debug/prompt_context_lines.h"
#include "admin/ai_debug/prompt_editor.h"
#include "app/dialogs/active_scope.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/ui/kit_texts.h"
#include "platform/ui/label.h"
#include "platform/ui/text_area.h"
#include "protocol/models/moderation.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/product_mind_map.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/records/server_exception_response.h"
#include "support/server/admin_spectrum_calls.h"
#include "support/server/ai_debug_model.h"
#include "support/server/rpc_failure.h"
#include "support/server/spectrum_model.h"

#include "console_fixture.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

using protocol::models::AdminSpectrumNodeSummary;
using protocol::models::AiGenerationDraftPayload;

// A prompt of megabytes is shown by the light view, lines in sight only;
// the first press hands it to the text area at the line pressed, and a
// short one goes there at once.
TEST(PromptEditor, ShowsALongPromptLightlyAndEditsItFromThePressedLine) {
    platform::ui::ThemeScope window(account_testing::renderTheme());
    auto* editor = new admin::PromptEditor(8, 20);
    QFont mono(QStringLiteral("Noto Sans Mono CJK SC"));
    mono.setPixelSize(12);
    editor->setEditorFont(mono);
    window.setChild(editor);
    window.resize(520, 400);
    window.show();

    // Four characters are below the light view's threshold, so the text area takes them at once
    // and no press is needed.
    editor->setText(QStringLiteral("短提示词"));
    EXPECT_TRUE(editor->isEditing());
    EXPECT_EQ(editor->text(), QStringLiteral("短提示词"));

    QString prompt;
    // Grows until the size reaches the threshold, so the test follows the constant if it changes.
    // Counting starts at 0 and arg() fills both places, so the line with index 100 reads "第100行",
    // which the checks below rely on.
    for (int i = 0; prompt.size() < admin::PromptEditor::kLightViewFrom; ++i)
        prompt += QStringLiteral("第%1行 受力分析：已知小球质量 m = %1 kg，沿光滑斜面下滑。\n").arg(i);
    int changes = 0;
    // Connected after the short text was set, so the count starts with the long prompt.
    QObject::connect(editor, &admin::PromptEditor::textChanged, [&] { ++changes; });
    editor->setText(prompt);
    // Replacing the text is one change, however long it is.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(editor->isEditing());
    // text() must give the full prompt even while the text area is empty; callers need not know
    // which view is up.
    EXPECT_EQ(editor->text(), prompt);
    // The text area holds nothing of it until the press.
    EXPECT_TRUE(editor->textArea()->text().isEmpty());
    editor->scrollToLine(100);
    EXPECT_EQ(editor->firstShownLine(), 100);
    account_pages_testing::render(window, QStringLiteral("admin_ai_debug_prompt_light_view"));

    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(40, 14));
    ASSERT_TRUE(editor->isEditing());
    EXPECT_EQ(editor->text(), prompt);
    auto* edit = editor->textArea()->editor();
    // Block numbers count from 0 like the light view's lines, and each line of the prompt is its
    // own block, so both numbers agree.
    EXPECT_EQ(edit->textCursor().blockNumber(), 100);
    // The font was set before the text area had anything to show; it has to survive the change of
    // view.
    EXPECT_EQ(edit->font().family(), mono.family());
    QTest::keyClicks(edit, QStringLiteral("Z"));
    EXPECT_TRUE(editor->text().contains(QStringLiteral("\nZ第100行")));
    // One change came from setText, so typing has to add at least one more.
    EXPECT_GT(changes, 1);

    // A new export replaces the edited text and starts light again.
    editor->setText(prompt);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(editor->text(), prompt);
}

TEST(PromptContextLines, ReadTheFieldsAndListTheNodesAsShown) {
    // An id has to be a whole number above zero with nothing after it: "1.5" and "12a" are
    // refused, not cut to 1 and 12.
    for (const char* bad : {"", "0", "-3", "abc", "1.5", "12a"}) EXPECT_FALSE(admin::readSpectrumId(QString::fromLatin1(bad))) << bad;
    // Blanks around the number are dropped.
    EXPECT_EQ(admin::readSpectrumId(QStringLiteral(" 1001 ")), 1001);
    // Capitals are accepted and turned into small letters, so the same id always has one spelling.
    EXPECT_EQ(admin::readStandardUuid(QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301")),
              QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    // Too short, a letter that is no hex digit, no hyphens, and one character too many in front:
    // the whole text must have the standard form.
    for (const char* bad : {"3f2504e0-4f89-41d3-9a0c", "3f2504e0-4f89-41d3-9a0c-0305e82c330g",
                            "3f2504e04f8941d39a0c0305e82c3301", "x3f2504e0-4f89-41d3-9a0c-0305e82c3301"})
        EXPECT_FALSE(admin::readStandardUuid(QString::fromLatin1(bad))) << bad;

    std::vector<protocol::models::Ptr<AdminSpectrumNodeSummary>> nodes;
    // Thirteen nodes are one more than the list shows. The ids end in the two-digit index, and the
    // first node has no depth at all.
    for (int i = 0; i < 13; ++i)
        nodes.push_back(AdminSpectrumNodeSummary::create({.nodeId = protocol::Uuid::parse(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c33%1").arg(i, 2, 10, QLatin1Char('0'))),
                                                          .title = QStringLiteral("节点%1").arg(i),
                                                          .depth = i == 0 ? std::nullopt : std::optional<std::int64_t>(i % 3)}));
    const auto lines = admin::parentNodeLines(nodes);
    // Twelve nodes and one closing line that counts the rest: 13 - 12 = 1.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("节点0 · 3f2504e0-4f89-41d3-9a0c-0305e82c3300"));
    // Node 2 has depth 2 and gets four spaces, two for each level; node 0, without a depth, starts
    // at the margin.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("    节点2 · ")));
    EXPECT_EQ(lines[12], QStringLiteral("还有 1 个节点未显示"));

    // An instruction of blanks counts as none, so no empty heading is added.
    EXPECT_EQ(admin::promptCopyText(QStringLiteral("提示"), QStringLiteral("   ")), QStringLiteral("提示"));
    EXPECT_EQ(admin::promptCopyText(QStringLiteral("提示"), QStringLiteral(" 新增两道题 ")),
              QStringLiteral("提示\n\n## 用户指令\n\n新增两道题"));
}

// A draft payload of the records' spectrum: problems, sections and flows.
QString payloadText(int nodes, const std::function<void(platform::json::Json&)>& change = {}) {
    // The seed is fixed, so the same node count gives the same spectrum in every call.
    const auto spectrum = testing_support::buildEditSpectrum({.nodes = nodes, .seed = 77})->spectrum();
    // The spectrum may have no solution flows; the draft then carries an empty list.
    auto json = AiGenerationDraftPayload::create({.nodes = spectrum->nodes(),
                                                  .rootNodeOrder = spectrum->rootNodeOrder(),
                                                  .solutionFlows = spectrum->solutionFlows().value_or(std::vector<protocol::models::Ptr<protocol::models::SolutionFlow>>{}),
                                                  .violationMarkers = std::vector<protocol::models::Ptr<protocol::models::ViolationMarker>>{},
                                                  .generatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(1'760'000'000'000),
                                                  .generatedBy = QStringLiteral("debug")})
                    ->toJson();
    // The change works on the JSON after the typed model has written it, and so can produce
    // payloads the model might not build. Calling an empty std::function would throw, hence the
    // check.
    if (change) change(json);
    return QString::fromStdString(platform::json::encode(json));
}

// The AI debugging page against the stand-in's AI debug model and the
// export calls over spectra in memory, signed in as the operator.
class AiDebugPageTest : public console_testing::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // Built first of the three models, because the other two take a reference to it.
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        tools = std::make_unique<testing_support::AdminSpectrumCalls>(model, *spectra);
        tools->install(server);
        // The clock is a lambda over this fixture and reads nowMs at every call, so a test moves
        // time by changing the member.
        debug = std::make_unique<testing_support::AiDebugModel>(
            model, *spectra,
            testing_support::AiDebugModel::Options{.now = [this] { return nowMs; }, .hardWarningChars = hardWarningChars});
        debug->install(server);
        auto doc = testing_support::buildEditSpectrum({.nodes = 30, .seed = 9})->toJson();
        doc["id"] = 5001;
        // The spectrum's number stands in two places of the document and must agree in both; 5001
        // above is a separate id. Tests type 1001 into the page and look it up in the store.
        doc["spectrumId"] = 1001;
        doc["spectrum"]["id"] = 1001;
        doc["ownerId"] = console_testing::kOperatorAuth.toStdString();
        spectra->addSpectrum(console_testing::kOperatorAuth, doc);
        signInOperator();
        // Opened last, when the server can answer and the operator is signed in.
        page = showInShell(new admin::AdminAiDebugPage(*container));
    }
    // The base goes down first, then the models in reverse order, so that none outlives the
    // spectra it refers to.
    void TearDown() override {
        ConsoleTest::TearDown();
        debug.reset();
        tools.reset();
        spectra.reset();
    }
    // For buttons that lead to a server call. The calls are counted before the click and the count
    // has to rise, so a second press of the same button isn't satisfied by the first one's call,
    // and an idle page isn't taken for a finished one. A failed ASSERT here leaves only this
    // helper; the test itself runs on.
    void press(const char* name, const char* endpoint, const char* method) {
        const auto before = calls(endpoint, method);
        click(QString::fromLatin1(name));
        ASSERT_TRUE(waitUntil([&] { return calls(endpoint, method) > before; }, 20000));
        settle();
        ASSERT_TRUE(waitUntil([&] { return !page->state().busy(); }, 20000));
    }
    // Null while no such box is visible, so assert or wait before using the result.
    admin::AiDebugStatusBox* box(const char* name) { return visible<admin::AiDebugStatusBox>(QString::fromLatin1(name)); }
    void paste(const QString& text) { visible<platform::ui::TextArea>(QStringLiteral("ai-debug-json-input"))->setText(text); }

    std::int64_t nowMs = 1'760'000'000'000;
    // Above the records' spectrum's whole context, so only the limit test meets it.
    std::int64_t hardWarningChars = 10'000'000;
    // Declared before the models that refer to it, so it is also destroyed after them if TearDown
    // never ran.
    std::unique_ptr<testing_support::SpectrumModel> spectra;
    std::unique_ptr<testing_support::AdminSpectrumCalls> tools;
    std::unique_ptr<testing_support::AiDebugModel> debug;
    admin::AdminAiDebugPage* page = nullptr;
};

TEST_F(AiDebugPageTest, ADraftIsCheckedPreviewedAndSavedInTheSandbox) {
    paste(QStringLiteral("  {not json"));
    press("ai-debug-validate-button", "adminAiDebug", "validateDraftJson");
    // The page sends the text exactly as typed, leading blanks included, and leaves judging it to
    // the server.
    EXPECT_EQ(server.requestsTo(QStringLiteral("adminAiDebug"), QStringLiteral("validateDraftJson"))[0].args.dump(),
              R"({"rawJson":"  {not json"})");
    ASSERT_TRUE(visible(QStringLiteral("ai-debug-diagnostics")));
    EXPECT_TRUE(showsText(QStringLiteral("路径：$")));
    auto* tile = visible<admin::AiDebugDiagnosticTile>(QStringLiteral("ai-debug-diagnostic-tile"));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isHard());
    EXPECT_FALSE(visible(QStringLiteral("ai-debug-preview-ready")));
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("ai-debug-sandbox-button"))->isEnabled());
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_diagnostics"));

    // Forty nodes; the same number has to come back in the preview's label and in the stored
    // spectrum.
    paste(payloadText(40));
    press("ai-debug-validate-button", "adminAiDebug", "validateDraftJson");
    ASSERT_TRUE(box("ai-debug-validation-passed")) << page->state().debugMessage.value_or(QString()).toStdString() << " "
                                                    << (page->state().validation ? page->state().validation->toJsonText().substr(0, 600) : "");
    EXPECT_EQ(box("ai-debug-validation-passed")->title(), QStringLiteral("校验通过"));
    // A passing check already shows the payload, without an id.
    ASSERT_TRUE(visible(QStringLiteral("ai-debug-preview-ready")));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("ai-debug-preview-title"))->text(), QStringLiteral("只读预览"));
    EXPECT_TRUE(showsText(QStringLiteral("节点 40")));
    // A passed check is not enough for the sandbox button; it needs a preview session, which is
    // created below.
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("ai-debug-sandbox-button"))->isEnabled());
    // Kept to show that the session's payload, read back from the server, gets a map of its own.
    const auto checkedMap = page->preview()->map();

    press("ai-debug-preview-button", "adminAiDebug", "createPreviewSession");
    // press() has waited for the creation only. The page then fetches the session in a second
    // call, and the id is there once that has been answered.
    ASSERT_TRUE(waitUntil([&] { return calls("adminAiDebug", "getPreviewSession") == 1u && page->state().previewSession; }, 20000));
    const QString id = page->state().previewSession->debugPreviewId();
    EXPECT_EQ(visible<QLabel>(QStringLiteral("ai-debug-preview-title"))->text(), QStringLiteral("只读预览 · ") + id);
    ASSERT_TRUE(page->preview()->map());
    EXPECT_NE(page->preview()->map(), checkedMap);
    // Drawing again with the same payload builds nothing new.
    const auto built = page->preview()->map();
    page->preview()->setPayload(page->state().previewPayload(), id);
    // The same map object, not merely an equal one: a redraw must not pay for the layout again.
    EXPECT_EQ(page->preview()->map(), built);
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_preview"));

    press("ai-debug-sandbox-button", "adminAiDebug", "runSandboxSync");
    ASSERT_TRUE(box("ai-debug-sandbox-result"));
    EXPECT_EQ(box("ai-debug-sandbox-result")->title(), QStringLiteral("沙盒保存验证通过"));
    const auto sandboxId = *page->state().sandboxResult->sandboxSpectrumId();
    // Only the start is compared, since the mapping figures that follow depend on the payload.
    EXPECT_TRUE(box("ai-debug-sandbox-result")->message().startsWith(
        QStringLiteral("沙盒题谱 %1 已通过 node.sync 保存并重读。\n题目映射 ").arg(sandboxId)));
    // Looks into the server's store instead of trusting the page's message: the copy exists,
    // belongs to the operator and has every node.
    const auto stored = spectra->store().header(sandboxId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->owner, console_testing::kOperatorAuth);
    EXPECT_EQ(stored->nodeCount, 40);
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_sandbox"));

    // The session lives 30 minutes.
    nowMs += 31 * 60 * 1000;
    // Asks the server directly, so the expiry is established before the page runs into it.
    EXPECT_ANY_THROW(testing_support::awaitTask(client->adminAiDebug().getPreviewSession(id)));
    // The page still holds the expired session and leaves the button enabled, so the refusal has
    // to come from the server.
    press("ai-debug-sandbox-button", "adminAiDebug", "runSandboxSync");
    EXPECT_EQ(box("ai-debug-sandbox-result")->title(), QStringLiteral("沙盒保存验证失败"));
}

TEST_F(AiDebugPageTest, BrokenPayloadsPreviewOrSayWhyAndFailedCallsShowTheirMessage) {
    // A child that points back at its parent: a hard diagnostic, yet the
    // preview draws it.
    paste(payloadText(12, [](platform::json::Json& json) {
        auto& first = json["nodes"][0];
        // The node becomes its own child, the shortest loop there can be. Building the map must
        // still come to an end.
        first["childrenIds"].push_back(first["id"]);
    }));
    press("ai-debug-validate-button", "adminAiDebug", "validateDraftJson");
    EXPECT_FALSE(page->state().validation->valid());
    ASSERT_TRUE(visible(QStringLiteral("ai-debug-preview-ready")));
    EXPECT_TRUE(page->preview()->map());
    EXPECT_TRUE(page->preview()->buildError().isEmpty());

    // A child naming no node cannot be indexed: the card says why.
    paste(payloadText(12, [](platform::json::Json& json) {
        // The id is well formed but belongs to none of the twelve nodes.
        json["nodes"][0]["childrenIds"].push_back("3f2504e0-4f89-41d3-9a0c-0305e82c39ff");
    }));
    press("ai-debug-validate-button", "adminAiDebug", "validateDraftJson");
    // The map and the error exclude each other: no map here and a reason, the reverse of the case
    // above.
    EXPECT_FALSE(page->preview()->map());
    EXPECT_FALSE(page->preview()->buildError().isEmpty());
    EXPECT_TRUE(visible(QStringLiteral("ai-debug-preview-error")));
    // The user must be able to correct the text and check again after a failed build.
    EXPECT_TRUE(visible<QAbstractButton>(QStringLiteral("ai-debug-validate-button"))->isEnabled());
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_index_error"));

    // An expired session answers a ServerException: "请求失败" with its text.
    server.on(QStringLiteral("adminAiDebug"), QStringLiteral("getPreviewSession"),
              testing_support::serverExceptionResponse(400, QStringLiteral("预览会话不存在或已过期"),
                                                       protocol::models::ErrorType::InvalidOperationError));
    // A sound payload, so the overridden session read is the only thing that can fail.
    paste(payloadText(12));
    press("ai-debug-preview-button", "adminAiDebug", "createPreviewSession");
    // The creation itself succeeds, which is what press() waited for; the failure arrives with the
    // read that follows.
    ASSERT_TRUE(waitUntil([&] { return box("ai-debug-request-failed") != nullptr; }, 20000));
    EXPECT_EQ(box("ai-debug-request-failed")->title(), QStringLiteral("请求失败"));
    EXPECT_EQ(box("ai-debug-request-failed")->message(), QStringLiteral("预览会话不存在或已过期"));
    // The failed call leaves the earlier check result in place, but without a session the sandbox
    // stays closed.
    EXPECT_TRUE(page->state().validation->valid());
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("ai-debug-sandbox-button"))->isEnabled());

    // A section node's tap opens no node page, only its notice.
    paste(payloadText(30));
    press("ai-debug-validate-button", "adminAiDebug", "validateDraftJson");
    const auto& nodes = page->state().previewPayload()->nodes();
    const auto section = std::find_if(nodes.begin(), nodes.end(), [](const auto& node) {
        return node->kind() == protocol::models::ServerNodeKind::section;
    });
    // The iterator is dereferenced below, so a payload without a section has to stop the test
    // here.
    ASSERT_NE(section, nodes.end());
    // Goes straight to the tap's handler, which spares the test from finding the node's place on
    // the map.
    page->preview()->tapNode(*section);
    ASSERT_TRUE(shows(QStringLiteral("ai-debug-section-dialog")));
    renderWithDialogs(QStringLiteral("admin_ai_debug_section_dialog"));
    // Its one button closes it, and the tap's wait for the dialog ends.
    auto* notice = visible(QStringLiteral("ai-debug-section-dialog"));
    // The button is found by its text, as the dialog is known here only by its object name.
    QAbstractButton* dismiss = nullptr;
    for (auto* button : notice->findChildren<QAbstractButton*>())
        if (button->text() == platform::ui::kitText::dismiss) dismiss = button;
    ASSERT_TRUE(dismiss);
    dismiss->click();
    // The dialog's scope must be released before the test goes on with the page itself.
    EXPECT_TRUE(waitUntil([&] {
        return container->read(app::dialogs::activeScopeProvider).scope != app::dialogs::AppFocusScope::dialog;
    }));

    // The layout follows the page's width and keeps the state.
    scope->resize(1100, 900);
    // Wide at 1100 and narrow again at 900, so the switch lies between the two. The check result
    // must survive the move.
    ASSERT_TRUE(waitUntil([&] { return page->isWide(); }, 20000));
    EXPECT_TRUE(page->state().validation);
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_wide"));
    scope->resize(900, 900);
    EXPECT_TRUE(waitUntil([&] { return !page->isWide(); }, 20000));
}

TEST_F(AiDebugPageTest, APromptContextIsExportedEditedAndCopied) {
    platform::richtext::MemoryClipboardBridge clipboard;
    // Declared after the clipboard it takes, and therefore destroyed before it.
    platform::richtext::ClipboardBridgeOverride useClipboard(clipboard);
    auto* panel = visible<admin::AiPromptContextPanel>(QStringLiteral("ai-debug-prompt-context-panel"));
    ASSERT_TRUE(panel);
    for (const char* id : {"0", "-2", "abc"}) {
        panel->spectrumIdField()->setText(QString::fromLatin1(id));
        // A plain click, because these ids are refused on the page and press() would wait in vain
        // for a server call.
        click(QStringLiteral("ai-debug-list-nodes-button"));
        EXPECT_EQ(box("ai-debug-prompt-message")->message(), QStringLiteral("请先输入有效的 Spectrum.id。")) << id;
    }
    // None of the refused ids may have reached the server.
    EXPECT_EQ(calls("adminSpectrumExport", "getSpectrumNodeSummaries"), 0u);
    panel->spectrumIdField()->setText(QStringLiteral("1001"));
    press("ai-debug-list-nodes-button", "adminSpectrumExport", "getSpectrumNodeSummaries");
    // The fixture's spectrum has 30 nodes and the list shows 12, which leaves 18.
    EXPECT_TRUE(visible<QLabel>(QStringLiteral("ai-debug-parent-node-lines"))->text().endsWith(QStringLiteral("还有 18 个节点未显示")));

    // Read from the store, so the anchor exists whatever ids the builder produced.
    const auto root = spectra->store().spectrum(1001)->doc["spectrum"]["rootNodeOrder"][0].get<std::string>();
    panel->parentNodeField()->setText(QStringLiteral("3f2504e0-4f89-41d3-9a0c"));
    click(QStringLiteral("ai-debug-export-context-button"));
    EXPECT_EQ(box("ai-debug-prompt-message")->message(), QStringLiteral("父节点 UUID 格式不正确。"));
    // Typed in capitals and with blanks around it; the request checked below has to carry the
    // store's spelling.
    panel->parentNodeField()->setText(QStringLiteral(" ") + QString::fromStdString(root).toUpper() + QStringLiteral(" "));
    press("ai-debug-export-context-button", "adminAiPromptContext", "createPromptContext");
    const auto sent = server.requestsTo(QStringLiteral("adminAiPromptContext"), QStringLiteral("createPromptContext"));
    EXPECT_EQ(sent[0].args["request"]["anchorNodeId"], root);
    EXPECT_EQ(sent[0].args["request"]["spectrumId"], 1001);
    ASSERT_TRUE(page->state().promptContext);
    // Each button is as wide as its text again once the export is over.
    QCoreApplication::processEvents();
    for (const char* name : {"ai-debug-list-nodes-button", "ai-debug-export-context-button", "ai-debug-copy-prompt-button",
                             "ai-debug-validate-button", "ai-debug-preview-button"}) {
        auto* button = visible<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
    }
    EXPECT_EQ(box("ai-debug-prompt-context-summary")->title(), QStringLiteral("上下文已生成"));
    EXPECT_TRUE(box("ai-debug-prompt-context-summary")->message().startsWith(QStringLiteral("mode=anchoredSubtreeReplacement，节点 ")));
    // A copy of its own, since the page drops the context later in this test.
    const QString prompt = page->state().promptContext->promptMarkdown();
    EXPECT_EQ(panel->promptEditor()->text(), prompt);
    EXPECT_FALSE(visible(QStringLiteral("ai-debug-parent-node-lines")) == nullptr);

    // An edit, then "重置"; the copy carries the instruction under its heading.
    panel->promptEditor()->setText(QStringLiteral("改过的提示词"));
    click(QStringLiteral("ai-debug-prompt-reset-button"));
    // Reset goes back to the exported text, not to an empty editor.
    EXPECT_EQ(panel->promptEditor()->text(), prompt);
    panel->instructionField()->setText(QStringLiteral("  新增两道练习题 "));
    click(QStringLiteral("ai-debug-copy-prompt-button"));
    // Copying finishes in a later turn and calls no server, so the message box itself is waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return box("ai-debug-copy-message") != nullptr; }, 20000));
    EXPECT_EQ(box("ai-debug-copy-message")->title(), QStringLiteral("复制成功"));
    EXPECT_EQ(box("ai-debug-copy-message")->message(), QStringLiteral("提示词上下文（含用户指令）已复制。"));
    // The blanks typed around the instruction are gone, and the prompt before the heading is
    // unchanged.
    EXPECT_EQ(clipboard.contents.text, prompt + QStringLiteral("\n\n## 用户指令\n\n新增两道练习题"));
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_prompt_context"));

    clipboard.failingWrites = true;
    click(QStringLiteral("ai-debug-copy-prompt-button"));
    // The box from the first copy is still there, so its presence proves nothing; the wait is for
    // the new title.
    ASSERT_TRUE(waitUntil([&] { return box("ai-debug-copy-message")->title() == QStringLiteral("复制失败"); }, 20000));
    EXPECT_EQ(box("ai-debug-copy-message")->message(), QStringLiteral("复制失败：Writing the clipboard failed"));
    for (const char* name : {"ai-debug-list-nodes-button", "ai-debug-export-context-button", "ai-debug-copy-prompt-button"}) {
        auto* button = visible<QAbstractButton>(QString::fromLatin1(name));
        EXPECT_GE(button->width(), button->sizeHint().width()) << name << " late";
    }
    // Scrolls each area that contains the message, so that it is in sight in the render.
    for (auto* area : scope->findChildren<QScrollArea*>())
        if (area->isAncestorOf(box("ai-debug-copy-message"))) area->ensureWidgetVisible(box("ai-debug-copy-message"), 0, 200);
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_copy_failed"));

    // The checkbox drops the context and hides the instruction.
    click(QStringLiteral("ai-debug-include-problem-contents"));
    // The exported text was made under the old setting, so it must not stay available for copying.
    EXPECT_FALSE(page->state().promptContext);
    EXPECT_FALSE(page->state().includeProblemContents);
    EXPECT_FALSE(visible(QStringLiteral("ai-debug-additional-instructions-input")));
    EXPECT_FALSE(visible(QStringLiteral("ai-debug-prompt-context-result")));

    // An unknown anchor is the server's refusal.
    panel->parentNodeField()->setText(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c39ff"));
    // This id has the right form and passes the page's own check, so the call goes out and press()
    // can be used again.
    press("ai-debug-export-context-button", "adminAiPromptContext", "createPromptContext");
    EXPECT_EQ(box("ai-debug-prompt-message")->title(), QStringLiteral("上下文导出失败"));
    EXPECT_EQ(box("ai-debug-prompt-message")->message(), QStringLiteral("父节点不在该题谱中"));
}

TEST_F(AiDebugPageTest, AContextAboveTheLimitCannotBeCopied) {
    // The assignment destroys the model from SetUp, and install then puts the new one's handlers
    // in place; no request may fall between the two. A limit of 1000 characters is far below what
    // the context of 30 nodes takes.
    debug = std::make_unique<testing_support::AiDebugModel>(
        model, *spectra, testing_support::AiDebugModel::Options{.hardWarningChars = 1000});
    debug->install(server);
    auto* panel = visible<admin::AiPromptContextPanel>(QStringLiteral("ai-debug-prompt-context-panel"));
    panel->spectrumIdField()->setText(QStringLiteral("1001"));
    panel->parentNodeField()->setText(
        QString::fromStdString(spectra->store().spectrum(1001)->doc["spectrum"]["rootNodeOrder"][0].get<std::string>()));
    press("ai-debug-export-context-button", "adminAiPromptContext", "createPromptContext");
    // The export itself succeeds and its summary is shown; only copying is barred.
    EXPECT_EQ(box("ai-debug-prompt-context-summary")->title(), QStringLiteral("上下文过大"));
    EXPECT_FALSE(visible<QAbstractButton>(QStringLiteral("ai-debug-copy-prompt-button"))->isEnabled());
    account_testing::renderToPng(*scope, QStringLiteral("admin_ai_debug_hard_warning"));
    admins->removeOperator(console_testing::kOperatorAuth);
    // The right is tested on the call itself, not just at sign-in: the session is unchanged, yet
    // the server now answers 403.
    EXPECT_EQ(testing_support::rpcFailureStatus(client->adminAiDebug().validateDraftJson(QStringLiteral("{}"))), 403);
}

}  // namespace

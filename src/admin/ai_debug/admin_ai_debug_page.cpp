/*
 * Runs the admin prompt-debug page from one state struct. A server action checks busy(), sets its
 * own flag, clears results that no longer apply and calls refresh(); after the await it stores the
 * answer or a failure text, drops the flag and refreshes again. The actions build on one another:
 * runSandbox() needs the session that runPreview() stored, and runCopy() needs the context that
 * runExport() stored. Layout is separate from this: applyLayout() moves the same control card and
 * preview between a wide and a narrow host, so switching loses no input or result.
 */
#include "admin/ai_debug/admin_ai_debug_page.h"

#include "admin/ai_debug/admin_ai_debug_preview.h"
#include "admin/ai_debug/ai_debug_status_box.h"
#include "admin/ai_debug/ai_prompt_context_panel.h"
#include "admin/ai_debug/prompt_context_lines.h"
#include "admin/ai_debug/prompt_editor.h"
#include "admin/common/console_failure.h"
#include "admin/page_failure_text.h"
#include "admin/panels/console_form.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using platform::ui::Button;
using platform::ui::ButtonVariant;

using DiagnosticList = std::vector<protocol::models::Ptr<protocol::models::AdminAiDebugDiagnostic>>;

// Widths in Qt's logical pixels: a page 1100 wide counts as wide, 1099 as narrow. At 1100 the
// preview gets 1100 - 2 * 16 margin - 16 spacing - 460 = 592.
constexpr int kWideFrom = 1100;
constexpr int kControlWidth = 460;

// The control column's raised card.
class RaisedCard : public platform::ui::Themed<QWidget> {
public:
    RaisedCard() { setObjectName(QStringLiteral("ai-debug-control-card")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme().colors.border, 1));
        painter.setBrush(theme().colors.card);
        // A pen of width 1 is centred on its path, so the half-pixel inset keeps the border inside
        // the widget. For a 100 by 50 card the path runs from 0.5 to 99.5 across and from 0.5 to
        // 49.5 down.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Returns a box without a parent, so the caller must add it to a layout to give it an owner.
// `list` receives the inner layout that fillDiagnostics() empties; the heading sits in the outer
// column and survives that.
QWidget* hiddenList(QVBoxLayout*& list, const QString& heading) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(consoleHeading(heading));
    list = new QVBoxLayout;
    list->setSpacing(8);
    column->addLayout(list);
    box->hide();
    return box;
}

}  // namespace

AdminAiDebugPage::AdminAiDebugPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-ai-debug-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    controlCard_ = new RaisedCard;
    auto* column = new QVBoxLayout(controlCard_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(consoleTitle(QStringLiteral("AI 提示词调试")));
    auto* lead = new platform::ui::Label(QStringLiteral("粘贴 AiGenerationDraftPayload JSON，先做协议校验，再创建只读预览会话。"),
                                         platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
    lead->setWordWrap(true);
    column->addWidget(lead);
    rawJson_ = new platform::ui::TextArea(12, 18);
    rawJson_->setObjectName(QStringLiteral("ai-debug-json-input"));
    rawJson_->setPlaceholderText(QStringLiteral("{\"nodes\": [...], \"rootNodeOrder\": [...]}"));
    column->addWidget(rawJson_);
    // The buttons wrap when the column is narrower than their row.
    auto* buttonRow = new QWidget;
    auto* buttons = new content::toolbar::WrappingRunLayout(buttonRow, 8, 8);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setRunAlignment(Qt::AlignLeft);
    validateButton_ = new Button(QStringLiteral("校验 JSON"));
    validateButton_->setObjectName(QStringLiteral("ai-debug-validate-button"));
    previewButton_ = new Button(QStringLiteral("真实预览"), ButtonVariant::secondary);
    previewButton_->setObjectName(QStringLiteral("ai-debug-preview-button"));
    sandboxButton_ = new Button(QStringLiteral("沙盒保存验证"), ButtonVariant::outline);
    sandboxButton_->setObjectName(QStringLiteral("ai-debug-sandbox-button"));
    buttons->addWidget(validateButton_);
    buttons->addWidget(previewButton_);
    buttons->addWidget(sandboxButton_);
    column->addWidget(buttonRow);
    debugBox_ = new AiDebugStatusBox;
    debugBox_->setObjectName(QStringLiteral("ai-debug-request-failed"));
    column->addWidget(debugBox_);
    validBox_ = new AiDebugStatusBox;
    validBox_->setObjectName(QStringLiteral("ai-debug-validation-passed"));
    column->addWidget(validBox_);
    diagnosticsBox_ = hiddenList(diagnosticsList_, QStringLiteral("诊断结果"));
    diagnosticsBox_->setObjectName(QStringLiteral("ai-debug-diagnostics"));
    column->addWidget(diagnosticsBox_);
    sandboxBox_ = new AiDebugStatusBox;
    sandboxBox_->setObjectName(QStringLiteral("ai-debug-sandbox-result"));
    column->addWidget(sandboxBox_);
    sandboxDiagnosticsBox_ = hiddenList(sandboxDiagnosticsList_, QStringLiteral("沙盒诊断"));
    column->addWidget(sandboxDiagnosticsBox_);
    column->addSpacing(16);
    context_ = new AiPromptContextPanel;
    column->addWidget(context_);
    column->addStretch(1);

    preview_ = new AdminAiDebugPreview(container_);

    wideHost_ = new QWidget;
    wideRow_ = new QHBoxLayout(wideHost_);
    wideRow_->setContentsMargins(16, 16, 16, 16);
    wideRow_->setSpacing(16);
    controlScroll_ = new platform::ui::ScrollArea;
    controlScroll_->setFixedWidth(kControlWidth);
    controlScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wideRow_->addWidget(controlScroll_, 0);
    narrowScroll_ = new platform::ui::ScrollArea;
    auto* narrowBody = new QWidget;
    narrowColumn_ = new QVBoxLayout(narrowBody);
    narrowColumn_->setContentsMargins(16, 16, 16, 16);
    narrowColumn_->setSpacing(16);
    narrowColumn_->addStretch(1);
    narrowScroll_->setWidget(narrowBody);
    outer->addWidget(wideHost_);
    outer->addWidget(narrowScroll_);
    // Gives the control card and the preview their first parent and place. The first resize then
    // moves them if the page turns out to be wide.
    applyLayout(false);

    // Turns a member coroutine into a slot. The coroutine is started detached, with no caller
    // awaiting it, which is why the actions catch request errors themselves and turn them into
    // text in `state_`.
    const auto start = [this](QCoro::Task<> (AdminAiDebugPage::*action)(), const char* name) {
        return [this, action, name] { platform::async::startDetached((this->*action)(), QString::fromLatin1(name)); };
    };
    connect(validateButton_, &QAbstractButton::clicked, this, start(&AdminAiDebugPage::runValidate, "AdminAiDebugPage.validate"));
    connect(previewButton_, &QAbstractButton::clicked, this, start(&AdminAiDebugPage::runPreview, "AdminAiDebugPage.preview"));
    connect(sandboxButton_, &QAbstractButton::clicked, this, start(&AdminAiDebugPage::runSandbox, "AdminAiDebugPage.sandbox"));
    connect(context_, &AiPromptContextPanel::listPressed, this, start(&AdminAiDebugPage::runListNodes, "AdminAiDebugPage.list"));
    connect(context_, &AiPromptContextPanel::exportPressed, this, start(&AdminAiDebugPage::runExport, "AdminAiDebugPage.export"));
    connect(context_, &AiPromptContextPanel::copyPressed, this, start(&AdminAiDebugPage::runCopy, "AdminAiDebugPage.copy"));
    connect(context_, &AiPromptContextPanel::includeProblemContentsChanged, this,
            [this](bool include) { setIncludeProblemContents(include); });
    // The text areas grow with their text; the narrow column grows with them.
    for (auto* area : {rawJson_, context_->instructionField()})
        connect(area, &platform::ui::TextArea::textChanged, this, [this] { fitNarrowBody(); });
    connect(context_->promptEditor(), &PromptEditor::textChanged, this, [this] { fitNarrowBody(); });
    // Puts the exported markdown back and so discards edits made in the editor. Without a current
    // export, for instance after the include option changed, the press does nothing.
    connect(context_, &AiPromptContextPanel::resetPressed, this, [this] {
        if (state_.promptContext) context_->promptEditor()->setText(state_.promptContext->promptMarkdown());
    });
    refresh();
}

void AdminAiDebugPage::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    // The widgets move only when the width crosses the limit, but the narrow body is fitted on
    // every resize, because wrapped text changes height with any change of width.
    if (wide != wide_ || !laidOut_) applyLayout(wide);
    fitNarrowBody();
}

void AdminAiDebugPage::fitNarrowBody() {
    // The scroll area sizes its body by the plain size hints, which leave
    // out how far the wrapping rows and lines grow: the body asks for the
    // height its width needs.
    if (wide_) return;
    auto* body = narrowScroll_->widget();
    // Measures the viewport, not the page, since a scroll bar can take part of the width. A width
    // of zero gives no meaningful wrapped height and is skipped.
    const int width = narrowScroll_->viewport()->width();
    if (body && width > 0) body->setMinimumHeight(narrowColumn_->totalHeightForWidth(width));
}

// Moves the control card and the preview into the host for the given mode and shows that host
// alone. `wide_` is set first because fitNarrowBody() and isWide() read it.
void AdminAiDebugPage::applyLayout(bool wide) {
    wide_ = wide;
    laidOut_ = true;
    if (wide) {
        narrowColumn_->removeWidget(controlCard_);
        narrowColumn_->removeWidget(preview_);
        // The scroll area becomes the owner of the card here and would delete it if another widget
        // were set, so the way back to the narrow layout has to go through takeWidget().
        controlScroll_->setWidget(controlCard_);
        wideRow_->addWidget(preview_, 1, Qt::AlignTop);
        preview_->setFixedHeight(720);
    } else {
        // takeWidget() gives the card back without deleting it. The check covers the constructor's
        // call, when this scroll area does not hold the card yet.
        if (controlScroll_->widget() == controlCard_) (void)controlScroll_->takeWidget();
        wideRow_->removeWidget(preview_);
        // Indexes 0 and 1 keep both widgets above the stretch from the constructor, which stays
        // last and takes up spare height.
        narrowColumn_->insertWidget(0, controlCard_);
        narrowColumn_->insertWidget(1, preview_);
        preview_->setFixedHeight(640);
    }
    // Qt hides a widget when its parent changes, so both are shown again. This has to follow the
    // insertion: show() on a widget without a parent would open it as a window of its own.
    controlCard_->show();
    preview_->show();
    wideHost_->setVisible(wide);
    narrowScroll_->setVisible(!wide);
}

// Replaces the tiles in `host`. A layout item does not own its widget, so the two are deleted
// separately, the widget first because it is reached through the item. takeAt(0) returns null once
// the layout is empty, which ends the loop.
void AdminAiDebugPage::fillDiagnostics(
    QVBoxLayout* host, const std::vector<protocol::models::Ptr<protocol::models::AdminAiDebugDiagnostic>>& list) {
    while (auto* item = host->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& each : list) host->addWidget(new AiDebugDiagnosticTile(*each));
}

// Writes the whole state out to the widgets and can be called after any change. While a validation
// runs, for example, its button reads "校验中..." and busy() is what locks the JSON field and the
// three buttons.
void AdminAiDebugPage::refresh() {
    const bool busy = state_.busy();
    rawJson_->setEnabled(!busy);
    validateButton_->setText(state_.validating ? QStringLiteral("校验中...") : QStringLiteral("校验 JSON"));
    validateButton_->setEnabled(!busy);
    previewButton_->setText(state_.creatingPreview ? QStringLiteral("创建中...") : QStringLiteral("真实预览"));
    previewButton_->setEnabled(!busy);
    sandboxButton_->setText(state_.sandboxing ? QStringLiteral("验证中...") : QStringLiteral("沙盒保存验证"));
    sandboxButton_->setEnabled(!busy && state_.canSandbox());
    if (state_.debugMessage)
        debugBox_->present(AiDebugAccent::error, QStringLiteral("请求失败"), *state_.debugMessage);
    else
        debugBox_->hide();

    const auto& validation = state_.validation;
    if (validation && validation->valid())
        validBox_->present(AiDebugAccent::primary, QStringLiteral("校验通过"), QStringLiteral("JSON 已通过协议归一化与脏数据检查。"));
    else
        validBox_->hide();
    // Rebuilds the tiles only for a different result, as refresh() also runs for unrelated
    // changes. The stored pointer is compared, never followed, since its object may be gone. The
    // actions reset the result and refresh before awaiting, which puts null here first, so a new
    // object at a reused address still counts as new.
    if (validation.get() != shownValidation_) {
        shownValidation_ = validation.get();
        // A passed validation gets an empty list even if it carries diagnostics, in step with the
        // box, which is hidden for it below.
        fillDiagnostics(diagnosticsList_, validation && !validation->valid() ? validation->diagnostics()
                                                                              : DiagnosticList{});
    }
    diagnosticsBox_->setVisible(validation && !validation->valid());

    const auto& sandbox = state_.sandboxResult;
    if (sandbox) {
        // The counts go under success and failure alike: 3 content ids and 2 scope refs read "题目映射
        // 3 个，flow scope 2 个。".
        const QString counts = QStringLiteral("题目映射 ") + QString::number(sandbox->syncedProblemContentIds().size()) +
                               QStringLiteral(" 个，flow scope ") + QString::number(sandbox->syncedFlowScopeRefs().size()) +
                               QStringLiteral(" 个。");
        if (sandbox->success())
            sandboxBox_->present(AiDebugAccent::primary, QStringLiteral("沙盒保存验证通过"),
                                 QStringLiteral("沙盒题谱 ") +
                                     (sandbox->sandboxSpectrumId() ? QString::number(*sandbox->sandboxSpectrumId()) : QString()) +
                                     QStringLiteral(" 已通过 node.sync 保存并重读。\n") + counts);
        else
            sandboxBox_->present(AiDebugAccent::error, QStringLiteral("沙盒保存验证失败"),
                                 sandbox->errorMessage().value_or(QStringLiteral("沙盒保存未通过。")) + u'\n' + counts);
    } else {
        sandboxBox_->hide();
    }
    if (sandbox.get() != shownSandbox_) {
        shownSandbox_ = sandbox.get();
        fillDiagnostics(sandboxDiagnosticsList_, sandbox ? sandbox->diagnostics() : DiagnosticList{});
    }
    // Unlike the validation list, this one also appears after a success, provided that the result
    // carries diagnostics.
    sandboxDiagnosticsBox_->setVisible(sandbox && !sandbox->diagnostics().empty());

    context_->refresh(state_);
    // Handed over on every refresh. setPayload() returns early when the payload is the one it
    // already has, so such a refresh does not rebuild the map.
    preview_->setPayload(state_.previewPayload(),
                         state_.previewSession ? std::optional(state_.previewSession->debugPreviewId()) : std::nullopt);
    // Comes last because boxes shown, hidden or refilled above change the height that the narrow
    // column needs.
    fitNarrowBody();
}

QCoro::Task<> AdminAiDebugPage::runValidate() {
    if (state_.busy()) co_return;
    state_.validating = true;
    state_.debugMessage.reset();
    // The preview session and the sandbox result go together with the old validation, since they
    // describe an earlier check and not the text being sent now.
    state_.validation.reset();
    state_.previewSession.reset();
    state_.sandboxResult.reset();
    refresh();
    // The page can be destroyed while the request is pending, and this pointer then becomes null.
    // It is checked after the await and again in the catch block, before `state_` or `container_`
    // is touched.
    const QPointer<AdminAiDebugPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)->adminAiDebug().validateDraftJson(rawJson_->text());
        if (!self) co_return;
        state_.validation = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        state_.debugMessage = pageFailureText(container_, std::current_exception());
    }
    // Success and failure both arrive here, so a failed request does not leave the page locked.
    state_.validating = false;
    refresh();
}

// Works in two requests: the first creates a session and returns its validation, the second
// fetches the session by id. A draft that fails validation is not an error here: its diagnostics
// are shown and the second request is left out, as it is when the id is empty.
QCoro::Task<> AdminAiDebugPage::runPreview() {
    if (state_.busy()) co_return;
    state_.creatingPreview = true;
    state_.debugMessage.reset();
    state_.validation.reset();
    state_.previewSession.reset();
    state_.sandboxResult.reset();
    refresh();
    const QPointer<AdminAiDebugPage> self(this);
    try {
        auto& calls = container_.read(app::state::clientProvider)->adminAiDebug();
        auto created = co_await calls.createPreviewSession(rawJson_->text());
        if (!self) co_return;
        state_.validation = created->validation();
        if (state_.validation && state_.validation->valid() && !created->debugPreviewId().isEmpty()) {
            // Shows the validation result while the session is still loading; `creatingPreview`
            // stays set, so the button keeps its progress text.
            refresh();
            // Reads the client from the container again and does not carry `calls` over the first
            // await, so the request uses the client that is current by now.
            auto session = co_await container_.read(app::state::clientProvider)
                               ->adminAiDebug()
                               .getPreviewSession(created->debugPreviewId());
            if (!self) co_return;
            state_.previewSession = std::move(session);
        }
    } catch (...) {
        if (!self) co_return;
        // If the second request failed, the validation from the first is kept, so "校验通过" can stand
        // next to this error.
        state_.debugMessage = pageFailureText(container_, std::current_exception());
    }
    state_.creatingPreview = false;
    refresh();
}

// Sends just the id of the stored preview session, not the text in the field, so edits made after
// the preview have no part in the result. Validation and session are kept, as they still describe
// what is being saved.
QCoro::Task<> AdminAiDebugPage::runSandbox() {
    if (state_.busy()) co_return;
    const QString id = state_.previewSession ? state_.previewSession->debugPreviewId() : QString();
    // The method is public and can be called without the button, so it checks for a session itself
    // and answers with a message, before any flag is set.
    if (id.isEmpty()) {
        state_.debugMessage = QStringLiteral("请先创建真实预览会话。");
        state_.sandboxResult.reset();
        refresh();
        co_return;
    }
    state_.sandboxing = true;
    state_.debugMessage.reset();
    state_.sandboxResult.reset();
    refresh();
    const QPointer<AdminAiDebugPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)->adminAiDebug().runSandboxSync(id);
        if (!self) co_return;
        state_.sandboxResult = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        state_.debugMessage = pageFailureText(container_, std::current_exception());
    }
    state_.sandboxing = false;
    refresh();
}

QCoro::Task<> AdminAiDebugPage::runListNodes() {
    if (state_.busy()) co_return;
    const auto spectrumId = readSpectrumId(context_->spectrumIdField()->text());
    if (!spectrumId) {
        state_.promptMessage = QStringLiteral("请先输入有效的 Spectrum.id。");
        // Nodes listed for an earlier id would no longer match the field, so they are dropped on
        // bad input as well as before a new request.
        state_.parentNodes.clear();
        refresh();
        co_return;
    }
    // This half of the page reports through `promptMessage`, which leaves the draft's own error
    // and results alone. An earlier export is kept too and can still be copied after the listing.
    state_.listingNodes = true;
    state_.promptMessage.reset();
    state_.copyMessage.reset();
    state_.parentNodes.clear();
    refresh();
    const QPointer<AdminAiDebugPage> self(this);
    try {
        auto answer =
            co_await container_.read(app::state::clientProvider)->adminSpectrumExport().getSpectrumNodeSummaries(*spectrumId);
        if (!self) co_return;
        state_.parentNodes = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        state_.promptMessage = pageFailureText(container_, std::current_exception());
    }
    state_.listingNodes = false;
    refresh();
}

QCoro::Task<> AdminAiDebugPage::runExport() {
    if (state_.busy()) co_return;
    const auto spectrumId = readSpectrumId(context_->spectrumIdField()->text());
    const QString anchorText = context_->parentNodeField()->text().trimmed();
    // Captures `this` without a guard because it runs before the first co_await, while the page
    // must still exist. It leaves `promptContext` alone, so a mistyped id does not cost the user
    // an earlier export.
    const auto fail = [this](const char* message) {
        state_.promptMessage = QString::fromUtf8(message);
        refresh();
    };
    if (!spectrumId) co_return fail("请先输入有效的 Spectrum.id。");
    if (anchorText.isEmpty()) co_return fail("请先输入父节点 UUID。");
    // Checked after the empty case so that a missing and a malformed id get different messages;
    // the value it yields is what Uuid::parse() receives below.
    const auto anchor = readStandardUuid(anchorText);
    if (!anchor) co_return fail("父节点 UUID 格式不正确。");
    state_.exportingContext = true;
    state_.promptMessage.reset();
    state_.copyMessage.reset();
    state_.promptContext.reset();
    refresh();
    const QPointer<AdminAiDebugPage> self(this);
    try {
        // Built inside the try block, so an exception from parsing or creating the request also
        // ends as a message and the busy flag is still cleared.
        const auto request = protocol::models::AdminAiPromptContextRequest::create(
            {.spectrumId = *spectrumId,
             .anchorNodeId = protocol::Uuid::parse(*anchor),
             .includeProblemContents = state_.includeProblemContents});
        auto answer = co_await container_.read(app::state::clientProvider)->adminAiPromptContext().createPromptContext(request);
        if (!self) co_return;
        // Has to come before the next line, which moves `answer` away. It overwrites whatever was
        // edited in the prompt editor.
        context_->promptEditor()->setText(answer->promptMarkdown());
        state_.promptContext = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        state_.promptMessage = pageFailureText(container_, std::current_exception());
    }
    state_.exportingContext = false;
    refresh();
}

void AdminAiDebugPage::setIncludeProblemContents(bool include) {
    state_.includeProblemContents = include;
    // An export made with the other setting no longer fits, so it is dropped; runCopy() then does
    // nothing until a new export arrives.
    state_.promptContext.reset();
    state_.copyMessage.reset();
    refresh();
}

// Copies the editor's present text, edits included, and not the markdown as exported. A context
// with a hard warning is refused without a message.
QCoro::Task<> AdminAiDebugPage::runCopy() {
    if (!state_.promptContext || state_.promptContext->hasHardWarning() || state_.busy()) co_return;
    const QString instruction = context_->instructionField()->text().trimmed();
    const QString text = promptCopyText(context_->promptEditor()->text(), instruction);
    const QPointer<AdminAiDebugPage> self(this);
    try {
        co_await platform::richtext::clipboardBridge().writeText(text);
        if (!self) co_return;
        state_.copySucceeded = true;
        // The instruction was trimmed above, so one made of spaces alone counts as empty and gets
        // the shorter message.
        state_.copyMessage = instruction.isEmpty() ? QStringLiteral("提示词上下文已复制。")
                                                   : QStringLiteral("提示词上下文（含用户指令）已复制。");
    } catch (...) {
        if (!self) co_return;
        state_.copySucceeded = false;
        state_.copyMessage = QStringLiteral("复制失败：") +
                             describeActionError(std::current_exception(), QStringLiteral("剪贴板不可用"));
    }
    refresh();
}

}  // namespace admin

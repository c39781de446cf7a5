/*
 * Lays out the controls for exporting a parent node's context and shows what came back. The
 * constructor builds the widgets once and turns button clicks and the checkbox's changes into the
 * panel's signals; refresh then sets captions, enabled states, visibility and result texts from
 * the page's state. The panel keeps no copy of that state, so a change there shows only after the
 * next refresh. What the user types stays in the fields, which the owner reaches through the
 * accessors.
 */
#include "admin/ai_debug/ai_prompt_context_panel.h"

#include "admin/ai_debug/ai_debug_status_box.h"
#include "admin/ai_debug/prompt_context_lines.h"
#include "admin/ai_debug/prompt_editor.h"
#include "admin/panels/console_form.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace admin {

namespace {

using platform::ui::Button;
using platform::ui::ButtonVariant;

}  // namespace

// Most child widgets are created without a parent and get one when a layout takes them in, so Qt
// deletes them with the panel. The instruction, node list and result blocks are not hidden here:
// refresh decides their visibility and has to run before the panel is first shown, or they would
// stand there empty. The status boxes hide themselves on construction.
AiPromptContextPanel::AiPromptContextPanel(QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("ai-debug-prompt-context-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(consoleHeading(QStringLiteral("父节点上下文导出")));
    auto* lead = new platform::ui::Label(
        QStringLiteral("导出现有父节点子树，生成可复制给 AI 的上下文和 AiGenerationDraftEnvelope 输出要求。"),
        platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    lead->setWordWrap(true);
    column->addWidget(lead);
    spectrumId_ = new platform::ui::TextField;
    spectrumId_->setObjectName(QStringLiteral("ai-debug-spectrum-id-input"));
    // The hint only asks an on-screen keyboard for digits. Other characters can still be typed or
    // pasted, so the text has to be parsed before use, as readSpectrumId does.
    spectrumId_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(labelled(QStringLiteral("Spectrum.id"), spectrumId_));
    parentNode_ = new platform::ui::TextField;
    parentNode_->setObjectName(QStringLiteral("ai-debug-anchor-node-id-input"));
    column->addWidget(labelled(QStringLiteral("父节点 UUID"), parentNode_));
    include_ = new platform::ui::Checkbox(QStringLiteral("导出题目正文与答案"));
    include_->setObjectName(QStringLiteral("ai-debug-include-problem-contents"));
    // Agrees with the default of includeProblemContents in the page's state. It is set before
    // toggled is connected below, so no signal leaves the panel.
    include_->setChecked(true);
    column->addWidget(include_, 0, Qt::AlignLeft);
    auto* includeNote = new platform::ui::Label(QStringLiteral("关闭后会减少上下文，但 AI 不得修改既有题目正文。"),
                                                platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    includeNote->setWordWrap(true);
    column->addWidget(includeNote);
    // The buttons wrap when the column is narrower than their row.
    auto* buttonRow = new QWidget;
    auto* buttons = new content::toolbar::WrappingRunLayout(buttonRow, 8, 8);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setRunAlignment(Qt::AlignLeft);
    listButton_ = new Button(QStringLiteral("查看父节点列表"), ButtonVariant::outline);
    listButton_->setObjectName(QStringLiteral("ai-debug-list-nodes-button"));
    exportButton_ = new Button(QStringLiteral("导出父节点上下文"), ButtonVariant::secondary);
    exportButton_->setObjectName(QStringLiteral("ai-debug-export-context-button"));
    copyButton_ = new Button(QStringLiteral("复制完整提示词"), ButtonVariant::outline);
    copyButton_->setObjectName(QStringLiteral("ai-debug-copy-prompt-button"));
    buttons->addWidget(listButton_);
    buttons->addWidget(exportButton_);
    buttons->addWidget(copyButton_);
    column->addWidget(buttonRow);

    instructionBox_ = new QWidget;
    auto* instruction = new QVBoxLayout(instructionBox_);
    instruction->setContentsMargins(0, 4, 0, 0);
    instruction_ = new platform::ui::TextArea(3, 8);
    instruction_->setObjectName(QStringLiteral("ai-debug-additional-instructions-input"));
    instruction_->setPlaceholderText(QStringLiteral("在3.2公式法下新增两道练习题，删除3.1配方法..."));
    instruction->addWidget(labelled(QStringLiteral("附加指令（模拟老师输入）"), instruction_));
    column->addWidget(instructionBox_);

    nodesBox_ = new QWidget;
    auto* nodes = new QVBoxLayout(nodesBox_);
    nodes->setContentsMargins(0, 4, 0, 0);
    nodes->setSpacing(6);
    nodes->addWidget(consoleHeading(QStringLiteral("父节点列表")));
    nodeLines_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall);
    nodeLines_->setObjectName(QStringLiteral("ai-debug-parent-node-lines"));
    // Plain text keeps the leading spaces by which parentNodeLines shows depth, and shows markup
    // characters in a title as they are.
    nodeLines_->setTextFormat(Qt::PlainText);
    nodeLines_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    nodes->addWidget(nodeLines_);
    column->addWidget(nodesBox_);

    promptBox_ = new AiDebugStatusBox;
    promptBox_->setObjectName(QStringLiteral("ai-debug-prompt-message"));
    column->addWidget(promptBox_);
    copyBox_ = new AiDebugStatusBox;
    copyBox_->setObjectName(QStringLiteral("ai-debug-copy-message"));
    column->addWidget(copyBox_);

    result_ = new QWidget;
    result_->setObjectName(QStringLiteral("ai-debug-prompt-context-result"));
    auto* result = new QVBoxLayout(result_);
    result->setContentsMargins(0, 4, 0, 0);
    result->setSpacing(8);
    summaryBox_ = new AiDebugStatusBox;
    summaryBox_->setObjectName(QStringLiteral("ai-debug-prompt-context-summary"));
    result->addWidget(summaryBox_);
    warnings_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::destructive);
    warnings_->setWordWrap(true);
    result->addWidget(warnings_);
    auto* promptHead = new QHBoxLayout;
    promptHead->addWidget(consoleHeading(QStringLiteral("系统提示词")), 1);
    resetButton_ = new Button(QStringLiteral("重置"), ButtonVariant::ghost);
    resetButton_->setObjectName(QStringLiteral("ai-debug-prompt-reset-button"));
    resetButton_->setLeadingIcon(QStringLiteral("restart_alt"));
    promptHead->addWidget(resetButton_);
    result->addLayout(promptHead);
    // 8 and 20 bound the light view's height in lines; a longer prompt scrolls inside it.
    prompt_ = new PromptEditor(8, 20);
    prompt_->setObjectName(QStringLiteral("ai-debug-prompt-editor"));
    prompt_->setPlaceholderText(QStringLiteral("系统提示词（可编辑）"));
    QFont mono(QStringLiteral("Noto Sans Mono CJK SC"));
    // If the named family is not installed, the hint steers Qt towards another fixed-width font.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    prompt_->setEditorFont(mono);
    result->addWidget(prompt_);
    column->addWidget(result_);

    connect(listButton_, &QAbstractButton::clicked, this, &AiPromptContextPanel::listPressed);
    connect(exportButton_, &QAbstractButton::clicked, this, &AiPromptContextPanel::exportPressed);
    connect(copyButton_, &QAbstractButton::clicked, this, &AiPromptContextPanel::copyPressed);
    connect(resetButton_, &QAbstractButton::clicked, this, &AiPromptContextPanel::resetPressed);
    // Unlike clicked, toggled also fires when setChecked changes the mark, which is why refresh
    // silences the checkbox first.
    connect(include_, &QAbstractButton::toggled, this, &AiPromptContextPanel::includeProblemContentsChanged);
}

// Applies the whole state in one pass, so it can be called after any change and as often as
// needed. While one action runs, busy() locks the inputs and the four buttons, which keeps a
// second action from being started here. The prompt, instruction and id fields are only enabled or
// disabled, not rewritten, so the user's edits survive a refresh.
void AiPromptContextPanel::refresh(const AdminAiDebugPageState& state) {
    const bool busy = state.busy();
    // The list's type is spelled out because the pointers have different classes and no common
    // type could be deduced from them.
    for (QWidget* control : std::initializer_list<QWidget*>{spectrumId_, parentNode_, include_, instruction_, prompt_})
        control->setEnabled(!busy);
    {
        // Without the blocker, a mark changed from the state would go out as
        // includeProblemContentsChanged, as though the user had clicked.
        const QSignalBlocker quiet(include_);
        include_->setChecked(state.includeProblemContents);
    }
    listButton_->setText(state.listingNodes ? QStringLiteral("加载中...") : QStringLiteral("查看父节点列表"));
    listButton_->setEnabled(!busy);
    exportButton_->setText(state.exportingContext ? QStringLiteral("导出中...") : QStringLiteral("导出父节点上下文"));
    exportButton_->setEnabled(!busy);
    // Copying needs an exported context without a hard warning. With such a warning the result can
    // still be read and edited, but the button stays off.
    copyButton_->setEnabled(state.promptContext && !state.promptContext->hasHardWarning() && !busy);
    resetButton_->setEnabled(!busy);
    instructionBox_->setVisible(state.promptContext != nullptr);
    nodesBox_->setVisible(!state.parentNodes.empty());
    nodeLines_->setText(parentNodeLines(state.parentNodes).join(u'\n'));
    // The presence of the message decides, not its length: an empty string still shows the box
    // with its title.
    if (state.promptMessage)
        promptBox_->present(AiDebugAccent::error, QStringLiteral("上下文导出失败"), *state.promptMessage);
    else
        promptBox_->hide();
    if (state.copyMessage)
        copyBox_->present(state.copySucceeded ? AiDebugAccent::primary : AiDebugAccent::error,
                          state.copySucceeded ? QStringLiteral("复制成功") : QStringLiteral("复制失败"), *state.copyMessage);
    else
        copyBox_->hide();
    result_->setVisible(state.promptContext != nullptr);
    // The result block is hidden by now, so its old summary and warnings may stay in place. The
    // lines below dereference the context and depend on this return.
    if (!state.promptContext) return;
    const auto& context = *state.promptContext;
    // The same hard warning that turns the copy button off picks the error accent and title here.
    summaryBox_->present(context.hasHardWarning() ? AiDebugAccent::error : AiDebugAccent::primary,
                         context.hasHardWarning() ? QStringLiteral("上下文过大") : QStringLiteral("上下文已生成"),
                         promptContextSummary(context));
    QStringList warnings;
    for (const auto& warning : context.warnings()) warnings << QStringLiteral("warning: ") + warning;
    warnings_->setText(warnings.join(u'\n'));
    // An empty label left visible would still cost the column its spacing of 8; a hidden one is
    // skipped by the layout.
    warnings_->setVisible(!warnings.isEmpty());
}

void AiPromptContextPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace admin

/*
 * Lays out a problem's stem and answer fields in one column, takes an optional flow section below
 * them, and decides which toolbar shows. Both fields report to one focus model, whose target,
 * together with the active and editable flags, drives refreshToolbars, so at most one of the two
 * toolbars shows. The model is made after the fields and deleted before them, so their callbacks
 * test it for null.
 */
#include "node_editor/body/problem_content_editor.h"

#include "node_editor/body/answer_mirror.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_field_focus.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace node_editor::body {

ProblemContentEditor::ProblemContentEditor(platform::state::Container& container, ProblemEditorState state,
                                           bool editable, ProblemEditorKey key, QString editorNodeKey, QWidget* parent,
                                           std::function<void(bool isVideo)> insertMedia,
                                           std::function<void()> importDocx,
                                           std::function<void()> introduceChildNodes)
    : QWidget(parent), state_(std::move(state)), editable_(editable) {
    using app::dialogs::AppFocusScope;
    // The toolbars reach the focus model, made once both fields exist.
    const auto press = [this](AppFocusScope scope) {
        // focus_ is read when the toolbar is pressed, not when the closure is made, so the closure
        // can be handed to a field before the model exists.
        return [this, scope] {
            if (focus_) focus_->activateEditor(scope);
        };
    };
    const auto popover = [this](AppFocusScope scope) {
        return [this, scope](bool open) {
            if (focus_) focus_->onToolbarPopoverChanged(open, scope);
        };
    };
    setObjectName(QStringLiteral("problem-content-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Read from state_, since the state parameter has been moved from. Content may be null, and
    // the stem is then built over an empty media index.
    const auto& content = state_.problem->content();
    stem_ = new BodyRichField(state_.contentController,
                              {.label = QStringLiteral("题目内容"),
                               .placeholder = QStringLiteral("请编辑题目内容，输入 /todo 可快捷插入待办"),
                               .objectName = QStringLiteral("problem-stem-field"),
                               .editable = editable_,
                               .todoTrigger = true,
                               .builders = richBodyEmbedBuilders(
                                   container, content ? content->cosIndexes() : content::records::CosIndexList{}),
                               .toolbarVariant = content::toolbar::NodeRichToolbarVariant::content,
                               .onInsertMedia = std::move(insertMedia),
                               .onImportDocx = std::move(importDocx),
                               .onIntroduceChildNodes = std::move(introduceChildNodes),
                               .onToolbarPress = press(AppFocusScope::contentEditor),
                               .onToolbarPopoverChanged = popover(AppFocusScope::contentEditor),
                               .focusScope = app::dialogs::AppFocusScope::contentEditor},
                              this);
    column->addWidget(stem_);
    column->addSpacing(12);
    // The answer gets no callbacks for media, docx import or child nodes, and its embed builders
    // take no media index.
    answer_ = new BodyRichField(state_.answerController,
                                {.label = QStringLiteral("最终答案"),
                                 .hint = QStringLiteral("供学生核对结果"),
                                 .placeholder = QStringLiteral("供学生核对结果"),
                                 .objectName = QStringLiteral("problem-answer-field"),
                                 .editable = editable_,
                                 .builders = answerEmbedBuilders(),
                                 .toolbarVariant = content::toolbar::NodeRichToolbarVariant::answer,
                                 .compactToolbar = true,
                                 .onToolbarPress = press(AppFocusScope::answerEditor),
                                 .onToolbarPopoverChanged = popover(AppFocusScope::answerEditor),
                                 .focusScope = app::dialogs::AppFocusScope::answerEditor},
                                this);
    column->addWidget(answer_);
    column->addStretch(1);
    for (auto* field : {stem_, answer_}) connect(field, &BodyRichField::changed, this, &ProblemContentEditor::changed);
    focus_ = new ProblemFieldFocus(container, this, std::move(editorNodeKey),
                                   {.editor = stem_->editor(), .controller = state_.contentController},
                                   {.editor = answer_->editor(), .controller = state_.answerController});
    connect(focus_, &ProblemFieldFocus::targetChanged, this, &ProblemContentEditor::refreshToolbars);
    // Only an editable editor mirrors its answer; in a read-only one answerMirror_ stays null.
    if (editable_)
        answerMirror_ = std::make_unique<AnswerMirror>(container, std::move(key), state_.answerController);
    // Sets the first toolbar state directly, since the connection above only reports later target
    // changes.
    refreshToolbars();
}

// The focus model goes first: the fields' last focus changes reach nothing.
ProblemContentEditor::~ProblemContentEditor() {
    delete focus_;
    // Nulled so that field callbacks arriving during the rest of the teardown find no model.
    focus_ = nullptr;
}

ProblemContentEditor::Target ProblemContentEditor::toolbarTarget() const {
    if (!focus_) return Target::stem;
    // When neither field has the focus, the last one counts. After leaving the answer the target
    // is none but lastTarget is still answerEditor, so the result is answer; if no field was ever
    // focused, it is the stem.
    const auto target = focus_->target() != app::dialogs::AppFocusScope::none ? focus_->target() : focus_->lastTarget();
    return target == app::dialogs::AppFocusScope::answerEditor ? Target::answer : Target::stem;
}

void ProblemContentEditor::setActive(bool active) {
    // Set before the model is told, because a targetChanged sent from that call runs
    // refreshToolbars, which reads active_. The refresh below covers the case where the target
    // stays the same.
    active_ = active;
    focus_->setActiveEditor(active);
    refreshToolbars();
}

void ProblemContentEditor::setFlowSection(QWidget* section) {
    // The cast holds because the constructor installs a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (flowSection_) {
        // replaceWidget returns the old layout item, which the caller owns, and leaves the old
        // widget alive, so both are deleted. Swapping in place keeps the heading and spacing from
        // the first call.
        delete column->replaceWidget(flowSection_, section);
        delete flowSection_;
        flowSection_ = section;
        return;
    }
    flowSection_ = section;
    // Before the closing stretch.
    const int at = column->count() - 1;
    // Each insertion moves the stretch down by one. With stem, spacing, answer and stretch the
    // count is 4 and at is 3; the new items take places 3 to 6 and the stretch ends at 7.
    column->insertSpacing(at, 20);
    column->insertWidget(at + 1, new platform::ui::Label(QStringLiteral("详细解析"), platform::ui::TextRole::label,
                                                         platform::ui::ColorRole::foreground, this));
    column->insertSpacing(at + 2, 8);
    column->insertWidget(at + 3, section);
}

// A target of none hides both toolbars, even though toolbarTarget goes on naming the last field.
void ProblemContentEditor::refreshToolbars() {
    const bool shows = active_ && editable_ && focus_;
    const auto target = focus_ ? focus_->target() : app::dialogs::AppFocusScope::none;
    stem_->setToolbarShown(shows && target == app::dialogs::AppFocusScope::contentEditor);
    answer_->setToolbarShown(shows && target == app::dialogs::AppFocusScope::answerEditor);
}

}  // namespace node_editor::body

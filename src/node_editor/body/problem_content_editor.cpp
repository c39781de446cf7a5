#include "node_editor/body/problem_content_editor.h"

#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_rich_field.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace node_editor::body {

ProblemContentEditor::ProblemContentEditor(platform::state::Container& container, ProblemEditorState state,
                                           bool editable, QWidget* parent, std::function<void(bool isVideo)> insertMedia,
                                           std::function<void()> importDocx,
                                           std::function<void()> introduceChildNodes)
    : QWidget(parent), state_(std::move(state)), editable_(editable) {
    setObjectName(QStringLiteral("problem-content-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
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
                               .onIntroduceChildNodes = std::move(introduceChildNodes)},
                              this);
    column->addWidget(stem_);
    column->addSpacing(12);
    answer_ = new BodyRichField(state_.answerController,
                                {.label = QStringLiteral("最终答案"),
                                 .hint = QStringLiteral("供学生核对结果"),
                                 .placeholder = QStringLiteral("供学生核对结果"),
                                 .objectName = QStringLiteral("problem-answer-field"),
                                 .editable = editable_,
                                 .builders = answerEmbedBuilders(),
                                 .toolbarVariant = content::toolbar::NodeRichToolbarVariant::answer,
                                 .compactToolbar = true},
                                this);
    column->addWidget(answer_);
    column->addStretch(1);
    for (auto* field : {stem_, answer_}) connect(field, &BodyRichField::changed, this, &ProblemContentEditor::changed);
    connect(stem_, &BodyRichField::focused, this, [this] { setTarget(Target::stem); });
    connect(answer_, &BodyRichField::focused, this, [this] { setTarget(Target::answer); });
    refreshToolbars();
}

void ProblemContentEditor::setActive(bool active) {
    active_ = active;
    refreshToolbars();
}

void ProblemContentEditor::setFlowSection(QWidget* section) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (flowSection_) {
        delete column->replaceWidget(flowSection_, section);
        delete flowSection_;
        flowSection_ = section;
        return;
    }
    flowSection_ = section;
    // Before the closing stretch.
    const int at = column->count() - 1;
    column->insertSpacing(at, 20);
    column->insertWidget(at + 1, new platform::ui::Label(QStringLiteral("详细解析"), platform::ui::TextRole::label,
                                                         platform::ui::ColorRole::foreground, this));
    column->insertSpacing(at + 2, 8);
    column->insertWidget(at + 3, section);
}

void ProblemContentEditor::setTarget(Target target) {
    if (target_ == target) return;
    target_ = target;
    refreshToolbars();
}

void ProblemContentEditor::refreshToolbars() {
    const bool shows = active_ && editable_;
    stem_->setToolbarShown(shows && target_ == Target::stem);
    answer_->setToolbarShown(shows && target_ == Target::answer);
}

}  // namespace node_editor::body

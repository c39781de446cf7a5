#include "node_editor/body/problem_node_editor.h"

#include "app/shared_views/skeletons.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/stored_body_text.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/tab_bar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace node_editor::body {

namespace {

// The stem as it is stored: every embed kept, placeholders of pending
// uploads rewritten once the content has an id.
QString stemTextOf(const ProblemEditorState& state) {
    const auto& content = state.problem->content();
    const std::optional<QString> contentId =
        content && content->id() ? std::optional(content->id()->toString()) : std::nullopt;
    return storedBodyText(state.contentController->document(),
                          content ? content->cosIndexes() : content::records::CosIndexList{}, contentId,
                          content ? std::optional(content->content()) : std::nullopt);
}

}  // namespace

QString problemTabLabel(const ProblemPtr& problem, int index) {
    if (problem->name() && !problem->name()->trimmed().isEmpty()) return *problem->name();
    return QStringLiteral("题目 %1").arg(index + 1);
}

ProblemNodeEditor::ProblemNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent)
    : NodeBodyEditor(parent),
      container_(*request.container),
      request_(request),
      problems_(request.content.problems),
      editors_(problems_.size(), nullptr),
      current_(problems_.empty() ? 0 : std::clamp(request.content.currentIndex, 0, int(problems_.size()) - 1)),
      active_(request.active) {
    setObjectName(QStringLiteral("problem-node-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(12);
    std::vector<platform::ui::TabBarItem> items;
    for (int i = 0; i < int(problems_.size()); ++i) items.push_back({.label = problemTabLabel(problems_[i], i)});
    tabs_ = new platform::ui::TabBar(std::move(items), platform::ui::TabBarForm::top, this);
    tabs_->setObjectName(QStringLiteral("problem-tabs"));
    tabs_->setCurrentIndex(current_);
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    for (std::size_t i = 0; i < problems_.size(); ++i)
        stack_->addWidget(new app::shared_views::SkeletonLine(std::nullopt, 14, stack_));
    column->addWidget(stack_);
    connect(tabs_, &platform::ui::TabBar::tabActivated, this, &ProblemNodeEditor::selectProblem);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { updateFromState(); });
    watcher_->refresh();
    if (!problems_.empty()) stack_->setCurrentIndex(current_);
}

void ProblemNodeEditor::updateFromState() {
    for (int i = 0; i < int(problems_.size()); ++i) {
        const auto value = watcher_->watch(problemEditorProvider({request_.args, problemKeyOf(problems_[i])}));
        if (const auto* state = value.valueOrNull(); state && !editors_[i]) showEditor(i, *state);
    }
}

void ProblemNodeEditor::showEditor(int index, const ProblemEditorState& state) {
    auto* editor = new ProblemContentEditor(container_, state, request_.active, stack_);
    if (request_.active) placeFlowEditorEntry(*editor, problemFlowEditorEntry(request_, editor));
    editor->setActive(active_ && index == current_);
    auto* placeholder = stack_->widget(index);
    stack_->insertWidget(index, editor);
    stack_->removeWidget(placeholder);
    placeholder->deleteLater();
    stack_->setCurrentIndex(current_);
    editors_[index] = editor;
    connect(editor, &ProblemContentEditor::changed, this, &NodeBodyEditor::contentChanged);
    emit contentChanged();
}

ProblemContentEditor* ProblemNodeEditor::editorAt(int index) const {
    return index >= 0 && index < int(editors_.size()) ? editors_[index] : nullptr;
}

void ProblemNodeEditor::selectProblem(int index) {
    if (index < 0 || index >= int(problems_.size())) return;
    current_ = index;
    tabs_->setCurrentIndex(index);
    stack_->setCurrentIndex(index);
    for (int i = 0; i < int(editors_.size()); ++i)
        if (editors_[i]) editors_[i]->setActive(active_ && i == current_);
    container_.read(editContentProvider(EditContentKey{request_.args}).notifier())->selectProblem(index);
}

void ProblemNodeEditor::setActive(bool active) {
    active_ = active;
    for (int i = 0; i < int(editors_.size()); ++i)
        if (editors_[i]) editors_[i]->setActive(active_ && i == current_);
}

NodePtr ProblemNodeEditor::applyTo(NodePtr node) const {
    std::vector<ProblemPtr> problems;
    problems.reserve(problems_.size());
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        const auto& problem = problems_[i];
        const auto* editor = editors_[i];
        if (!editor || !problem->content()) {
            problems.push_back(problem);
            continue;
        }
        const auto& state = editor->state();
        const auto content = problem->content()->copyWith(
            {.content = stemTextOf(state),
             .answer = normalizedDeltaJson(state.answerController->document())});
        problems.push_back(problem->copyWith({.content = content}));
    }
    return node->copyWith({.problems = std::move(problems)});
}

std::vector<ProblemEditFingerprint> ProblemNodeEditor::problemFingerprints(const std::vector<FlowPtr>& seedFlows) const {
    std::vector<ProblemEditFingerprint> fingerprints;
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        std::optional<LiveProblemTexts> live;
        if (const auto* editor = editors_[i])
            live = LiveProblemTexts{.contentJson = stemTextOf(editor->state()),
                                    .answerJson = normalizedDeltaJson(editor->state().answerController->document())};
        fingerprints.push_back(problemFingerprintOf(problems_[i], seedFlows, live));
    }
    return fingerprints;
}

}  // namespace node_editor::body

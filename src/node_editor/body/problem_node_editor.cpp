/*
 * Shows a node's problems as a row of tabs over stacked pages, one page for each problem and one
 * of them visible. The watcher runs updateFromState(), which brings the tabs in line with the
 * loaded list, rebuilds the tab bar where needed and turns placeholders into editors as their
 * states arrive. Tabs are matched by problem key, so an editor survives moves in the list, while
 * current_ and the tab bar go by index. Actions from the toolbar and the dialogs work on the
 * container's providers, and problemFingerprints() gives the page the live texts to compare.
 */
#include "node_editor/body/problem_node_editor.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/skeletons.h"
#include "content/toolbar/problem_name_dialog.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/child_node_insert_entry.h"
#include "node_editor/body/docx_import_entry.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_flow_panel_host.h"
#include "node_editor/body/problem_stem_media.h"
#include "node_editor/body/body_media_binding.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/body/problem_tab_actions.h"
#include "node_editor/body/problem_tabs_toolbar.h"
#include "node_editor/body/sideways_scroll_row.h"
#include "content/records/stored_body_text.h"
#include "node_editor/fields/locate_violation_in_editor.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_bar.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace node_editor::body {

namespace ui = platform::ui;

namespace {

// The stem as loaded, against which it is stored: every embed kept,
// placeholders of pending uploads rewritten once the content has an id.
std::shared_ptr<const content::records::StoredBodyBaseline> stemBaselineOf(const ProblemPtr& problem) {
    const auto& content = problem->content();
    // The id stays empty both for a problem without content and for content that has no id yet;
    // the baseline then has no id for rewriting placeholders.
    const std::optional<QString> contentId =
        content && content->id() ? std::optional(content->id()->toString()) : std::nullopt;
    return std::make_shared<const content::records::StoredBodyBaseline>(
        content ? content->cosIndexes() : content::records::CosIndexList{}, contentId,
        content ? std::optional(content->content()) : std::nullopt);
}

// The 8×8 red dot after a tab's label.
class DirtyDot : public ui::Themed<QWidget> {
public:
    DirtyDot() {
        setObjectName(QStringLiteral("problem-tab-dirty-dot"));
        setFixedSize(8, 8);
        // The dot lies on the tab button, so a click on it has to fall through to select the tab.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so a repaint after a theme change picks up the
        // new one.
        painter.setBrush(theme().colors.destructive);
        painter.drawEllipse(rect());
    }
};

// Yields true for the delete action alone. Cancel answers false, and a dialog that ends without a
// valid answer counts as a no.
QCoro::Task<bool> confirmProblemDeletion(QWidget* context) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [] {
            auto* dialog = new ui::Dialog(QStringLiteral("删除当前题目？"), QStringLiteral("删除后将无法在此处恢复。"));
            dialog->setObjectName(QStringLiteral("problem-delete-dialog"));
            dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::ghost, false);
            auto* remove = dialog->addCloseAction(QStringLiteral("删除"), ui::ButtonVariant::outline, true);
            remove->setObjectName(QStringLiteral("problem-delete-confirm"));
            remove->setDestructiveText(true);
            return dialog;
        },
        context);
    co_return answer.isValid() && answer.toBool();
}

}  // namespace

// Trimming serves the test alone: " A " is shown with its spaces, while "  " falls back to the
// number. The index starts at 0, so the first unnamed problem is number 1.
QString problemTabLabel(const ProblemPtr& problem, int index) {
    if (problem->name() && !problem->name()->trimmed().isEmpty()) return *problem->name();
    return QStringLiteral("题目 %1").arg(index + 1);
}

// References are matched by the content id they hang under. A problem that has no such id cannot
// be matched and counts as unchanged.
bool problemHasDirtyReference(const ProblemPtr& problem, const std::vector<editor::ContentRefPtr>& references) {
    const auto content = editor::ProblemSlotIdentity::contentOf(*problem);
    if (!content) return false;
    return std::any_of(references.begin(), references.end(),
                       [&](const editor::ContentRefPtr& ref) { return ref->dirty() && ref->refParentId() == *content; });
}

ProblemNodeEditor::ProblemNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent)
    : NodeBodyEditor(parent), container_(*request.container), request_(request), active_(request.active) {
    setObjectName(QStringLiteral("problem-node-editor"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(8, 0, 8, 0);
    column_->setSpacing(4);
    toolbar_ = new ProblemTabsToolbar(this);
    column_->addWidget(toolbar_);
    tabsRow_ = new SidewaysScrollRow(this);
    tabsRow_->setObjectName(QStringLiteral("problem-tabs-row"));
    column_->addWidget(tabsRow_);
    // Only the page of the problem shown is visible: the column is as tall
    // as that problem, not as the tallest one.
    pages_ = new QWidget(this);
    pagesLayout_ = new QVBoxLayout(pages_);
    pagesLayout_->setContentsMargins(0, 0, 0, 0);
    column_->addSpacing(8);
    column_->addWidget(pages_);
    const auto run = [](QCoro::Task<> task, const char* what) {
        platform::async::startDetached(std::move(task), QString::fromLatin1(what));
    };
    connect(toolbar_, &ProblemTabsToolbar::nameRequested, this, [this, run] {
        // The guarded pointer is passed as a parameter because the lambda object dies at the end
        // of this statement, while its coroutine may wait for the dialog much longer.
        run([](QPointer<ProblemNodeEditor> self) -> QCoro::Task<> {
            if (self) (void)co_await self->editProblemName();
        }(this), "the problem name button");
    });
    connect(toolbar_, &ProblemTabsToolbar::moveRequested, this,
            [this](int from, int to) { moveProblem(container_, contentKey(), from, to); });
    connect(toolbar_, &ProblemTabsToolbar::addRequested, this, [this] {
        // A failed add is reported as a toast here, so the exception does not travel on into Qt's
        // signal delivery.
        try {
            addProblem(container_, contentKey());
        } catch (const std::exception& error) {
            app::dialogs::WidgetPageContext(this).toast(QStringLiteral("新增题目失败"), QString::fromUtf8(error.what()));
        }
    });
    connect(toolbar_, &ProblemTabsToolbar::deleteRequested, this,
            [this, run] { run(confirmAndDeleteCurrent(), "the problem delete button"); });
    // Created after the toolbar, the tab row and the pages, which its callback uses. The list from
    // the request is put in before the first run, so tabs are there even if the content provider
    // has no value yet.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { updateFromState(); });
    syncTabs(request.content.problems, request.content.currentIndex);
    watcher_->refresh();
}

ProblemNodeEditor::~ProblemNodeEditor() { *alive_ = false; }

void ProblemNodeEditor::updateFromState() {
    // On a page opened as inactive the test stops at the first half, so the capabilities are
    // neither asked for nor watched.
    editable_ = request_.active && watcher_->watch(editor::editorCapabilitiesProvider).canEditProblemList;
    const auto content = watcher_->watch(editContentProvider(contentKey()));
    // A reload keeps the list shown.
    if (const auto* loaded = content.valueOrNull()) syncTabs(loaded->problems, loaded->currentIndex);
    (void)watcher_->watch(editor::editMindmapProvider);
    std::vector<QString> labels;
    for (int i = 0; i < int(problems_.size()); ++i) labels.push_back(problemTabLabel(problems_[i], i));
    // dirtyMarks() reads the mind map without watching it; the watch a few lines up is what brings
    // this run back when references change.
    rebuildTabBar(labels, dirtyMarks());
    // Set after the tab bar, since anyDirty is taken from tabDirty_, which rebuildTabBar() has
    // just brought up to date.
    toolbar_->setShown({.count = int(problems_.size()),
                        .current = current_,
                        .editable = editable_,
                        .anyDirty = std::find(tabDirty_.begin(), tabDirty_.end(), true) != tabDirty_.end()});
    bool hiddenReady = false;
    bool arrived = false;
    for (int i = 0; i < int(problems_.size()); ++i) {
        auto& tab = tabsByProblem_[i];
        // A tab with an editor is no longer watched here, so typing in it does not run this whole
        // update through its problem state. A tab without one stays watched until its editor is
        // built.
        if (tab.editor) continue;
        const auto value = watcher_->watch(problemEditorProvider({request_.args, tab.key}));
        if (!value.valueOrNull()) continue;
        if (i == current_) {
            tab.stateAnnounced = true;
            showEditor(i, *value.valueOrNull(), true);
            continue;
        }
        // Two different questions: hiddenReady asks whether an editor can be built, arrived
        // whether the state is new to the page. If the states of two hidden tabs come in the same
        // run, the page hears of them once, and later runs before their editors exist stay quiet.
        hiddenReady = true;
        arrived = arrived || !tab.stateAnnounced;
        tab.stateAnnounced = true;
    }
    if (hiddenReady) scheduleHiddenEditor();
    // The page checks the states that came, whether their editors show yet.
    if (arrived) emit contentChanged();
}

// The editors of the tabs not shown are built after the shown one, one per
// turn of the event loop, so a node of many problems shows its current one
// first and stays responsive; a tab selected before its turn builds its
// editor at once.
void ProblemNodeEditor::scheduleHiddenEditor() {
    // One timer at a time, however many updates ask for it before it fires.
    if (hiddenEditorScheduled_) return;
    hiddenEditorScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        hiddenEditorScheduled_ = false;
        // The scan starts over in each turn because the list and the current tab may have changed
        // in between. With four loaded problems and the second one shown, three turns build the
        // first, third and fourth editors, and one more turn finds nothing and ends the chain.
        for (int i = 0; i < int(tabsByProblem_.size()); ++i)
            if (i != current_ && buildEditorIfLoaded(i)) {
                scheduleHiddenEditor();
                return;
            }
    });
}

// False covers three cases: an index outside the list, an editor that is already there, and a
// state that has not loaded. scheduleHiddenEditor() relies on this to stop.
bool ProblemNodeEditor::buildEditorIfLoaded(int index) {
    if (index < 0 || index >= int(tabsByProblem_.size()) || tabsByProblem_[index].editor) return false;
    const ProblemEditorKey key{request_.args, tabsByProblem_[index].key};
    // Asked before reading, so a state is read here only where the container already has one.
    if (!container_.exists(problemEditorProvider(key))) return false;
    const auto value = container_.read(problemEditorProvider(key));
    if (!value.valueOrNull()) return false;
    // Its state was there already, and counted in the page's checks.
    showEditor(index, *value.valueOrNull(), false);
    return true;
}

std::vector<bool> ProblemNodeEditor::dirtyMarks() const {
    // There is one mark for each problem, in list order, even while the mind map has not loaded,
    // so marks and labels can be paired by index.
    std::vector<bool> marks(problems_.size(), false);
    const auto edit = container_.read(editor::editMindmapProvider);
    const auto* state = edit.valueOrNull();
    if (!state) return marks;
    const auto& references = state->snapshot().problemContentNodeRefs().vector();
    for (std::size_t i = 0; i < problems_.size(); ++i) marks[i] = problemHasDirtyReference(problems_[i], references);
    return marks;
}

// Brings the tabs and the stacked editors in line with the content's list:
// an editor follows its problem by key, a new problem gets a placeholder
// until its state loads, a removed problem's editor goes with its state.
void ProblemNodeEditor::syncTabs(const std::vector<ProblemPtr>& problems, int current) {
    std::vector<Tab> previous = std::move(tabsByProblem_);
    tabsByProblem_.clear();
    for (const auto& problem : problems) {
        const auto key = problemKeyOf(problem);
        // Going from A, B to B, C takes over B's tab with its page, gives C a placeholder and
        // leaves A in previous. Matches are erased from previous, so a key that occurs twice
        // cannot share one page.
        auto found = std::find_if(previous.begin(), previous.end(), [&](const Tab& tab) { return tab.key == key; });
        if (found != previous.end()) {
            tabsByProblem_.push_back(*found);
            previous.erase(found);
        } else {
            tabsByProblem_.push_back({.key = key, .page = new app::shared_views::SkeletonLine(std::nullopt, 14, pages_)});
            tabsByProblem_.back().page->setObjectName(QStringLiteral("question-editor-tabs-skeleton"));
            pagesLayout_->addWidget(tabsByProblem_.back().page);
        }
    }
    for (const auto& gone : previous) {
        // page is the editor once there is one and the placeholder before that, so this one delete
        // fits both. The tab's editor pointer must not be deleted as well.
        delete gone.page;
        releaseEditorState(gone.key);
    }
    problems_ = problems;
    // An index beyond the end moves to the last problem: 5 with three problems becomes 2. The
    // empty list needs its own case, because std::clamp requires the lower bound not to exceed the
    // upper one, which would be -1.
    current_ = problems_.empty() ? 0 : std::clamp(current, 0, int(problems_.size()) - 1);
    refreshEditorsActive();
}

void ProblemNodeEditor::rebuildTabBar(const std::vector<QString>& labels, const std::vector<bool>& dirty) {
    // Most updates change neither labels nor marks. Moving the current index is then enough, and
    // the existing tab buttons stay in place.
    if (tabs_ && labels == tabLabels_ && dirty == tabDirty_) {
        tabs_->setCurrentIndex(current_);
        return;
    }
    tabLabels_ = labels;
    tabDirty_ = dirty;
    std::vector<ui::TabBarItem> items;
    for (const auto& label : labels) items.push_back({.label = label});
    auto* next = new ui::TabBar(std::move(items), ui::TabBarForm::top, this);
    next->setObjectName(QStringLiteral("problem-tabs"));
    for (int i = 0; i < int(dirty.size()); ++i)
        if (dirty[i]) next->setBadge(i, new DirtyDot);
    next->setCurrentIndex(current_);
    connect(next, &ui::TabBar::tabActivated, this, &ProblemNodeEditor::selectProblem);
    if (QWidget* previous = tabsRow_->replaceContent(next)) {
        // Its press may be what got here.
        previous->hide();
        previous->deleteLater();
    }
    tabs_ = next;
    // Once the new tabs are laid out.
    QTimer::singleShot(0, tabsRow_, [row = tabsRow_, tab = QPointer<QWidget>(next->tabButton(current_))] {
        if (tab) row->reveal(tab);
    });
}

// Builds the editor of one tab and puts it in the placeholder's place. `announce` is false when
// the page has already been told of this state, which avoids a second contentChanged for the same
// arrival.
void ProblemNodeEditor::showEditor(int index, const ProblemEditorState& state, bool announce) {
    const ProblemEditorKey key{request_.args, tabsByProblem_[index].key};
    const auto nodeId = request_.content.node->id();
    const auto spectrumId = resolveEditSpectrumId(container_, *request_.args);
    QPointer<ProblemNodeEditor> self(this);
    // The closures carry the problem's key and not the index, so they still reach the right
    // problem after tabs have moved. The guarded self covers a press that arrives when this editor
    // is gone.
    auto insertMedia = [self, key, nodeId, spectrumId](bool isVideo) {
        if (!self) return;
        platform::async::startDetached(
            insertMediaIntoStem(self->container_, key, nodeId, spectrumId, self, isVideo),
            isVideo ? QStringLiteral("the stem's video button") : QStringLiteral("the stem's image button"));
    };
    // The callbacks have to be passed to the constructor of the very editor they refer to. They
    // share this holder, which is empty until the editor exists and turns null again when it is
    // destroyed.
    auto shown = std::make_shared<QPointer<ProblemContentEditor>>();
    auto importDocx = [self, key, nodeId, spectrumId, shown] {
        if (!self || !*shown) return;
        auto& container = self->container_;
        auto context = stemImportContext(container, key, nodeId, spectrumId, [&container, nodeId] {
            markNodeEdited(container, nodeId);
        });
        // No context means no import: the press then ends without starting anything.
        if (context) startFieldDocxImport((*shown)->stemField(), std::move(*context), container);
    };
    auto introduceChildNodes = [self, shown] {
        if (self && *shown)
            openChildNodeInsertDialog((*shown)->stemField(), self->request_, (*shown)->stemField()->controller(),
                                      app::dialogs::AppFocusScope::contentEditor);
    };
    auto* editor = new ProblemContentEditor(container_, state, request_.active, key, request_.editorNodeKey, pages_,
                                            std::move(insertMedia), std::move(importDocx),
                                            std::move(introduceChildNodes));
    *shown = editor;
    // The stem's pending and stored media, and their addresses, follow the state.
    (void)new BodyMediaBinding(container_, editor->stemField(), stemMediaSource(container_, key, nodeId, spectrumId));
    if (request_.active) placeFlowEditorEntry(*editor, problemFlowEditorEntry(request_, editor));
    editor->setFlowSection(problemFlowPanelHost(request_, editor));
    auto& tab = tabsByProblem_[index];
    auto* placeholder = tab.page;
    // replaceWidget() hands back the layout item of the old widget, which the caller owns, and
    // leaves the widget itself alive. Hence two deletes, one for the item and one for the
    // placeholder.
    delete pagesLayout_->replaceWidget(placeholder, editor);
    delete placeholder;
    tab.page = editor;
    tab.editor = editor;
    // Run after the tab holds the new page, so that an editor built for a hidden tab is hidden and
    // set inactive, and the current one is shown.
    refreshEditorsActive();
    connect(editor, &ProblemContentEditor::changed, this, &NodeBodyEditor::contentChanged);
    if (announce) emit contentChanged();
}

// After the current run of the watcher, which still listens to the state
// (a listened state that is discarded is built again at once).
void ProblemNodeEditor::releaseEditorState(const QString& problemKey) {
    std::weak_ptr<bool> alive = alive_;
    // The key is built now and copied, since the tab it came from is about to go. The container is
    // asked once more in the microtask, as the state may have gone by then.
    platform::async::scheduleMicrotask([this, alive, key = ProblemEditorKey{request_.args, problemKey}] {
        if (alive.expired()) return;
        if (container_.exists(problemEditorProvider(key))) container_.invalidate(problemEditorProvider(key));
    });
}

void ProblemNodeEditor::locateIssue(const editor::IssueFieldLocator& locator, const QString& displayKey) {
    // "problem.media" sets both flags, so the evidence is looked for in the stem first and then in
    // the answer.
    const bool inStem = displayKey == QStringLiteral("problem.content") || displayKey == QStringLiteral("problem.media");
    const bool inAnswer = displayKey == QStringLiteral("problem.answer") || displayKey == QStringLiteral("problem.media");
    auto* editor = editorAt(current_);
    if (!editor || (!inStem && !inAnswer)) return;
    if (inStem && fields::locateViolationInEditor(*editor->stemField()->editor(), locator)) return;
    if (inAnswer && fields::locateViolationInEditor(*editor->answerField()->editor(), locator)) return;
    // Nothing found: the field is shown (focused) all the same.
    if (inStem) (void)fields::locateViolationInEditor(*editor->stemField()->editor(), locator);
    app::dialogs::WidgetPageContext(this).toast(inStem ? QStringLiteral("已定位到题干") : QStringLiteral("已定位到答案解析"),
                                                QString::fromUtf16(fields::kEvidenceNotFound));
}

QCoro::Task<> ProblemNodeEditor::locateFlow(editor::SolutionFlowFocusRequest focus) {
    // The problem is fixed at the start: switching tabs while the flow editor opens does not
    // change which one is opened. The request is copied for the same wait, because this widget may
    // be gone before it ends.
    const QPointer<ProblemContentEditor> editor(editorAt(current_));
    if (!editor) co_return;
    const auto request = request_;
    (void)co_await openProblemSolutionFlowEditor(request, editor, std::move(focus));
}

// Null for an index out of range and also for a tab that still shows its placeholder, so callers
// have to test the result.
ProblemContentEditor* ProblemNodeEditor::editorAt(int index) const {
    return index >= 0 && index < int(tabsByProblem_.size()) ? tabsByProblem_[index].editor : nullptr;
}

void ProblemNodeEditor::refreshEditorsActive() {
    for (int i = 0; i < int(tabsByProblem_.size()); ++i) {
        if (auto* editor = tabsByProblem_[i].editor) editor->setActive(active_ && i == current_);
        // Visibility is set for placeholders too, so selecting a problem whose state has not
        // loaded shows its skeleton line.
        tabsByProblem_[i].page->setVisible(i == current_);
    }
}

void ProblemNodeEditor::selectProblem(int index) {
    if (index < 0 || index >= int(problems_.size())) return;
    // Set before the editor is built, because showEditor() shows or hides the new page by
    // comparing its index with current_.
    current_ = index;
    (void)buildEditorIfLoaded(index);
    if (tabs_) {
        tabs_->setCurrentIndex(index);
        tabsRow_->reveal(tabs_->tabButton(index));
    }
    refreshEditorsActive();
    // The index is stored in the content provider as well, since updateFromState() takes the
    // current tab from there and would otherwise go back to the earlier one.
    container_.read(editContentProvider(contentKey()).notifier())->selectProblem(index);
}

void ProblemNodeEditor::setActive(bool active) {
    // active_ follows the page and decides which editor may claim the toolbars. request_.active is
    // separate and stays as given, and that one governs whether editing is offered.
    active_ = active;
    refreshEditorsActive();
}

// False means that no dialog was shown, because one is already open or there is no problem to
// name. True means that the dialog ran to its end, whether or not a name was saved.
QCoro::Task<bool> ProblemNodeEditor::editProblemName() {
    if (nameBusy_ || problems_.empty()) co_return false;
    nameBusy_ = true;
    QPointer<ProblemNodeEditor> self(this);
    const auto problem = problems_[current_];
    // The save goes by the slot key, so a move in the list while the dialog is open does not put
    // the name on a neighbour. The container and the content key are taken as locals because the
    // closure must not depend on this widget still existing.
    const auto slotKey = editor::ProblemSlotIdentity::of(*problem).key;
    auto& container = container_;
    const auto key = contentKey();
    const auto save = [&container, key, slotKey, oldName = problem->name(), self](const QString& entered) {
        return saveProblemName(container, key, slotKey, oldName, entered, [self] {
            if (self) app::dialogs::WidgetPageContext(self).toast(QStringLiteral("题目已不存在，无法保存名称"));
        });
    };
    std::exception_ptr failure;
    try {
        (void)co_await content::toolbar::showProblemNameDialog(this, problem->name(), current_, save);
    } catch (...) {
        // Kept until after the await, so nameBusy_ is cleared before the exception goes on. If it
        // stayed set, the name button would do nothing from then on.
        failure = std::current_exception();
    }
    // From here on members may be touched only if the widget survived the dialog; otherwise the
    // coroutine ends, still passing on a failure.
    if (!self) {
        if (failure) std::rethrow_exception(failure);
        co_return true;
    }
    nameBusy_ = false;
    if (failure) std::rethrow_exception(failure);
    std::weak_ptr<bool> alive = alive_;
    platform::async::addPostFrameCallback([self, alive] {
        if (alive.expired() || !self) return;
        auto* button = self->toolbar_->nameButton();
        // The button may have been hidden or disabled while the dialog was open, in which case the
        // focus is left where it is.
        if (button->isVisible() && button->isEnabled()) button->setFocus();
    });
    co_return true;
}

QCoro::Task<> ProblemNodeEditor::confirmAndDeleteCurrent() {
    // The last remaining problem cannot be deleted: with one in the list the dialog does not even
    // open.
    if (!editable_ || problems_.size() <= 1) co_return;
    QPointer<ProblemNodeEditor> self(this);
    // The answer is awaited first and self tested after it, before any member is used again.
    if (!co_await confirmProblemDeletion(this) || !self) co_return;
    deleteProblem(container_, contentKey(), current_);
    emit contentChanged();
}

// Prefers the state in the container and falls back to the copy the editor was built with. The tab
// must have an editor, because the fallback uses it without a test; problemFingerprints() checks
// this before calling.
ProblemEditorState ProblemNodeEditor::liveState(std::size_t index) const {
    const ProblemEditorKey key{request_.args, tabsByProblem_[index].key};
    if (container_.exists(problemEditorProvider(key))) {
        const auto value = container_.read(problemEditorProvider(key));
        if (const auto* state = value.valueOrNull()) return *state;
    }
    return tabsByProblem_[index].editor->state();
}

// Returns one fingerprint for each problem, in list order. A tab without an editor has no live
// texts, so its fingerprint rests on the problem as listed.
std::vector<ProblemEditFingerprint> ProblemNodeEditor::problemFingerprints(const std::vector<FlowPtr>& seedFlows) const {
    std::vector<ProblemEditFingerprint> fingerprints;
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        std::optional<LiveProblemTexts> live;
        if (tabsByProblem_[i].editor) {
            const auto state = liveState(i);
            const auto& tab = tabsByProblem_[i];
            // The baseline is cached on the tab and built anew when the state holds another
            // problem object, so repeated checks during typing do not prepare it each time.
            if (!tab.stemBaseline || tab.stemBaselineOf != state.problem) {
                tab.stemBaseline = stemBaselineOf(state.problem);
                tab.stemBaselineOf = state.problem;
            }
            // The two texts take different routes: the stem is written against its baseline, as it
            // would be stored, while the answer is just normalized.
            live = LiveProblemTexts{.contentJson = tab.stemBaseline->storedTextOf(state.contentController->document()),
                                    .answerJson = normalizedDeltaJson(state.answerController->document())};
        }
        fingerprints.push_back(problemFingerprintOf(problems_[i], seedFlows, live));
    }
    return fingerprints;
}

}  // namespace node_editor::body

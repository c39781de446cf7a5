/*
 * Edits a formula tree one slot at a time through a single rich-text level editor. path_ leads
 * from the root slot through elements and their slots to the place being edited, with pathLabels_
 * kept in step. Loading writes a slot into the level document; edits return to the tree by a
 * delayed sync, or at once through commitLevel, which navigation and grid changes call before they
 * touch the path or the cells. Listeners hear of changes through a rising version number. setUp
 * must run before loading and syncing do anything, and close ends both.
 */
#include "content/formulas/math_visual_editor.h"

#include "content/editor/app_quill_controller.h"
#include "content/format/math_embed_data.h"
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_embed_insertion.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_level_document.h"
#include "content/format/embed_types.h"
#include "platform/async/frame_scheduler.h"
#include "platform/json/json_text.h"
#include "platform/richtext/rich_text_controller.h"

#include <algorithm>

namespace content::formulas {

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Selection;

const QString kRootLabel = QStringLiteral("主公式");

// Compares by address, so two elements with equal content still count as different.
bool refersTo(const MathPathEntry& entry, const void* object) {
    return std::visit([object](const auto& pointer) { return static_cast<const void*>(pointer.get()) == object; },
                      entry);
}

// A formula embed exactly as stored in the slot's document: {"custom": JSON
// text of {"math": stored formula}}.
Json customMathEmbed(const QString& storedFormula) {
    Json custom = Json::object();
    custom["math"] = platform::json::toStdString(storedFormula);
    Json embed = Json::object();
    embed["custom"] = platform::json::toStdString(content::format::encodeJsonText(custom));
    return embed;
}

}  // namespace

// Cells are numbered row by row: index 4 in a grid of 3 columns is "(2, 2)". Taking at least 1
// column keeps the division from dividing by zero. An index without a label falls back to its
// number, so index 2 gives "槽位 3".
QString slotLabelOf(const MathStructuredElement& element, int index) {
    if (const auto* grid = dynamic_cast<const MathGridElement*>(&element)) {
        const int cols = std::max(grid->cols, 1);
        return QStringLiteral("(%1, %2)").arg(index / cols + 1).arg(index % cols + 1);
    }
    const auto& labels = slotLabelsOf(element.kind);
    if (index >= 0 && index < labels.size()) return labels[index];
    return QStringLiteral("槽位 ") + QString::number(index + 1);
}

// Registers no listeners, because weak_from_this() yields nothing until a shared_ptr owns the
// object. createMathVisualEditor therefore calls setUp once that pointer exists.
MathVisualEditor::MathVisualEditor(std::shared_ptr<LatexCodeController> code, std::shared_ptr<MathLevelFocus> focus)
    : code_(std::move(code)), focus_(std::move(focus)), root_(makeEmptySlot()) {
    path_.push_back(root_);
    pathLabels_ << kRootLabel;
    Delta document = slotToLevelDocument(*root_);
    // The caret goes before the final line break; an empty slot's document has length 1, which
    // gives 0.
    const qint64 caret = std::max<qint64>(document.length() - 1, 0);
    levelController_ = content::editor::createAppQuillController(
        std::move(document), Selection::collapsed(caret),
        content::clipboard::PasteEmbedPolicy{QSet<QString>{content::format::embed_types::math}});
}

MathVisualEditor::~MathVisualEditor() {
    codeListener_.close();
    // close() may have disposed the controller already, so this covers just the editor that was
    // never closed.
    if (levelController_ && !levelController_->isDisposed()) levelController_->dispose();
}

std::shared_ptr<MathVisualEditor> createMathVisualEditor(std::shared_ptr<LatexCodeController> code,
                                                         const std::optional<QString>& initialLatex,
                                                         const std::optional<Json>& initialVisual,
                                                         std::shared_ptr<MathLevelFocus> focus) {
    std::shared_ptr<MathVisualEditor> editor(new MathVisualEditor(std::move(code), std::move(focus)));
    editor->setUp(initialLatex, initialVisual);
    return editor;
}

void MathVisualEditor::setUp(const std::optional<QString>& initialLatex, const std::optional<Json>& initialVisual) {
    if (initialised_) return;
    if (initialVisual) {
        // The elements are moved into the existing root slot instead of replacing root_, since
        // path_ already shares that object.
        if (const auto read = mathSlotFromJson(*initialVisual)) root_->elements = std::move(read->elements);
    }
    // The text is set before the listener below is added, so the initial LaTeX does not count as a
    // change.
    if (code_ && initialLatex && !initialLatex->isEmpty()) code_->setText(*initialLatex);
    if (code_) {
        // The weak pointer avoids an ownership cycle: the editor holds code_, and code_ holds this
        // listener.
        codeListener_ = code_->addListener([weak = weak_from_this()] {
            if (const auto self = weak.lock(); self && self->isOpen()) self->bumpVersion();
        });
    }
    levelListener_ = levelController_->addListener([weak = weak_from_this()](const auto&) {
        if (const auto self = weak.lock()) self->onLevelDocumentChanged();
    });
    // Must precede the load below, which returns without doing anything while ready_ is false.
    ready_ = true;
    // Without a tree the document made in the constructor already matches the empty root, so
    // recording its fingerprint is enough.
    if (!initialVisual) lastFingerprint_ = levelDocumentFingerprint(levelController_->document());
    else loadSlotIntoLevel(root_);
    initialised_ = true;
}

// Null while the path ends in a structured element; the other methods use that to tell whether the
// level document may be written to the tree.
MathSlotPtr MathVisualEditor::currentSlot() const {
    const auto* slot = std::get_if<MathSlotPtr>(&path_.back());
    return slot ? *slot : nullptr;
}

MathStructuredElementPtr MathVisualEditor::currentElement() const {
    const auto* element = std::get_if<MathStructuredElementPtr>(&path_.back());
    return element ? *element : nullptr;
}

platform::state::Subscription MathVisualEditor::addVersionListener(std::function<void()> listener) {
    return versionListeners_.add(std::move(listener));
}

void MathVisualEditor::bumpVersion() {
    ++version_;
    versionListeners_.notify();
}

// Refills the level document from the tree. While loading_ is set, onLevelDocumentChanged ignores
// the notifications, so the half-filled document is not scheduled for syncing back over the slot.
// The new fingerprint is recorded at the end, which makes the loaded content the baseline for
// later edits.
void MathVisualEditor::loadSlotIntoLevel(const MathSlotPtr& slot) {
    if (closed_ || !ready_ || !slot) return;
    loading_ = true;
    auto& controller = *levelController_;
    // Replacing length - 1 characters leaves the final line break in place.
    controller.replace(0, controller.length() - 1, Delta(), Selection::collapsed(0));
    // The insert position moves by text length, and by 1 for an embed: "ab" followed by a formula
    // takes it from 0 to 2 to 3.
    qint64 at = 0;
    const Delta content = levelDocumentContent(slotToLevelDocument(*slot));
    for (const auto& op : content.ops()) {
        if (op.isText()) {
            if (op.text().isEmpty() || op.text() == QLatin1String("\n")) continue;
            controller.replace(at, 0, Delta().insert(op.text()), Selection::collapsed(at + op.length()));
            at += op.length();
        } else if (op.isEmbed()) {
            const auto stored = content::format::mathPayloadOfEmbedValue(op.embed());
            if (!stored) continue;
            controller.replace(at, 0, Delta().insertEmbed(customMathEmbed(*stored)), Selection::collapsed(at + 1));
            at += 1;
        }
    }
    controller.updateSelection(Selection::collapsed(at));
    loading_ = false;
    lastFingerprint_ = levelDocumentFingerprint(controller.document());
}

// A notification that leaves the document's content as it was stops at the fingerprint. Otherwise
// the tree is synced after kSyncDelay and the version rises only then, so listeners reading the
// tree see the edit.
void MathVisualEditor::onLevelDocumentChanged() {
    if (closed_ || loading_ || !currentSlot()) return;
    const quint32 fingerprint = levelDocumentFingerprint(levelController_->document());
    if (fingerprint == lastFingerprint_) return;
    lastFingerprint_ = fingerprint;
    pendingSync_.start(kSyncDelay, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self || self->closed_) return;
        self->syncLevelToSlot();
        self->bumpVersion();
    });
}

// Rebuilds the current slot's list from the level document. Parsing yields new objects, while
// path_ and deeper slots hang on the old ones, hence the reuse by id.
void MathVisualEditor::syncLevelToSlot() {
    const auto slot = currentSlot();
    if (!slot || !ready_ || closed_) return;
    auto parsed = levelDocumentToSlot(levelController_->document());
    // A structured element keeps its old object (and the edits made in its
    // slots at deeper levels) when its id is found further on in the old list.
    std::vector<MathFormulaElement> next;
    next.reserve(parsed.size());
    std::size_t cursor = 0;
    auto& old = slot->elements;
    for (auto& element : parsed) {
        const auto structured = structuredOf(element);
        if (!structured) {
            next.push_back(std::move(element));
            continue;
        }
        // The search starts behind the last match, so one object is never placed twice: when a
        // formula is copied next to itself, the first takes the old object and the second keeps
        // its parsed one. With old ids A, B and a document reading B, A, B is found at index 1 and
        // the cursor becomes 2, so A is taken from the document.
        const auto found = std::find_if(old.begin() + std::ptrdiff_t(std::min(cursor, old.size())), old.end(),
                                        [&](const MathFormulaElement& candidate) {
                                            const auto previous = structuredOf(candidate);
                                            return previous && previous->id == structured->id;
                                        });
        if (found == old.end()) {
            next.push_back(std::move(element));
        } else {
            next.push_back(*found);
            cursor = std::size_t(found - old.begin()) + 1;
        }
    }
    slot->elements = std::move(next);
}

// Has to run before path_ changes: the sync writes into the slot the path ends in, so a later call
// would put this slot's document into another one. With an element at the end of the path it just
// cancels the delayed sync.
void MathVisualEditor::commitLevel() {
    pendingSync_.cancel();
    if (currentSlot() && ready_) syncLevelToSlot();
}

// The path may have moved on or the editor closed by the time the work runs, so the callers'
// lambdas test the current place again.
void MathVisualEditor::afterFrame(std::function<void(MathVisualEditor&)> work) {
    platform::async::addPostFrameCallback([weak = weak_from_this(), work = std::move(work)] {
        const auto self = weak.lock();
        if (self && self->isOpen()) work(*self);
    });
}

// The level document keeps the parent slot's content while the element is open; currentSlot() is
// null then, so nothing is synced from it.
void MathVisualEditor::enterElement(const MathStructuredElementPtr& element) {
    if (closed_ || !element || !currentSlot()) return;
    commitLevel();
    path_.push_back(element);
    pathLabels_ << templateDisplayNameOf(element->kind);
    afterFrame([](MathVisualEditor& self) {
        if (self.focus_ && self.currentElement() && self.focus_->hasFocus()) self.focus_->releaseFocus();
    });
    bumpVersion();
}

void MathVisualEditor::enterSlot(const MathStructuredElementPtr& element, int index) {
    // Only a slot of the element the path ends in can be entered, which keeps slots and elements
    // alternating along the path.
    if (closed_ || !element || element != currentElement()) return;
    if (index < 0 || std::size_t(index) >= element->slotList.size() || !element->slotList[std::size_t(index)]) return;
    commitLevel();
    const auto slot = element->slotList[std::size_t(index)];
    path_.push_back(slot);
    pathLabels_ << slotLabelOf(*element, index);
    loadSlotIntoLevel(slot);
    afterFrame([](MathVisualEditor& self) {
        if (self.focus_ && self.currentSlot() && !self.focus_->hasFocus()) self.focus_->requestFocus();
    });
    bumpVersion();
}

// Arriving at a slot reloads it from the tree, so the embed of an element edited deeper down shows
// its new LaTeX. Arriving at an element needs no document, just the focus given up.
void MathVisualEditor::afterPathChange() {
    if (currentElement()) {
        if (focus_ && focus_->hasFocus()) focus_->releaseFocus();
    } else {
        loadSlotIntoLevel(currentSlot());
    }
    bumpVersion();
}

void MathVisualEditor::goUpOneLevel() {
    // The root entry stays, so path_.back() is valid at all times.
    if (closed_ || path_.size() <= 1) return;
    commitLevel();
    path_.pop_back();
    pathLabels_.removeLast();
    afterPathChange();
}

void MathVisualEditor::goToPathIndex(int index) {
    if (closed_ || index < 0 || std::size_t(index) >= path_.size()) return;
    commitLevel();
    // Index 0 leaves the root alone; index 2 leaves root, element and slot. Cutting at the last
    // index keeps the path but still commits and reloads.
    path_.resize(std::size_t(index) + 1);
    pathLabels_ = pathLabels_.mid(0, index + 1);
    afterPathChange();
}

// Changes the level document and not the tree: the slot gets its element, parsed from this embed,
// at the next sync.
void MathVisualEditor::insertTemplate(MathTemplateKind kind) {
    if (closed_ || !currentSlot()) return;
    const auto element = newMathElementOfKind(kind);
    Json visual = Json::object();
    visual["elements"] = Json::array({mathStructuredElementToJson(*element)});
    replaceSelectionWithMathEmbed(*levelController_, latexOfStructuredElement(*element), visual, std::nullopt,
                                  element->id);
}

void MathVisualEditor::openTappedElement(const content::format::SelectedMathEmbed& tapped) {
    const auto slot = currentSlot();
    if (closed_ || !slot) return;
    // A formula inserted a moment ago may not be in the slot yet, and the search below looks only
    // there.
    syncLevelToSlot();
    const auto firstWhere = [&](const std::function<bool(const MathStructuredElement&)>& matches) {
        for (const auto& element : slot->elements)
            if (const auto structured = structuredOf(element); structured && matches(*structured)) return structured;
        return MathStructuredElementPtr();
    };
    MathStructuredElementPtr found;
    if (tapped.data.templateId) {
        const QString id = *tapped.data.templateId;
        found = firstWhere([&](const MathStructuredElement& element) { return element.id == id; });
    }
    // LaTeX serves when there is no id or none matches. Of two elements with the same LaTeX, the
    // first in the slot opens.
    if (!found) {
        const QString latex = tapped.data.latex;
        found = firstWhere([&](const MathStructuredElement& element) { return latexOfStructuredElement(element) == latex; });
    }
    if (found) enterElement(found);
}

// Tells where to cut the path when the cell it passes through is about to go. The result is the
// grid's own index, so the grid stays open: with root, grid and cell 3 of a 2 by 2 grid, removing
// the last row gives 1. A grid that is off the path, or is its last entry, gives nullopt.
std::optional<int> MathVisualEditor::pathCutFor(const MathStructuredElement& grid,
                                                const std::function<bool(std::size_t)>& doomed) const {
    for (std::size_t at = 0; at + 1 < path_.size(); ++at) {
        if (!refersTo(path_[at], &grid)) continue;
        const auto* slot = std::get_if<MathSlotPtr>(&path_[at + 1]);
        if (!slot) return std::nullopt;
        const auto it = std::find(grid.slotList.begin(), grid.slotList.end(), *slot);
        if (it != grid.slotList.end() && doomed(std::size_t(it - grid.slotList.begin()))) return int(at);
        return std::nullopt;
    }
    return std::nullopt;
}

void MathVisualEditor::addGridRow(const MathStructuredElementPtr& element) {
    auto* grid = gridOf(element);
    if (closed_ || !grid || grid->rows >= kMaxGridExtent) return;
    commitLevel();
    grid->rows += 1;
    // Cells lie row by row in one list, so a new row is simply appended.
    for (int column = 0; column < grid->cols; ++column) grid->slotList.push_back(makeEmptySlot());
    bumpVersion();
}

void MathVisualEditor::removeGridRow(const MathStructuredElementPtr& element) {
    auto* grid = gridOf(element);
    if (closed_ || !grid || grid->rows <= 1) return;
    commitLevel();
    // For 3 rows of 2 columns this is 4, and cells 4 and 5 go. The bounds further down are clamped
    // for a list shorter than rows times columns.
    const std::size_t lastRow = std::size_t(grid->rows - 1) * std::size_t(grid->cols);
    // The cut comes before the erase, because pathCutFor finds the open cell by its position in
    // the list.
    if (const auto cut = pathCutFor(*grid, [lastRow](std::size_t index) { return index >= lastRow; }))
        goToPathIndex(*cut);
    grid->rows -= 1;
    const auto first = grid->slotList.begin() + std::ptrdiff_t(std::min(lastRow, grid->slotList.size()));
    const auto last = grid->slotList.begin() + std::ptrdiff_t(std::min(lastRow + std::size_t(grid->cols), grid->slotList.size()));
    grid->slotList.erase(first, last);
    bumpVersion();
}

void MathVisualEditor::addGridColumn(const MathStructuredElementPtr& element) {
    auto* grid = gridOf(element);
    if (closed_ || !grid || grid->cols >= kMaxGridExtent) return;
    commitLevel();
    const std::size_t oldCols = std::size_t(grid->cols);
    // Working from the bottom row up keeps the positions of the rows still to do: in a 2 by 2 grid
    // the new cells go in at 4 and then at 2.
    for (int row = grid->rows - 1; row >= 0; --row) {
        const std::size_t at = std::min(std::size_t(row) * oldCols + oldCols, grid->slotList.size());
        grid->slotList.insert(grid->slotList.begin() + std::ptrdiff_t(at), makeEmptySlot());
    }
    grid->cols += 1;
    bumpVersion();
}

void MathVisualEditor::removeGridColumn(const MathStructuredElementPtr& element) {
    auto* grid = gridOf(element);
    if (closed_ || !grid || grid->cols <= 1) return;
    commitLevel();
    const std::size_t cols = std::size_t(grid->cols);
    const std::size_t cells = std::size_t(grid->rows) * cols;
    // Matches the last cell of each row, so 2 and 5 for 2 rows of 3. Cells beyond rows times
    // columns belong to no column and are left alone.
    if (const auto cut = pathCutFor(*grid, [=](std::size_t index) { return index < cells && index % cols == cols - 1; }))
        goToPathIndex(*cut);
    // Erasing from the bottom up, 5 before 2 in that example, leaves the earlier positions
    // unchanged.
    for (int row = grid->rows - 1; row >= 0; --row) {
        const std::size_t at = std::size_t(row) * cols + cols - 1;
        if (at < grid->slotList.size()) grid->slotList.erase(grid->slotList.begin() + std::ptrdiff_t(at));
    }
    grid->cols -= 1;
    bumpVersion();
}

void MathVisualEditor::clearCurrentSlot() {
    const auto slot = currentSlot();
    if (closed_ || !slot) return;
    // The tree is emptied first, since the load copies whatever the slot holds into the document.
    slot->elements.clear();
    loadSlotIntoLevel(slot);
    bumpVersion();
}

void MathVisualEditor::close() {
    if (closed_) return;
    // Set before the teardown, so a callback that arrives during it finds the editor closed. A
    // second call returns above and does not dispose the controller again.
    closed_ = true;
    pendingSync_.cancel();
    codeListener_.close();
    if (ready_) {
        levelListener_.close();
        levelController_->dispose();
    }
    versionListeners_.clear();
}

}  // namespace content::formulas

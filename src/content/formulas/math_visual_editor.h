#pragma once

#include "content/format/selected_math_embed.h"
#include "content/formulas/math_formula_element.h"
#include "content/formulas/math_level_focus.h"
#include "platform/async/timer.h"
#include "platform/json/json.h"
#include "platform/state/observer_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform::richtext {
class RichTextController;
}

namespace content::formulas {

class LatexCodeController;

// One entry of the path from the root to the part being edited: slots and
// structured elements alternate, starting with the root slot.
using MathPathEntry = std::variant<MathSlotPtr, MathStructuredElementPtr>;

// The nested formula builder behind the visual mode of the formula dialog.
// It holds the formula tree, the path to the current entry and the level
// editor's controller, in which the current slot is edited as rich text:
// typed text, with each template or grid element as a formula embed. Edits
// there reach the slot 300 ms after the last change, or at once through
// commitLevel, which every path change, grid edit and confirmation runs first.
//
// Made once per dialog (createMathVisualEditor) and closed with it; after
// close() its timer and post-frame work do nothing. Everything runs on the
// UI thread; the timer runs on platform::async::clock().
class MathVisualEditor : public std::enable_shared_from_this<MathVisualEditor> {
public:
    static constexpr std::chrono::milliseconds kSyncDelay{300};

    ~MathVisualEditor();
    MathVisualEditor(const MathVisualEditor&) = delete;
    MathVisualEditor& operator=(const MathVisualEditor&) = delete;

    [[nodiscard]] const MathSlotPtr& root() const { return root_; }
    [[nodiscard]] const std::vector<MathPathEntry>& path() const { return path_; }
    [[nodiscard]] const QStringList& pathLabels() const { return pathLabels_; }
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& levelController() const {
        return levelController_;
    }
    // Raised by every operation and by every change of the code text; the
    // dialog shows its values again when it changes.
    [[nodiscard]] int version() const { return version_; }
    // The current entry when it is a slot, else null; and the other way round.
    [[nodiscard]] MathSlotPtr currentSlot() const;
    [[nodiscard]] MathStructuredElementPtr currentElement() const;
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] bool isOpen() const { return !closed_; }
    [[nodiscard]] bool hasPendingSync() const { return pendingSync_.isActive(); }

    // Called after every raise of the version.
    [[nodiscard]] platform::state::Subscription addVersionListener(std::function<void()> listener);

    void bumpVersion();
    void loadSlotIntoLevel(const MathSlotPtr& slot);
    void syncLevelToSlot();
    void commitLevel();

    // Opens an element of the current slot.
    void enterElement(const MathStructuredElementPtr& element);
    // Opens slot `index` of the current element (the chips of its parts).
    void enterSlot(const MathStructuredElementPtr& element, int index);
    void goUpOneLevel();
    void goToPathIndex(int index);

    // A new element of the kind in place of the level editor's selection.
    void insertTemplate(MathTemplateKind kind);
    // The tap on a formula in the level editor: opens the element of the
    // current slot with the formula's templateId, else the first one with
    // its LaTeX.
    void openTappedElement(const content::format::SelectedMathEmbed& tapped);

    // Grid edits of the current element; removals keep at least one row and
    // one column, additions stop at kMaxGridExtent.
    void addGridRow(const MathStructuredElementPtr& grid);
    void removeGridRow(const MathStructuredElementPtr& grid);
    void addGridColumn(const MathStructuredElementPtr& grid);
    void removeGridColumn(const MathStructuredElementPtr& grid);

    void clearCurrentSlot();

    // The dialog closed: the level controller is disposed, the pending sync
    // dropped, and every later operation does nothing.
    void close();

private:
    friend std::shared_ptr<MathVisualEditor> createMathVisualEditor(std::shared_ptr<LatexCodeController>,
                                                                    const std::optional<QString>&,
                                                                    const std::optional<platform::json::Json>&,
                                                                    std::shared_ptr<MathLevelFocus>);
    MathVisualEditor(std::shared_ptr<LatexCodeController> code, std::shared_ptr<MathLevelFocus> focus);

    void setUp(const std::optional<QString>& initialLatex, const std::optional<platform::json::Json>& initialVisual);
    void onLevelDocumentChanged();
    void afterPathChange();
    void afterFrame(std::function<void(MathVisualEditor&)> work);
    // The index of `grid` in the path, when the path runs through one of the
    // grid's slots that `doomed` picks by slot index.
    [[nodiscard]] std::optional<int> pathCutFor(const MathStructuredElement& grid,
                                                const std::function<bool(std::size_t)>& doomed) const;

    std::shared_ptr<LatexCodeController> code_;
    std::shared_ptr<MathLevelFocus> focus_;
    MathSlotPtr root_;
    std::vector<MathPathEntry> path_;
    QStringList pathLabels_;
    std::shared_ptr<platform::richtext::RichTextController> levelController_;
    platform::state::Subscription levelListener_;
    platform::state::Subscription codeListener_;
    int version_ = 0;
    platform::async::OneShotTimer pendingSync_;
    quint32 lastFingerprint_ = 0;
    bool loading_ = false;
    bool ready_ = false;
    bool initialised_ = false;
    bool closed_ = false;
    platform::state::ObserverList<> versionListeners_;
};

// Makes the builder and runs its one-time set-up: the root read from the
// initial visual tree (when it reads), the code text set to a non-empty
// initial LaTeX, and the level editor loaded with the root.
[[nodiscard]] std::shared_ptr<MathVisualEditor> createMathVisualEditor(
    std::shared_ptr<LatexCodeController> code, const std::optional<QString>& initialLatex,
    const std::optional<platform::json::Json>& initialVisual, std::shared_ptr<MathLevelFocus> focus = nullptr);

// The label of slot `index` of an element in the path and on its chip: a
// grid cell's "(row, column)" counted from 1, a template slot's catalogue
// label, and "槽位 " with its number from 1 for a surplus slot of a stored
// template, which the catalogue does not name.
[[nodiscard]] QString slotLabelOf(const MathStructuredElement& element, int index);

}  // namespace content::formulas

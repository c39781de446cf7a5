#pragma once

#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"
#include "platform/state/observer_list.h"
#include "platform/state/subscription.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace platform::richtext {

class RichTextController;
struct ControllerChange;

// What an edit was, as its editor tells the history just before making it.
// Only typing and deleting merge with the step before; everything else
// (a paste, an embed, a format change, a replaced selection, a change made
// by code) starts a step of its own. `amend` is a change made by code that
// completes the step just recorded (a field bringing what was typed or
// pasted into its own form): it joins that step, however late, so that one
// undo takes back both; with no such step on top it is a step of its own.
enum class EditKind { other, typing, deletion, amend };

// The undo history of one controller, kept beside it and not in any widget,
// so that undo gives the Delta back exactly (embeds and unknown attributes
// included) and the workspace's undo can reach the focused editor without
// its view.
//
// Every change is recorded with its inverse, computed against the document
// it was applied to. A burst of typing (adjacent changes less than a second
// apart on the async clock) is one step, and so is a run of deletions. Undo
// restores the selection from before its step, redo the one after it. At
// most kMaxSteps are kept; the oldest goes first.
class RichTextHistory {
public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::chrono::milliseconds kMergeWindow{1000};

    explicit RichTextHistory(RichTextController& controller);
    RichTextHistory(const RichTextHistory&) = delete;
    RichTextHistory& operator=(const RichTextHistory&) = delete;

    // Says what the next change is; it is forgotten once a change arrives.
    void markNextEdit(EditKind kind) { nextKind_ = kind; }
    // Ends the current step: the next change starts a new one even when it
    // would merge (the caret moved, focus left).
    void breakMerge() { mergeable_ = false; }

    [[nodiscard]] bool canUndo() const { return applied_ > 0; }
    [[nodiscard]] bool canRedo() const { return applied_ < steps_.size(); }
    // False, and nothing changed, when there is nothing to step or the
    // controller is disposed.
    bool undo();
    bool redo();
    void clear();

    [[nodiscard]] std::size_t stepCount() const { return steps_.size(); }
    // True while undo or redo applies its change (their changes are not
    // recorded, and typing triggers must not react to them).
    [[nodiscard]] bool isApplying() const { return applying_; }

    // Told whenever canUndo or canRedo may have changed.
    [[nodiscard]] platform::state::Subscription addListener(std::function<void()> listener);

private:
    struct Step {
        Delta change;
        Delta inverse;
        Selection before;
        Selection after;
        EditKind kind = EditKind::other;
        std::chrono::milliseconds at{0};
    };

    void record(const ControllerChange& change);
    [[nodiscard]] bool mergesWith(const Step& last, const ControllerChange& change, EditKind kind,
                                  std::chrono::milliseconds now) const;
    bool step(bool forward);

    std::weak_ptr<RichTextController> controller_;
    platform::state::Subscription subscription_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0;
    EditKind nextKind_ = EditKind::other;
    bool mergeable_ = false;
    bool applying_ = false;
    platform::state::ObserverList<> listeners_;
};

// The history attached to a controller, made on first use.
RichTextHistory& historyOf(RichTextController& controller);
// Null when none was attached yet.
[[nodiscard]] RichTextHistory* existingHistoryOf(const RichTextController& controller);

}  // namespace platform::richtext

#pragma once

#include "library/ai/ai_draft_merge.h"
#include "library/ai/ai_generation_state.h"
#include "platform/state/notifier.h"
#include "protocol/models/ai_draft.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::state {
class Container;
}

namespace library::ai {

// The AI draft of the spectrum in edit: sends the author's prompt, merges
// the answer into the editor as one undo step and says how many warnings
// need fixing; a short balance offers the recharge and, once paid, runs
// again by itself. It lives as long as the dialog watches it, and so does
// the last prompt. `context` is the dialog: once it is gone an answer is
// dropped, and `container` is the one of the spectrum in edit.
class AiGenerationController : public platform::state::Notifier<AiGenerationState> {
public:
    AiGenerationState build() override { return {}; }

    QCoro::Task<bool> generateAndInject(QPointer<QWidget> context, platform::state::Container& container,
                                        QString input, bool isRetry = false);
    QCoro::Task<bool> handleGenerationError(QPointer<QWidget> context, platform::state::Container& container,
                                            protocol::models::Ptr<protocol::models::AiGenerationResponse> response,
                                            QString input);
    QCoro::Task<bool> retryLast(QPointer<QWidget> context, platform::state::Container& container);

    void injectDraft(platform::state::Container& container, const editor::EditMindmapState& state,
                     const protocol::models::AiGenerationDraftPayload& draft) const;
    [[nodiscard]] int countFixHints(platform::state::Container& container, const editor::EditMindmapState& state) const;

    [[nodiscard]] const std::optional<QString>& lastInput() const { return lastInput_; }
    [[nodiscard]] AiGenerationState current() const { return state(); }

    // The merge's fresh ids (tests make them countable).
    void setFreshUuidSource(FreshUuidSource source) { freshUuid_ = std::move(source); }

private:
    void fail(const QPointer<QWidget>& context, const QString& text);

    std::optional<QString> lastInput_;
    FreshUuidSource freshUuid_ = randomUuidSource();
};

extern const platform::state::NotifierProvider<AiGenerationController> aiGenerationControllerProvider;

// The failure text of an answer other than a short balance: the server's
// message when it has one, else the text of its code.
[[nodiscard]] QString aiGenerationErrorText(const protocol::models::AiGenerationResponse& response);

}  // namespace library::ai

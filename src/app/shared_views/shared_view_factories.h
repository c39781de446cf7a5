#pragma once

#include "platform/state/async_value.h"
#include "protocol/models/help_guides.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

namespace app::shared_views {

// A page that a later subsystem builds in the state container it is shown in.
using PageSlot = std::function<QWidget*(platform::state::Container& container)>;

using HelpTopicResult = platform::state::AsyncValue<std::optional<protocol::models::Ptr<protocol::models::HelpTopicPublicConfig>>>;

// Views and operations of later subsystems that the shared views show. Each
// owner fills its slot at start-up; a slot left empty shows nothing.
struct SharedViewFactories {
    // The read-only viewer of a Delta JSON text (the flag as its owner
    // defines it).
    std::function<QWidget*(const QString& deltaJson, bool flag)> readonlyDeltaViewer;
    std::function<QWidget*(const QString& deltaJson, bool readOnly, std::int64_t learningSpectrumId,
                           bool drillLinks)>
        readonlyRichContent;
    // The learning page's state travels unchanged to these two.
    std::function<QWidget*(const std::any& learningState, bool continueOnly)> singleNextButton;
    std::function<QWidget*(const std::any& learningState)> selfEvaluationBar;
    // The read-only solution-flow view, given its host's inputs unchanged.
    std::function<QWidget*(const std::any& flowViewInputs)> readonlySolutionFlowView;
    std::function<QWidget*(const HelpTopicResult& topic, platform::state::Container& container)>
        helpTopicVideoSection;
    std::function<QCoro::Task<>(QWidget* context, QString title, QString body, QString topicKey)>
        showHelpTextWithVideoDialog;
    std::function<bool(const QString& deltaJson)> hasRenderableDeltaContent;
    // The signed-in home's data and social tabs, and the reader's view of its
    // spectra tab.
    PageSlot homeDataTab;
    PageSlot homeSocialTab;
    PageSlot readerSpectraView;
    // The moderation status of a published product, as a dialog over
    // `context`; done when it closes. Filled by the library's publishing.
    std::function<QCoro::Task<>(QWidget* context, platform::state::Container& container, std::int64_t spectrumProductId)>
        showModerationStatusDialog;
};

[[nodiscard]] SharedViewFactories& sharedViewFactories();

// A view of a slot, or an empty box where the slot's owner has not
// registered yet.
[[nodiscard]] QWidget* orEmptySlot(QWidget* view, const char* slotName);

// The page of a slot, or, while its owner has not registered, a centred
// empty state with the page's title that says the function comes later.
[[nodiscard]] QWidget* pageOrComingSoon(const PageSlot& slot, platform::state::Container& container,
                                        const QString& title, const char* slotName);

// The content test of a registered owner, else a plain one: a JSON array of
// operations holding an embed or text other than white space.
[[nodiscard]] bool hasRenderableDeltaContent(const QString& deltaJson);

}  // namespace app::shared_views

#pragma once

#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/user_guide_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state {
class Container;
}

namespace node_editor {

enum class FirstEnterGuideKind { problemEditor, sectionEditor, solutionFlowEditor };

// The guide's key and the request counter its help card follows.
[[nodiscard]] std::pair<const char*, const platform::state::NotifierProvider<GuideRequestCounter>*> firstEnterGuideOf(
    FirstEnterGuideKind kind);

// Makes a help card follow the kind's guide: it opens by itself when the
// first entry asks (a positive request only, so a rebuild does not open it
// again) and, once shown, the guide is recorded as completed.
void followFirstEnterGuide(app::shared_views::HelpTopicCard::Options& options, platform::state::Container& container,
                           FirstEnterGuideKind kind);

// The first entry into a node page of the kind (or into the flow editor):
// once the first-use manifesto has closed, asks whether the kind's guide is
// completed and, if not, bumps the kind's request counter, which opens the
// page's help card by itself. `stillHere` is asked after every wait (the
// page still shown, active, of the kind and on the same node) and
// `cancelled` stops it.
QCoro::Task<> checkFirstEnterGuide(platform::state::Container& container, FirstEnterGuideKind kind,
                                   QPointer<QWidget> page, std::function<bool()> stillHere,
                                   std::shared_ptr<bool> cancelled);

}  // namespace node_editor

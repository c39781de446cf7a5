#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/notifier.h"

namespace editor {

// Whether the mind map shows node order numbers; true at first, flipped by
// "mindmap.toggleShowIndex", kept for the application run.
class ShowNodeIndexNotifier : public platform::state::Notifier<bool> {
public:
    bool build() override { return true; }
    void toggle() { setState(!state()); }
};

inline const platform::state::NotifierProvider<ShowNodeIndexNotifier> showNodeIndexProvider{
    QStringLiteral("showNodeIndexProvider"), app::state::catalogueOptions("showNodeIndexProvider")};

}  // namespace editor

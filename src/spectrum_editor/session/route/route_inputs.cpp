/*
 * Turns the route's mode and its session id into the capabilities and the resolved id that the
 * session reads; both watch their input, so setting another one computes them again.
 */
#include "spectrum_editor/session/route/route_inputs.h"

#include "spectrum_editor/session/helpers/draft_load.h"

namespace editor {

const platform::state::Provider<MindmapEditorCapabilities> editorCapabilitiesProvider{
    QStringLiteral("editorCapabilitiesProvider"), [](platform::state::Ref& ref) {
        return MindmapEditorCapabilities::forMode(ref.watch(routeMindmapEditorModeProvider));
    }};

const platform::state::Provider<QString> editorSessionIdProvider{
    // Unnamed in the catalogue: a display name only.
    QStringLiteral("(editor session id)"),
    [](platform::state::Ref& ref) { return resolveEditorSessionId(ref.watch(routeEditorSessionIdProvider)); },
    platform::state::kAutoDispose};

}  // namespace editor

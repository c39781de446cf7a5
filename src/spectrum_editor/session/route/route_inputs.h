#pragma once

#include "app/router/mindmap_editor_mode.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {

// One input of the open editor route, set by its EditorSessionScope.
template <class T>
class RouteInputNotifier : public platform::state::Notifier<T> {
public:
    T build() override { return T{}; }
    void set(T value) { this->setState(std::move(value)); }
};

using RouteModeNotifier = RouteInputNotifier<app::MindmapEditorMode>;
using RouteIdNotifier = RouteInputNotifier<std::optional<std::int64_t>>;
using RouteTextNotifier = RouteInputNotifier<std::optional<QString>>;

inline const platform::state::NotifierProvider<RouteModeNotifier> routeMindmapEditorModeProvider{
    QStringLiteral("routeMindmapEditorModeProvider"), platform::state::kAutoDispose};
inline const platform::state::NotifierProvider<RouteIdNotifier> routeSpectrumIdProvider{
    QStringLiteral("routeSpectrumIdProvider"), platform::state::kAutoDispose};
inline const platform::state::NotifierProvider<RouteIdNotifier> routeSpectrumProductIdProvider{
    QStringLiteral("routeSpectrumProductIdProvider"), platform::state::kAutoDispose};
inline const platform::state::NotifierProvider<RouteIdNotifier> routePublishedSpectrumVersionProvider{
    QStringLiteral("routePublishedSpectrumVersionProvider"), platform::state::kAutoDispose};
inline const platform::state::NotifierProvider<RouteTextNotifier> routeEditorSessionIdProvider{
    QStringLiteral("routeEditorSessionIdProvider"), platform::state::kAutoDispose};

// What the route's mode allows.
extern const platform::state::Provider<MindmapEditorCapabilities> editorCapabilitiesProvider;

// The editor session id of the route: the route's own, trimmed, or a new
// random UUID made once for as long as the route's id stays the same.
extern const platform::state::Provider<QString> editorSessionIdProvider;

}  // namespace editor

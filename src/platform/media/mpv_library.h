#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace platform::media {

// libmpv's calls, reached through the library opened at run time. libmpv
// brings some two hundred libraries with it (codecs, audio and video
// outputs); linked into the program they would be loaded and bound before
// main and make every start several times slower. Opened here, they load
// once, when a player first needs them or after the first window is up.
struct MpvLibrary {
    decltype(&::mpv_client_api_version) client_api_version = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property) set_property = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
};

// Starts opening the library on a thread of its own, once per process, and
// returns at once.
void startLoadingMpvLibrary();

// The opened library, waiting for the load that startLoadingMpvLibrary began
// (or loading it now). Throws MediaError when the library is missing, lacks
// a call, or speaks another client interface than the one this program was
// built for; each later call throws the same.
[[nodiscard]] const MpvLibrary& mpvLibrary();

}  // namespace platform::media

/*
 * Opens libmpv at run time, once per process, and hands out its calls as a table of function
 * pointers. startLoadingMpvLibrary runs open on another thread and stores the future in load();
 * mpvLibrary makes sure that has happened, waits, and returns the table or throws. open reports
 * its failures as text, so the one stored outcome serves every later caller.
 */
#include "platform/media/mpv_library.h"

#include "platform/media/media_error.h"

#include <QString>

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <variant>

namespace platform::media {

namespace {

// The soname of the client interface's major version this program speaks.
constexpr char kLibraryName[] = "libmpv.so.2";

using Outcome = std::variant<MpvLibrary, QString>;

// The major version sits above the low 16 bits and the minor within them: 0x20003 reads as "2.3".
QString apiVersionText(unsigned long version) {
    return QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xffff);
}

// F is deduced from the field, so each pointer gets the type of mpv's own declaration.
template <class F>
bool bind(void* library, const char* name, F& target) {
    target = reinterpret_cast<F>(dlsym(library, name));
    return target != nullptr;
}

Outcome open() {
    // RTLD_NOW makes unresolved functions fail here and not in the middle of playback; RTLD_LOCAL
    // keeps the library's symbols out of later lookups.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return QStringLiteral("the media engine %1 cannot be loaded: %2")
            .arg(QString::fromLatin1(kLibraryName), QString::fromLocal8Bit(dlerror()));
    MpvLibrary calls;
    // The chain stops at the first missing call, so dlerror below still describes that one.
    const bool complete =
        bind(library, "mpv_client_api_version", calls.client_api_version) &&
        bind(library, "mpv_error_string", calls.error_string) && bind(library, "mpv_create", calls.create) &&
        bind(library, "mpv_initialize", calls.initialize) &&
        bind(library, "mpv_terminate_destroy", calls.terminate_destroy) &&
        bind(library, "mpv_set_option_string", calls.set_option_string) &&
        bind(library, "mpv_set_property", calls.set_property) &&
        bind(library, "mpv_set_property_async", calls.set_property_async) &&
        bind(library, "mpv_command_async", calls.command_async) &&
        bind(library, "mpv_observe_property", calls.observe_property) &&
        bind(library, "mpv_wait_event", calls.wait_event) &&
        bind(library, "mpv_set_wakeup_callback", calls.set_wakeup_callback) &&
        bind(library, "mpv_render_context_create", calls.render_context_create) &&
        bind(library, "mpv_render_context_free", calls.render_context_free) &&
        bind(library, "mpv_render_context_render", calls.render_context_render) &&
        bind(library, "mpv_render_context_set_update_callback", calls.render_context_set_update_callback);
    if (!complete) return QStringLiteral("the media engine lacks a call: %1").arg(QString::fromLocal8Bit(dlerror()));
    // Another major version may lay out its calls differently; a newer
    // minor version only adds to them.
    const unsigned long loaded = calls.client_api_version();
    const unsigned long built = MPV_CLIENT_API_VERSION;
    // A program built for 2.3 accepts 2.3 and 2.5 but refuses 2.1 and 3.0.
    if ((loaded >> 16) != (built >> 16) || (loaded & 0xffff) < (built & 0xffff))
        return QStringLiteral("libmpv speaks client interface %1, this program needs %2")
            .arg(apiVersionText(loaded), apiVersionText(built));
    // The library stays for the rest of the process: players may live until
    // its very end.
    return calls;
}

// Holds no result until startLoadingMpvLibrary has assigned it, so get() must come after that
// call.
std::shared_future<Outcome>& load() {
    static std::shared_future<Outcome> outcome;
    return outcome;
}

std::once_flag& started() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

void startLoadingMpvLibrary() {
    // launch::async rules out a deferred start, which would load only at the first get().
    // call_once also makes concurrent callers wait until the future is assigned.
    std::call_once(started(), [] { load() = std::async(std::launch::async, &open).share(); });
}

const MpvLibrary& mpvLibrary() {
    startLoadingMpvLibrary();
    // The reference stays valid because the static future keeps the result alive.
    const Outcome& outcome = load().get();
    if (const auto* failure = std::get_if<QString>(&outcome)) throw MediaError(*failure);
    return std::get<MpvLibrary>(outcome);
}

}  // namespace platform::media

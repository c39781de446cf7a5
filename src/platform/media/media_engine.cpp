/*
 * Sets the process-wide numeric locale for libmpv and passes preloading on to the loader.
 */
#include "platform/media/media_engine.h"

#include "platform/media/mpv_library.h"

#include <clocale>

namespace platform::media {

void initializeMediaEngine() { std::setlocale(LC_NUMERIC, "C"); }

void preloadMediaEngine() { startLoadingMpvLibrary(); }

}  // namespace platform::media

#pragma once

namespace platform::media {

// Makes the media engine ready for players, once per process: numbers are
// read the C way (libmpv refuses to start otherwise), and the libmpv loaded
// at run time must speak the client interface this program was built for.
// Throws MediaError when it does not; a later call tries again.
void initializeMediaEngine();

}  // namespace platform::media

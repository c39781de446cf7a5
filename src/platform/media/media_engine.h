#pragma once

namespace platform::media {

// Makes the media engine ready for players: numbers are read the C way,
// which libmpv needs. libmpv itself is opened by the first player that needs
// it, or beforehand by preloadMediaEngine.
void initializeMediaEngine();

// Starts opening libmpv on a thread of its own and returns at once. Call it
// once the first window is up: while the library's two hundred dependencies
// load, every other library load of the process waits, Qt's plugins
// included.
void preloadMediaEngine();

}  // namespace platform::media

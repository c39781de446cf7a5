#pragma once

namespace program {

// The composition root: every library that fills a process-wide slot
// installs itself here, in the order of building, so that a slot an earlier
// library declares is filled before anything runs. main() calls this once,
// before the event loop starts.
void installProgram();

}  // namespace program

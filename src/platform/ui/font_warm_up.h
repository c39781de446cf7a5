#pragma once

namespace platform::ui {

// The first text a process measures first reads the system's whole font
// list, milliseconds that start-up's first window would wait for. The list
// is kept for every thread (the font database is thread-safe), so a worker
// thread reads it while start-up loads its configuration; the UI thread's
// first text then finds it read, or waits for the worker, and never reads
// it twice. Only the list: the fonts themselves are loaded per thread, and
// the worker would hold the database's lock while loading them.
void warmUpFontsOffThread();

}  // namespace platform::ui

#pragma once

#include <QString>

#include <functional>

// Ids of structured formula elements: "tmpl_" n "_" t and "grid_" n "_" t,
// where n is a counter of the running program (one for template ids, one for
// grid ids, both from 0, taken and then incremented) and t the current time
// in microseconds since the epoch.
namespace content::formulas {

[[nodiscard]] QString nextTemplateElementId();
[[nodiscard]] QString nextGridElementId();

// Replaces the clock the ids read (tests); an empty function puts the system
// clock back. With `restartCounters` both counters start again from 0.
void setMathElementIdClock(std::function<qint64()> microsecondsSinceEpoch, bool restartCounters = false);

}  // namespace content::formulas

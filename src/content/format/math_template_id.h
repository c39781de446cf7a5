#pragma once

#include <QString>

#include <functional>

namespace content::format {

// Where new formula ids come from: a clock in microseconds since the epoch
// and a draw of an integer below a bound. The default is the system clock and
// one process-wide generator without a fixed seed.
struct MathTemplateIdSource {
    std::function<qint64()> microsecondsSinceEpoch;
    std::function<quint32(quint32 bound)> randomBelow;
};

[[nodiscard]] MathTemplateIdSource defaultMathTemplateIdSource();
// Replaces the process-wide source (tests make ids predictable with it); a
// source with an empty function restores the default.
void setMathTemplateIdSource(MathTemplateIdSource source);

// The microseconds since the epoch, "_" and a uniform draw from 0 to 65534.
[[nodiscard]] QString newMathTemplateId();

}  // namespace content::format

/*
 * Makes formula ids from a replaceable source of time and random numbers. The source is
 * process-wide state: newMathTemplateId reads whatever setMathTemplateIdSource stored last, or the
 * default.
 */
#include "content/format/math_template_id.h"

#include <QRandomGenerator>

#include <chrono>

namespace content::format {

namespace {

MathTemplateIdSource& current() {
    static MathTemplateIdSource source = defaultMathTemplateIdSource();
    return source;
}

}  // namespace

MathTemplateIdSource defaultMathTemplateIdSource() {
    return {
        [] {
            return qint64(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
        },
        [](quint32 bound) { return QRandomGenerator::global()->bounded(bound); },
    };
}

void setMathTemplateIdSource(MathTemplateIdSource source) {
    // One empty function replaces the whole source, so a custom clock is never paired with the
    // default draw.
    if (!source.microsecondsSinceEpoch || !source.randomBelow) source = defaultMathTemplateIdSource();
    current() = std::move(source);
}

QString newMathTemplateId() {
    const auto& source = current();
    // A clock at 1000 and a draw of 7 give "1000_7".
    return QString::number(source.microsecondsSinceEpoch()) + QLatin1Char('_') +
           QString::number(source.randomBelow(65535));
}

}  // namespace content::format

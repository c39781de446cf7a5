/*
 * Builds element ids from a counter and a clock reading, both held in one process-wide state. The
 * counter keeps ids of one run apart, and the clock tells runs apart.
 */
#include "content/formulas/math_element_ids.h"

#include "content/format/math_template_id.h"

namespace content::formulas {

namespace {

struct IdState {
    std::function<qint64()> clock = content::format::defaultMathTemplateIdSource().microsecondsSinceEpoch;
    qint64 nextTemplate = 0;
    qint64 nextGrid = 0;
};

IdState& state() {
    static IdState ids;
    return ids;
}

QString nextId(const char* prefix, qint64& counter) {
    // With the clock standing at 1000 the first two template ids are tmpl_0_1000 and tmpl_1_1000.
    const qint64 n = counter++;
    return QLatin1String(prefix) + QString::number(n) + QLatin1Char('_') + QString::number(state().clock());
}

}  // namespace

QString nextTemplateElementId() { return nextId("tmpl_", state().nextTemplate); }

QString nextGridElementId() { return nextId("grid_", state().nextGrid); }

void setMathElementIdClock(std::function<qint64()> microsecondsSinceEpoch, bool restartCounters) {
    auto& ids = state();
    ids.clock = microsecondsSinceEpoch ? std::move(microsecondsSinceEpoch)
                                       : content::format::defaultMathTemplateIdSource().microsecondsSinceEpoch;
    // Without a restart the counters run on, so ids made under the new clock still differ from the
    // earlier ones.
    if (restartCounters) {
        ids.nextTemplate = 0;
        ids.nextGrid = 0;
    }
}

}  // namespace content::formulas

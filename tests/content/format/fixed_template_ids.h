/*
 * Swaps the shared source of formula ids for a counter within one scope, so tests can name the ids
 * they expect, and resets the source at the end.
 */
#pragma once

#include "content/format/math_template_id.h"

namespace testing_content {

// New formula ids "1000_0", "1001_1", ... while it lives.
class FixedTemplateIds {
public:
    FixedTemplateIds() {
        // The first function has to be called before the second, which advances the counter; the
        // other way round the first id would be 1001_0.
        content::format::setMathTemplateIdSource(
            {[this] { return 1000 + qint64(calls_); }, [this](quint32) { return quint32(calls_++); }});
    }
    ~FixedTemplateIds() { content::format::setMathTemplateIdSource({}); }
    FixedTemplateIds(const FixedTemplateIds&) = delete;
    FixedTemplateIds& operator=(const FixedTemplateIds&) = delete;

private:
    int calls_ = 0;
};

}  // namespace testing_content

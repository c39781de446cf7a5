#pragma once

#include "content/formulas/math_element_ids.h"
#include "content/formulas/math_formula_element.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace testing_formulas {

// Element ids read a fixed clock (1700000000000000 µs) and count from 0
// while it lives.
class FixedElementIds {
public:
    static constexpr qint64 kMicros = 1700000000000000;
    FixedElementIds() { content::formulas::setMathElementIdClock([] { return kMicros; }, true); }
    ~FixedElementIds() { content::formulas::setMathElementIdClock({}, true); }
    FixedElementIds(const FixedElementIds&) = delete;
    FixedElementIds& operator=(const FixedElementIds&) = delete;
};

inline content::formulas::MathSlotPtr textSlot(const QString& text) {
    if (text.isEmpty()) return content::formulas::makeEmptySlot();
    return content::formulas::makeSlot({content::formulas::MathTextElement{text}});
}

// A new element of the kind whose slots (cells, for a grid) hold the texts
// in order; an empty text leaves its slot empty.
inline content::formulas::MathStructuredElementPtr filledElement(content::formulas::MathTemplateKind kind,
                                                                 const QStringList& texts) {
    auto element = content::formulas::newMathElementOfKind(kind);
    for (int index = 0; index < texts.size() && index < int(element->slotList.size()); ++index)
        element->slotList[std::size_t(index)] = textSlot(texts[index]);
    return element;
}

}  // namespace testing_formulas

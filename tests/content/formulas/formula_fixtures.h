#pragma once

#include "content/formulas/math_element_ids.h"
#include "content/formulas/math_formula_element.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#include "platform/json/json.h"

namespace testing_formulas {

inline platform::json::Json parse(const char* text) { return platform::json::parse(std::string_view(text)); }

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

#include "content/format/math_embed_data.h"
#include "content/formulas/math_level_focus.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/richtext/rich_text_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_formulas {

// Virtual time, fixed element ids, and frames run by hand.
class FormulaTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        runFrames();
        platform::async::drainMicrotasks();
    }
    static void runFrames() {
        while (platform::async::hasPostFrameCallbacks()) platform::async::runPostFrameCallbacks();
    }
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }

    platform::async::VirtualClock clock;
    platform::async::ClockOverride clockOverride{clock};
    FixedElementIds ids;
};

// Records what the builder asks of the level editor's focus.
class RecordingFocus final : public content::formulas::MathLevelFocus {
public:
    [[nodiscard]] bool hasFocus() const override { return focused; }
    void requestFocus() override {
        focused = true;
        calls.push_back("request");
    }
    void releaseFocus() override {
        focused = false;
        calls.push_back("release");
    }
    bool focused = false;
    std::vector<std::string> calls;
};

// Types at the caret, as the editor widget would.
inline void typeText(platform::richtext::RichTextController& controller, const QString& text) {
    const auto at = controller.selection().start();
    controller.replace(at, 0, platform::richtext::Delta().insert(text));
}

// The formulas of a document in order, with their offsets.
struct FoundFormula {
    qint64 offset;
    content::format::MathEmbedData data;
};
inline std::vector<FoundFormula> formulasOf(const platform::richtext::Delta& document) {
    std::vector<FoundFormula> found;
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (op.isEmbed())
            if (auto data = content::format::mathEmbedDataOfEmbedValue(op.embed())) found.push_back({offset, *data});
        offset += op.length();
    }
    return found;
}

}  // namespace testing_formulas

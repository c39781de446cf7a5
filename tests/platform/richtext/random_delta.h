/*
 * Builds random Deltas for tests from one seeded engine: whole documents made of inserts, and
 * changes that fit a document of a given length. The small builders for text, embeds and
 * attributes draw from the same engine, so an added or removed draw shifts what later calls return
 * for that seed.
 */
#pragma once

#include "platform/richtext/delta.h"

#include <QStringList>

#include <random>

namespace testing_richtext {

using platform::json::Json;
using platform::richtext::Delta;

// Seeded random documents and changes over them: Chinese and Latin text,
// non-BMP characters (surrogate pairs), line breaks, embeds and attributes.
class RandomDeltas {
public:
    explicit RandomDeltas(unsigned seed) : random_(seed) {}

    // Gives 0 to bound - 1; bound must be above zero because it is the divisor.
    int below(int bound) { return int(random_() % unsigned(bound)); }

    // maxUnits limits the number of pieces, not the UTF-16 length: the two non-BMP pieces take two
    // units each, so text(3) can be up to 6 units long.
    QString text(int maxUnits = 6) {
        static const QStringList pieces = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("中"),
                                           QStringLiteral("文"), QStringLiteral("\n"), QString::fromUtf8("😀"),
                                           QString::fromUtf8("𝑥"), QStringLiteral(" ")};
        QString out;
        const int count = 1 + below(maxUnits);
        for (int i = 0; i < count; ++i) out += pieces[below(int(pieces.size()))];
        return out;
    }

    Json embed() {
        switch (below(3)) {
        case 0: return Json{{"image", "cos://c/k" + std::to_string(below(3))}};
        case 1: return Json{{"custom", "{\"math\":\"x^" + std::to_string(below(3)) + "\"}"}};
        default: return Json{{"video", "https://v/" + std::to_string(below(2))}};
        }
    }

    Json attributes(bool allowNull = false) {
        Json map = Json::object();
        if (below(3) == 0) map["bold"] = true;
        if (below(4) == 0) map["italic"] = true;
        if (below(4) == 0) map["color"] = below(2) ? "#ff0000" : "#00ff00";
        // A null asks for the attribute to be removed and may replace a value set just above.
        // document() leaves this off, while change() turns it on for its formatting retains.
        if (allowNull && below(4) == 0) map[below(2) ? "bold" : "color"] = nullptr;
        return map;
    }

    Delta document(int ops) {
        Delta doc;
        for (int i = 0; i < ops; ++i) {
            if (below(5) == 0) doc.insertEmbed(embed(), below(2) ? attributes() : Json());
            else doc.insert(text(), below(2) ? attributes() : Json());
        }
        doc.insert(QStringLiteral("\n"));
        return doc;
    }

    // A change that applies to a document of `length`.
    Delta change(qint64 length, int steps = 8) {
        Delta delta;
        qint64 left = length;
        for (int i = 0; i < steps && left >= 0; ++i) {
            // A span is at most 6 and never more than what is left, so the change can't run past
            // length: from 8, a span of 6 leaves 2 and the next is 1 or 2. At 0 the span is 0, and
            // later steps can still insert.
            const qint64 span = left > 0 ? 1 + below(int(std::min<qint64>(left, 6))) : 0;
            switch (below(4)) {
            case 0:
                if (below(4) == 0) delta.insertEmbed(embed(), attributes());
                else delta.insert(text(3), below(2) ? attributes() : Json());
                break;
            case 1:
                delta.remove(span);
                left -= span;
                break;
            case 2:
                delta.retain(span, attributes(true));
                left -= span;
                break;
            default:
                delta.retain(span);
                left -= span;
                break;
            }
        }
        return delta;
    }

private:
    std::mt19937 random_;
};

}  // namespace testing_richtext

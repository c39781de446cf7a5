/*
 * Converts one slot of the formula tree to a level document and back, and hashes such documents to
 * detect changes. Structured elements travel as embeds that carry their own JSON, so reading the
 * document builds new element objects instead of finding the old ones. The final line break is
 * added on writing and taken off before reading.
 */
#include "content/formulas/math_level_document.h"

#include "content/format/math_embed_data.h"
#include "content/formulas/math_embed_element.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "platform/richtext/json_equivalence.h"

namespace content::formulas {

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Op;

class OneAtATime {
public:
    // Feeds the eight bytes of the value lowest first, so the result depends on the order in which
    // operations are added.
    void add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ += quint32((value >> (8 * byte)) & 0xff);
            hash_ += hash_ << 10;
            hash_ ^= hash_ >> 6;
        }
    }
    [[nodiscard]] quint32 finish() const {
        quint32 hash = hash_;
        hash += hash << 3;
        hash ^= hash >> 11;
        hash += hash << 15;
        return hash;
    }

private:
    quint32 hash_ = 0;
};

// Starting from the kind keeps a text and a length with the same number apart before the content
// is mixed in.
std::uint64_t opHash(const Op& op) {
    std::uint64_t hash = std::uint64_t(op.kind()) * 0x9e3779b97f4a7c15ULL;
    switch (op.kind()) {
        case Op::Kind::insertText: hash ^= qHash(op.text()); break;
        case Op::Kind::insertEmbed: hash ^= platform::richtext::jsonHash(op.embed()); break;
        default: hash ^= std::uint64_t(op.length()); break;
    }
    // Missing attributes count as 0. The shifted copies of the running hash tie the attributes to
    // the content they belong to.
    const std::uint64_t attributes = op.hasAttributes() ? platform::richtext::jsonHash(op.attributes()) : 0;
    return hash ^ (attributes + 0x7f4a7c159e3779b9ULL + (hash << 6) + (hash >> 2));
}

}  // namespace

Json levelEmbedOfElement(const MathStructuredElement& element) {
    Json visual = Json::object();
    // The list has one member because an embed stands for exactly one element of the slot.
    visual["elements"] = Json::array({mathStructuredElementToJson(element)});
    return content::format::buildMathCustomEmbedValue(latexOfStructuredElement(element), std::nullopt, visual,
                                                      element.id);
}

Delta slotToLevelDocument(const MathSlot& slot) {
    Delta document;
    for (const auto& element : slot.elements) {
        if (const auto* text = std::get_if<MathTextElement>(&element)) {
            if (!text->text.isEmpty()) document.insert(text->text);
        } else if (const auto structured = structuredOf(element)) {
            document.insertEmbed(levelEmbedOfElement(*structured));
        }
    }
    document.insert(QStringLiteral("\n"));
    return document;
}

Delta levelDocumentContent(const Delta& document) {
    const auto& ops = document.ops();
    const bool terminated = !ops.empty() && ops.back().isText() && ops.back().text().endsWith(QLatin1Char('\n'));
    // The document "ab\n" has length 3, so the slice from 0 to 2 leaves "ab". Just one break is
    // removed: "ab\n\n" keeps its first.
    return terminated ? document.slice(0, document.length() - 1) : document;
}

std::vector<MathFormulaElement> levelDocumentToSlot(const Delta& document) {
    std::vector<MathFormulaElement> elements;
    const Delta content = levelDocumentContent(document);
    for (const auto& op : content.ops()) {
        if (op.isText()) {
            // The text "a\nb" becomes one element with its break inside, while an insert that is
            // nothing but one line break gives none.
            if (!op.text().isEmpty() && op.text() != QLatin1String("\n")) elements.push_back(MathTextElement{op.text()});
        } else if (op.isEmbed()) {
            const auto data = content::format::mathEmbedDataOfEmbedValue(op.embed());
            if (!data) continue;
            if (auto element = mathElementOfEmbedData(*data)) elements.push_back(std::move(*element));
        }
    }
    return elements;
}

quint32 levelDocumentFingerprint(const Delta& document) {
    OneAtATime hash;
    for (const auto& op : document.ops()) hash.add(opHash(op));
    return hash.finish();
}

}  // namespace content::formulas

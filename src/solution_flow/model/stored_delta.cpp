/*
 * Turns stored rich text into a list of Delta ops and back, and measures ops and tests texts for
 * blankness. Reading runs from text through the JSON decoder to the op list plus a flag for the
 * form it had; writing takes that flag and the old text to restore the form. The op checks work on
 * raw JSON, while the document functions at the end judge blankness by the converted plain text.
 * Nothing is kept between calls.
 */
#include "solution_flow/model/stored_delta.h"

#include "content/format/plain_text.h"
#include "content/format/stored_documents.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"

#include <cmath>
#include <limits>

namespace solution_flow::model {

namespace format = content::format;

std::optional<StoredDeltaOps> storedDeltaOpsOfJson(const Json& decoded) {
    if (decoded.is_array()) return StoredDeltaOps{decoded, true};
    if (decoded.is_object()) {
        const auto ops = decoded.find("ops");
        if (ops != decoded.end() && ops->is_array()) return StoredDeltaOps{*ops, false};
    }
    return std::nullopt;
}

std::optional<StoredDeltaOps> readStoredDeltaOps(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const auto decoded = format::tryDecodeStoredJson(*text);
    if (!decoded) return std::nullopt;
    return storedDeltaOpsOfJson(*decoded);
}

QString writeStoredDeltaOps(const Json& ops, bool bareList, const std::optional<QString>& baseText) {
    if (bareList) return format::encodeJsonText(ops);
    if (baseText) {
        // A base that does not decode, or decodes to a bare list, has no keys to carry over and
        // drops to the fresh wrapper below.
        if (auto base = format::tryDecodeStoredJson(*baseText); base && base->is_object()) {
            (*base)["ops"] = ops;
            return format::encodeJsonText(*base);
        }
    }
    return format::encodeJsonText(Json{{"ops", ops}});
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    // A sum can overflow only when both operands share a sign, so the sign of b alone tells which
    // limit was passed: max + 1 stays max, min + (-1) stays min.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 deltaOpLength(const Json& op) {
    if (!op.is_object()) return 0;
    if (const auto retain = op.find("retain"); retain != op.end()) {
        if (retain->is_number_integer()) {
            // Unsigned counts are split off first: one above the signed maximum would turn
            // negative as int64, and the clamp below would then make it 0 instead of the limit.
            if (retain->is_number_unsigned()) {
                const auto count = retain->get<std::uint64_t>();
                return count > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                           ? std::numeric_limits<qint64>::max()
                           : static_cast<qint64>(count);
            }
            return std::max<qint64>(0, retain->get<std::int64_t>());
        }
        if (retain->is_number_float()) {
            // Truncating before the sign test makes 0.7 count as 0 and 2.9 as 2. The cut-off below
            // sits just under 2^63, about 9.223e18, past which the cast to qint64 is undefined.
            const double count = std::trunc(retain->get<double>());
            if (!std::isfinite(count) || count <= 0) return 0;
            if (count >= 9.2e18) return std::numeric_limits<qint64>::max();
            return static_cast<qint64>(count);
        }
        return 0;
    }
    if (op.contains("delete")) return 0;
    const auto insert = op.find("insert");
    if (insert == op.end()) return 0;
    if (insert->is_string()) return format::textOf(*insert)->size();
    if (insert->is_object()) return 1;
    return 0;
}

bool isBlankDeltaOps(const Json& ops) {
    if (!ops.is_array()) return false;
    for (const auto& op : ops) {
        if (!op.is_object()) return false;
        const auto insert = op.find("insert");
        if (insert == op.end() || insert->is_null()) continue;
        if (!insert->is_string()) return false;
        QString text = *format::textOf(*insert);
        text.remove(QLatin1Char('\n'));
        if (!text.trimmed().isEmpty()) return false;
    }
    return true;
}

bool isBlankDeltaJson(const std::optional<QString>& text) {
    // Tested before reading, because readStoredDeltaOps gives none both for empty text and for
    // text that is not JSON, and only the former is blank.
    if (!text || text->trimmed().isEmpty()) return true;
    const auto ops = readStoredDeltaOps(text);
    return ops && isBlankDeltaOps(ops->ops);
}

QString documentJson(const platform::richtext::Delta& document) { return format::encodeJsonText(document.toJson()); }

std::optional<QString> documentJsonIfNotBlank(const platform::richtext::Delta& document) {
    QString json = documentJson(document);
    if (format::deltaJsonToPlainText(json).trimmed().isEmpty()) return std::nullopt;
    return json;
}

std::optional<QString> nonBlankCanonicalDeltaJson(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    return documentJsonIfNotBlank(format::documentFromStoredText(*text));
}

QString trimmedPlainText(const std::optional<QString>& text) {
    return text ? format::deltaJsonToPlainText(*text).trimmed() : QString();
}

bool mayHoldJsonKey(const QString& text, QLatin1String key) {
    return text.contains(key) || text.contains(QLatin1String("\\u"));
}

}  // namespace solution_flow::model

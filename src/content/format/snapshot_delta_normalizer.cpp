/*
 * Brings op lists and titles into forms that can be compared as text. A field is decoded, its
 * formula inserts are rewritten as key-sorted maps, and the list is encoded again; a title is
 * flattened piece by piece into one line. Exceptions do not leave these methods by way of decoding
 * or rewriting: they are reported, and the field comes back as it was or the title in its
 * plain-text form.
 */
#include "content/format/snapshot_delta_normalizer.h"

#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
#include "content/format/plain_text.h"
#include "content/format/silent_report.h"

namespace content::format {

std::optional<QString> SnapshotDeltaNormalizer::normalizeDeltaJsonField(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    if (text->isEmpty()) return text;
    Json value;
    try {
        value = decodeStoredJson(*text);
    } catch (...) {
        reportSilently(QStringLiteral("SnapshotDeltaNormalizer.normalizeDeltaJsonField"), std::current_exception());
        return text;
    }
    return normalizeDecodedDeltaJsonField(*text, value);
}

QString SnapshotDeltaNormalizer::normalizeDecodedDeltaJsonField(const QString& text, const Json& value) {
    // An object with a list under "ops" is no list either and stays as it is.
    if (!value.is_array()) return text;
    try {
        Json list = Json::array();
        for (const auto& item : value) {
            if (!item.is_object()) continue;
            const Json* insert = member(item, "insert");
            // Texts pass unchanged, and so do items without an insert; only other inserts are
            // tried as formulas.
            if (!insert || insert->is_null() || insert->is_string()) {
                list.push_back(item);
                continue;
            }
            const auto payload = mathPayloadOfEmbedValue(*insert);
            if (!payload) {
                list.push_back(item);
                continue;
            }
            Json normalised = item;
            // Replaces the whole insert but leaves the item's other keys, such as its attributes,
            // alone.
            normalised["insert"] = Json{{"math", sortedMathPayloadMap(*payload)}};
            list.push_back(std::move(normalised));
        }
        // A visual decoded from its payload text now sits three levels deeper:
        // refuse what could not be read back.
        platform::json::checkDepth(list);
        return encodeJsonText(list);
    } catch (...) {
        reportSilently(QStringLiteral("SnapshotDeltaNormalizer.normalizeDeltaJsonField"), std::current_exception());
        return text;
    }
}

QString SnapshotDeltaNormalizer::normalizeTitle(const QString& text) {
    if (!isDeltaJsonText(text)) return text.trimmed();
    try {
        const Json value = decodeStoredJson(text);
        QString buffer;
        for (const auto& item : value) {
            if (!item.is_object()) continue;
            const Json* insert = member(item, "insert");
            if (!insert || insert->is_null()) continue;
            if (const auto piece = textOf(*insert)) {
                QString line = *piece;
                // Removed before the line feeds are replaced, so "a\r\nb" becomes "a b" with a
                // single blank.
                line.remove(QLatin1Char('\r'));
                line.replace(QLatin1Char('\n'), QLatin1Char(' '));
                buffer += line;
            } else if (const auto payload = mathPayloadOfEmbedValue(*insert)) {
                buffer += QStringLiteral("[math:") + encodeJsonText(mathEmbedToMap(*payload)) + QLatin1Char(']');
            } else {
                buffer += QStringLiteral("[embed]");
            }
        }
        return buffer.trimmed();
    } catch (...) {
        reportSilently(QStringLiteral("SnapshotDeltaNormalizer.normalizeTitle"), std::current_exception());
        // Reached when the text cannot be decoded or a formula map cannot be encoded; the pieces
        // gathered so far are dropped.
        return deltaJsonToPlainText(text).trimmed();
    }
}

}  // namespace content::format

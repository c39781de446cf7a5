/*
 * Writes an edited spectrum with its sync state as one JSON object and reads it back. Writing
 * builds the text by hand in a fixed key order; reading first tries a direct scan of that shape
 * and, if it yields nothing, parses a full tree that can name the reason for a rejection. Both
 * readings must accept the same schema version and spectrum id, so a new key or rule belongs in
 * the writer and in both readers. The comparison of draft and baseline tells whether unsynced work
 * remains.
 */
#include "spectrum_editor/session/cache/cache_file_format.h"

#include "platform/json/json.h"
#include "platform/json/json_scanner.h"
#include "platform/json/json_text.h"
#include "protocol/models/runtime/record_text_reader.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <set>
#include <string_view>
#include <string>

namespace editor {

namespace {

using platform::json::Json;

// Goes through the JSON encoder so that quotes, backslashes and control characters come out
// escaped.
void appendQuoted(std::string& out, const QString& text) { out += platform::json::encode(Json(text.toStdString())); }

// Gives the same list for the same set of ids, whatever their order or repetition: b, a, b becomes
// a, b. The sort has to come first, since std::unique drops only neighbouring duplicates.
std::vector<QString> sortedTexts(const std::vector<Uuid>& ids) {
    std::vector<QString> texts;
    texts.reserve(ids.size());
    for (const auto& id : ids) texts.push_back(id.toString());
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

bool isInteger(const Json& value) { return value.is_number_integer() || value.is_number_unsigned(); }

// A missing or null list means no pending nodes, while a list of the wrong kind gives none and
// makes the caller reject the file. An exception from Uuid::parse is left to the caller's try
// block.
std::optional<std::vector<Uuid>> parsePendingNodeIds(const Json& object) {
    const auto found = object.find("pendingNodeIds");
    if (found == object.end() || found->is_null()) return std::vector<Uuid>{};
    if (!found->is_array()) return std::nullopt;
    std::vector<Uuid> ids;
    ids.reserve(found->size());
    for (const auto& item : *found) {
        if (!item.is_string()) return std::nullopt;
        ids.push_back(Uuid::parse(QString::fromStdString(item.get<std::string>()).toLower()));
    }
    return ids;
}

// The baseline is optional: missing, of the wrong kind or undecodable, it becomes null and the
// draft is still loaded. The catch takes everything so that a bad baseline cannot cost the user
// the draft.
EditSpectrumPtr parseRemoteBaseline(const Json& object) {
    const auto found = object.find("remoteBaseline");
    if (found == object.end() || !found->is_object()) return nullptr;
    try {
        return models::EditSpectrum::fromJson(*found);
    } catch (...) {
        return nullptr;
    }
}

// The direct road for a file as this program writes it: the records are read
// straight from the text, without a Json tree in between (which for a
// 5,000-node spectrum costs more than the records). Any departure from the
// written shape (a wrong kind, a key given twice, text that is not whole)
// gives none, and the general reading below then decides, with its reasons.
std::optional<LocalCacheEntry> decodeAsWritten(std::string_view text, std::int64_t spectrumId) {
    using Scanner = platform::json::JsonScanner;
    using Form = Scanner::Number::Form;
    try {
        Scanner in(text);
        if (in.peek() != Scanner::Kind::Object || !in.beginObject()) return std::nullopt;
        // The record reader works on the same scanner, so each readText continues at the current
        // value and leaves the scanner after it.
        protocol::models::TextRecordReader records(in);
        LocalCacheEntry entry;
        // Serves twice: a repeated key ends the direct reading, and the check at the end looks
        // here for the required keys.
        std::set<std::string> seen;
        const auto unsignedIs = [&](std::uint64_t expected) {
            if (in.peek() != Scanner::Kind::Number) return false;
            const auto n = in.number();
            return n.form == Form::Unsigned && n.unsignedValue == expected;
        };
        do {
            const std::string key(in.key());
            if (!seen.insert(key).second) return std::nullopt;
            if (key == "schemaVersion") {
                if (!unsignedIs(kCacheSchemaVersion)) return std::nullopt;
            } else if (key == "spectrumId") {
                // A negative id is left to the general reading, since the cast would wrap it: -1
                // would become 18446744073709551615.
                if (spectrumId < 0 || !unsignedIs(static_cast<std::uint64_t>(spectrumId))) return std::nullopt;
            } else if (key == "spectrumVersion") {
                // In a do-while loop, continue jumps to the condition, so nextMember() still moves
                // on to the next key. The same holds for the null and empty lists below.
                if (in.takeNull()) continue;
                if (in.peek() != Scanner::Kind::Number) return std::nullopt;
                const auto n = in.number();
                // Unsigned values above 9223372036854775807 do not fit the signed version field
                // and are refused before the conversion.
                if (n.form == Form::Real ||
                    (n.form == Form::Unsigned && n.unsignedValue > std::uint64_t(INT64_MAX)))
                    return std::nullopt;
                entry.spectrumVersion = n.form == Form::Unsigned ? std::int64_t(n.unsignedValue) : n.negativeValue;
            } else if (key == "savedAt") {
                if (in.peek() != Scanner::Kind::String) return std::nullopt;
                // The time is only checked, as in the general reading; the entry does not carry
                // it.
                if (!parseSavedAt(platform::json::toQString(in.stringView()))) return std::nullopt;
            } else if (key == "pendingNodeIds") {
                if (in.takeNull()) continue;
                if (in.peek() != Scanner::Kind::Array) return std::nullopt;
                if (!in.beginArray()) continue;
                do {
                    if (in.peek() != Scanner::Kind::String) return std::nullopt;
                    entry.pendingNodeIds.push_back(Uuid::parse(platform::json::toQString(in.stringView()).toLower()));
                } while (in.nextElement());
            } else if (key == "editSpectrum") {
                if (in.peek() != Scanner::Kind::Object) return std::nullopt;
                entry.editSpectrum = models::EditSpectrum::readText(records);
            } else if (key == "remoteBaseline") {
                // A null baseline also ends the direct reading; the general one then accepts it as
                // no baseline.
                if (in.peek() != Scanner::Kind::Object) return std::nullopt;
                entry.remoteBaseline = models::EditSpectrum::readText(records);
            } else {
                // Unknown keys are passed over, so an extra member does not invalidate the file.
                in.skipValue();
            }
        } while (in.nextMember());
        in.finish();
        // spectrumVersion, pendingNodeIds and remoteBaseline may be absent. The rest is required,
        // and a text that lost characters while being read is not accepted here.
        const bool whole = seen.contains("schemaVersion") && seen.contains("spectrumId") && seen.contains("savedAt") &&
                           entry.editSpectrum && in.lostCharacters() == 0;
        if (!whole) return std::nullopt;
        return entry;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Compares the serialized texts, so whatever toJsonText() writes counts as content. The address
// check spares two serializations when both are the same object.
bool sameContent(const models::EditSpectrum& a, const models::EditSpectrum& b) {
    return &a == &b || a.toJsonText() == b.toJsonText();
}

// Pending nodes are decisive without any comparison. With none pending and no baseline to compare
// against, the answer is false.
bool cacheHasUnsyncedChanges(const LocalCacheEntry& entry) {
    if (!entry.pendingNodeIds.empty()) return true;
    if (entry.remoteBaseline && entry.editSpectrum) return !sameContent(*entry.editSpectrum, *entry.remoteBaseline);
    return false;
}

// Three zeros fill the milliseconds up to six digits: 03:04:05.678 ends in "05.678000". No offset
// is written, and parseSavedAt reads such a text as local time.
QString formatSavedAt(const QDateTime& localTime) {
    // The clock gives milliseconds; the format has room for microseconds.
    return localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("000");
}

// Accepts more than formatSavedAt writes: seconds, fraction and offset are optional, and the
// fraction may follow a comma. The pattern checks only the shape; a month 13 passes it and fails
// at isValid().
std::optional<QDateTime> parseSavedAt(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2})?)(?:[.,](\d+))?(Z|[+-]\d{2}:?\d{2})?$)"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    QString base = match.captured(1);
    // Sixteen characters are a date and time down to the minute, so the seconds are added for the
    // one form parsed below.
    if (base.size() == 16) base += QStringLiteral(":00");
    // Padding and then cutting gives exactly three digits: "5" becomes "500", "678000" becomes
    // "678", and no fraction becomes "000". Further digits are dropped, not rounded.
    const QString fraction = (match.captured(2) + QStringLiteral("000")).left(3);
    const QDateTime parsed =
        QDateTime::fromString(base + u'.' + fraction + match.captured(3), Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

// Needs a draft, which is dereferenced at once. The baseline may be null.
QByteArray encodeCacheFile(const CacheFileContent& content) {
    std::string out;
    // Serialized once and used up to twice, as draft and as baseline; the reserve below allows for
    // both copies plus 256 bytes for the rest.
    const std::string draft = content.draft->toJsonText();
    out.reserve(draft.size() * 2 + 256);
    out += "{\"schemaVersion\":";
    out += std::to_string(kCacheSchemaVersion);
    out += ",\"spectrumId\":";
    out += std::to_string(content.spectrumId);
    out += ",\"spectrumVersion\":";
    out += content.spectrumVersion ? std::to_string(*content.spectrumVersion) : std::string("null");
    out += ",\"savedAt\":";
    appendQuoted(out, formatSavedAt(content.savedAt));
    out += ",\"pendingNodeIds\":[";
    bool first = true;
    for (const auto& id : sortedTexts(content.pendingNodeIds)) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, id);
    }
    out += "],\"editSpectrum\":";
    out += draft;
    out += ",\"remoteBaseline\":";
    // Without a baseline the draft stands in for it, so the file reads back as having no
    // difference between the two, and only pending ids can mark it as unsynced.
    const auto& baseline = content.remoteBaseline ? content.remoteBaseline : content.draft;
    if (baseline == content.draft) {
        out += draft;
    } else {
        out += baseline->toJsonText();
    }
    out += '}';
    return QByteArray::fromStdString(out);
}

// Returns either a full entry or the reason for the first check that failed. A draft that fails to
// decode rejects the file, while a bad baseline does not.
std::variant<LocalCacheEntry, CacheFileRejected> decodeCacheFile(const QByteArray& text, std::int64_t spectrumId) {
    const auto reject = [](const char* reason) { return CacheFileRejected{QString::fromLatin1(reason)}; };
    if (text.isEmpty()) return reject("empty file");
    // No result here is not yet a rejection: the text is read again below, and that reading
    // decides.
    if (auto entry = decodeAsWritten(std::string_view(text.constData(), std::size_t(text.size())), spectrumId))
        return std::move(*entry);
    Json root;
    try {
        root = platform::json::parse(text);
    } catch (const std::exception& error) {
        return CacheFileRejected{QStringLiteral("not JSON: ") + QString::fromUtf8(error.what())};
    }
    if (!root.is_object()) return reject("not an object");
    const auto schema = root.find("schemaVersion");
    if (schema == root.end() || !isInteger(*schema) || schema->get<std::int64_t>() != kCacheSchemaVersion)
        return reject("schemaVersion is not 2");
    const auto id = root.find("spectrumId");
    if (id == root.end() || !isInteger(*id) || id->get<std::int64_t>() != spectrumId)
        return reject("spectrumId does not match");
    LocalCacheEntry entry;
    if (const auto version = root.find("spectrumVersion"); version != root.end() && !version->is_null()) {
        if (!isInteger(*version)) return reject("spectrumVersion is not an integer");
        entry.spectrumVersion = version->get<std::int64_t>();
    }
    const auto savedAt = root.find("savedAt");
    if (savedAt == root.end() || !savedAt->is_string()) return reject("savedAt is not a text");
    if (!parseSavedAt(QString::fromStdString(savedAt->get<std::string>()))) return reject("savedAt does not parse");
    const auto draft = root.find("editSpectrum");
    if (draft == root.end() || !draft->is_object()) return reject("editSpectrum is not an object");
    try {
        entry.editSpectrum = models::EditSpectrum::fromJson(*draft);
        // Inside the try block because parsing an id may throw, which then gives a reason like a
        // failed draft does.
        auto pending = parsePendingNodeIds(root);
        if (!pending) return reject("pendingNodeIds is not a list of texts");
        entry.pendingNodeIds = std::move(*pending);
    } catch (const std::exception& error) {
        return CacheFileRejected{QStringLiteral("does not decode: ") + QString::fromUtf8(error.what())};
    }
    entry.remoteBaseline = parseRemoteBaseline(root);
    return entry;
}

}  // namespace editor

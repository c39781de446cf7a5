/*
 * Turns a spectrum's pending uploads and problem id mapping into JSON text and back, all in
 * memory. Decoding fails at two levels: a wrong header or a mistyped name field rejects the whole
 * text, while a record with a missing id or an unknown name is dropped alone. byteFilesListedIn
 * reads the same text with fewer checks, for finding the files to delete. Writer and readers share
 * byteFileNameOf, so a listed byte file counts only under the name derived from its record's id.
 */
#include "content/media/pending_media_cache_file.h"

#include "content/format/media_references.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <QTimeZone>

namespace content::media {

namespace {

using platform::json::Json;
using platform::json::toQString;
using platform::json::toStdString;

// None is written as an explicit null, so the key stays in the record; textAt reads null and a
// missing key alike.
Json textOrNull(const std::optional<QString>& text) { return text ? Json(toStdString(*text)) : Json(); }

// The keys here are repeated as literals in entryOf and byteFilesListedIn, so a renamed key must
// change in all of them. The spectrumId of a record is written but not read back: entryOf takes it
// from its argument.
Json recordOf(const CacheFileEntry& entry) {
    const auto& upload = entry.upload;
    Json record = Json::object();
    record["embedUuid"] = toStdString(upload.embedUuid);
    record["nodeId"] = upload.nodeId.toUtf8();
    record["spectrumId"] = upload.spectrumId;
    record["problemContentTempId"] = textOrNull(upload.problemContentTempId);
    record["problemContentId"] = upload.problemContentId ? Json(upload.problemContentId->toUtf8()) : Json();
    record["deltaType"] = toStdString(deltaTypeName(upload.deltaType));
    record["kind"] = toStdString(pendingMediaKindName(upload.kind));
    record["contentType"] = toStdString(upload.contentType);
    record["fileName"] = toStdString(upload.fileName);
    record["localPath"] = textOrNull(upload.localPath);
    record["bytesFileName"] = textOrNull(entry.bytesFileName);
    record["status"] = toStdString(pendingMediaStatusName(upload.status));
    record["error"] = textOrNull(upload.error);
    return record;
}

// The lenient reader: missing, null and a value of another kind such as 42 all give none. nameAt
// is the strict one.
std::optional<QString> textAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return toQString(found->get_ref<const std::string&>());
}

// A name field: its text, none when missing or null; a value of another
// kind fails the whole file.
struct NotTextOrNull {};
std::optional<QString> nameAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw NotTextOrNull{};
    return toQString(found->get_ref<const std::string&>());
}

// The shape is tested first, and the text is lowered before parsing; a parse that still throws
// also gives none.
std::optional<protocol::Uuid> uuidOf(const std::optional<QString>& text) {
    if (!text || !content::format::isUuidText(*text)) return std::nullopt;
    try {
        return protocol::Uuid::parse(text->toLower());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<CacheFileEntry> entryOf(const Json& record, std::int64_t spectrumId) {
    const auto embedUuid = textAt(record, "embedUuid");
    const auto nodeText = textAt(record, "nodeId");
    // The three names are read before the first return because nameAt may throw. A record such as
    // {"status": 5} thus fails the whole file even though it has no ids, whereas a status with an
    // unknown text drops just this record.
    const auto deltaName = nameAt(record, "deltaType");
    const auto kindName = nameAt(record, "kind");
    const auto statusName = nameAt(record, "status");
    if (!embedUuid || !nodeText) return std::nullopt;
    const auto deltaType = deltaName ? deltaTypeNamed(*deltaName) : std::nullopt;
    const auto kind = kindName ? pendingMediaKindNamed(*kindName) : std::nullopt;
    const auto status = statusName ? pendingMediaStatusNamed(*statusName) : std::nullopt;
    const auto nodeId = uuidOf(nodeText);
    if (!deltaType || !kind || !status || !nodeId) return std::nullopt;
    CacheFileEntry entry;
    auto& upload = entry.upload;
    upload.embedUuid = *embedUuid;
    upload.nodeId = *nodeId;
    upload.spectrumId = spectrumId;
    upload.problemContentTempId = textAt(record, "problemContentTempId");
    // A malformed saved id becomes none and the upload is kept; a malformed nodeId above drops it.
    upload.problemContentId = uuidOf(textAt(record, "problemContentId"));
    upload.deltaType = *deltaType;
    upload.kind = *kind;
    // These two fields have a fallback, so a record without them is still usable.
    upload.contentType = textAt(record, "contentType").value_or(QStringLiteral("application/octet-stream"));
    upload.fileName = textAt(record, "fileName").value_or(QStringLiteral("media"));
    upload.localPath = textAt(record, "localPath");
    upload.status = *status;
    upload.error = textAt(record, "error");
    // Only the one name the id allows: a file that names another file (or
    // "../x") gets no bytes from it.
    const auto allowed = byteFileNameOf(*embedUuid);
    if (allowed && textAt(record, "bytesFileName") == allowed) entry.bytesFileName = allowed;
    return entry;
}

// Valid JSON that is not an object, such as a list or a number, counts as unreadable too, so
// callers can look up keys straight away.
std::optional<Json> parsed(const QByteArray& text) {
    try {
        auto json = platform::json::parse(text);
        if (json.is_object()) return json;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// The id's letter case is kept. The comparison with "bytesFileName" is exact, so a name that
// differs from the id just in case is refused.
std::optional<QString> byteFileNameOf(const QString& embedUuid) {
    if (!content::format::isUuidText(embedUuid)) return std::nullopt;
    return embedUuid + QStringLiteral(".bin");
}

QByteArray encodePendingMediaCacheFile(std::int64_t spectrumId, const app::state::ProblemIdMapping& mapping,
                                       const std::vector<CacheFileEntry>& entries, const QDateTime& savedAt) {
    Json uploads = Json::array();
    for (const auto& entry : entries) uploads.push_back(recordOf(entry));
    Json ids = Json::object();
    // The mapping is a sequence of pairs, but an object holds one value per key: of two pairs with
    // the same temporary id, the later one is written.
    for (const auto& [tempId, savedId] : mapping) ids[toStdString(tempId)] = savedId.toUtf8();
    Json file = Json::object();
    file["schemaVersion"] = 1;
    file["spectrumId"] = spectrumId;
    file["savedAt"] = toStdString(savedAt.toUTC().toString(Qt::ISODateWithMs));
    file["uploads"] = std::move(uploads);
    file["problemIdMapping"] = std::move(ids);
    return platform::json::encodeBytes(file);
}

std::optional<DecodedPendingMediaCacheFile> decodePendingMediaCacheFile(const QByteArray& text, std::int64_t spectrumId) {
    const auto file = parsed(text);
    if (!file) return std::nullopt;
    const auto version = file->find("schemaVersion");
    const auto spectrum = file->find("spectrumId");
    const auto uploads = file->find("uploads");
    // The kind is tested before the value is taken, so "1" as text or 1.0 is refused and not
    // converted.
    if (version == file->end() || !version->is_number_integer() || version->get<std::int64_t>() != 1) return std::nullopt;
    if (spectrum == file->end() || !spectrum->is_number_integer() || spectrum->get<std::int64_t>() != spectrumId)
        return std::nullopt;
    if (uploads == file->end() || !uploads->is_array()) return std::nullopt;
    DecodedPendingMediaCacheFile decoded;
    // The mapping is optional: when it is missing or not an object, the uploads are still decoded.
    if (const auto ids = file->find("problemIdMapping"); ids != file->end() && ids->is_object()) {
        for (const auto& [key, value] : ids->items()) {
            if (!value.is_string()) continue;
            // A value that is not a UUID is skipped, not a failure of the file.
            if (const auto saved = uuidOf(toQString(value.get_ref<const std::string&>())))
                decoded.mapping.emplace_back(toQString(key), *saved);
        }
    }
    try {
        for (const auto& record : *uploads) {
            if (!record.is_object()) continue;
            if (auto entry = entryOf(record, spectrumId)) decoded.entries.push_back(std::move(*entry));
        }
    } catch (const NotTextOrNull&) {
        // Entries decoded before the bad record are given up with it.
        return std::nullopt;
    }
    return decoded;
}

// Schema version, spectrum and name fields are not checked, so a text that
// decodePendingMediaCacheFile refuses can still yield the byte files it lists.
std::vector<QString> byteFilesListedIn(const QByteArray& text) {
    std::vector<QString> names;
    const auto file = parsed(text);
    if (!file) return names;
    const auto uploads = file->find("uploads");
    if (uploads == file->end() || !uploads->is_array()) return names;
    for (const auto& record : *uploads) {
        if (!record.is_object()) continue;
        const auto embedUuid = textAt(record, "embedUuid");
        const auto allowed = embedUuid ? byteFileNameOf(*embedUuid) : std::nullopt;
        // Testing allowed first matters: two empty optionals compare equal, and the dereference
        // would then have no name to read.
        if (allowed && textAt(record, "bytesFileName") == allowed) names.push_back(*allowed);
    }
    return names;
}

}  // namespace content::media

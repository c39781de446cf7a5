#include "admin/export_lock/export_lock_functions.h"

#include "platform/json/json_indented.h"
#include "platform/json/json_text.h"
#include "protocol/models/admin_console.h"

#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <map>
#include <set>

namespace admin {

namespace {

using platform::json::Json;
namespace models = protocol::models;

// JavaScript's \s: the Unicode blanks and line ends, the BOM included.
const QRegularExpression& batchSeparators() {
    static const QRegularExpression separators(
        QStringLiteral("[\\t\\n\\x{000B}\\f\\r \\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
                       "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF},;]+"));
    return separators;
}

Json metaJson(const models::AdminSpectrumExportMeta& meta) {
    Json ids = Json::array();
    for (const auto id : meta.requestedSpectrumIds()) ids.push_back(id);
    Json options = Json::object();
    options["__className__"] = "AdminSpectrumExportOptions";
    const auto& given = meta.options();
    options["includeProblemContents"] = given ? given->includeProblemContents() : true;
    options["includeProductInfo"] = given ? given->includeProductInfo() : true;
    options["includeAuthorInfo"] = given ? given->includeAuthorInfo() : true;
    options["includeModeration"] = given ? given->includeModeration() : true;
    if (given && given->rootNodeId()) options["rootNodeId"] = given->rootNodeId()->toString();
    Json json = Json::object();
    json["__className__"] = "AdminSpectrumExportMeta";
    json["requestedBy"] = meta.requestedBy().toString();
    json["requestedSpectrumIds"] = std::move(ids);
    json["options"] = std::move(options);
    json["exportedAt"] = meta.exportedAt().toIsoUtf8();
    json["successCount"] = meta.successCount();
    json["failureCount"] = meta.failureCount();
    return json;
}

Json failureJson(const models::AdminSpectrumExportFailure& failure) {
    Json json = Json::object();
    json["__className__"] = "AdminSpectrumExportFailure";
    json["spectrumId"] = failure.spectrumId();
    json["reasonCode"] = failure.reasonCode();
    json["message"] = failure.message();
    return json;
}

// One export of the file, its payload parsed once.
struct ParsedExport {
    const models::AdminSpectrumExportItem* item;
    Json data;
};

std::vector<ParsedExport> parsedExports(const models::AdminSpectrumExportBatchResponse& answer) {
    std::vector<ParsedExport> exports;
    for (const auto& item : answer.items()) {
        if (!item || !item->success() || !item->jsonPayload() || item->jsonPayload()->isEmpty()) continue;
        const QByteArray text = item->jsonPayload()->toUtf8();
        Json data;
        try {
            data = platform::json::parse(text);
        } catch (const platform::Failure&) {
            // Not JSON (or nested past the cap): kept as the text itself.
            data = std::string(text.constData(), static_cast<std::size_t>(text.size()));
        }
        exports.push_back({item.get(), std::move(data)});
    }
    return exports;
}

// The distinct problem contents of the exports, first of each id first.
std::vector<std::pair<std::string, const Json*>> gatheredContents(const std::vector<ParsedExport>& exports) {
    std::vector<std::pair<std::string, const Json*>> gathered;
    std::set<std::string> seen;
    for (const auto& each : exports) {
        if (!each.data.is_object()) continue;
        const auto contents = each.data.find("problemContents");
        if (contents == each.data.end() || !contents->is_array()) continue;
        for (const auto& content : *contents) {
            if (!content.is_object()) continue;
            const auto id = content.find("id");
            if (id == content.end() || id->is_null()) continue;
            std::string key = id->is_string() ? id->get<std::string>() : platform::json::encode(*id);
            if (key.empty() || !seen.insert(key).second) continue;
            gathered.emplace_back(std::move(key), &content);
        }
    }
    return gathered;
}

Json exportHead(const ParsedExport& each) {
    Json json = Json::object();
    json["spectrumId"] = each.item->spectrumId();
    json["fileName"] = each.item->fileName();
    json["exportedAt"] = each.item->exportedAt().toIsoUtf8();
    return json;
}

}  // namespace

std::optional<std::int64_t> parseSpectrumId(const QString& text) {
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'+')) digits = digits.mid(1);
    if (digits.isEmpty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c.unicode() - u'0');
        if (value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < 1) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::vector<std::int64_t> parseSpectrumIdList(const QString& text) {
    std::vector<std::int64_t> ids;
    QSet<std::int64_t> seen;
    for (const auto& piece : text.split(batchSeparators(), Qt::SkipEmptyParts)) {
        const auto id = parseSpectrumId(piece);
        if (!id || seen.contains(*id)) continue;
        seen.insert(*id);
        ids.push_back(*id);
    }
    return ids;
}

OptionalNodeUuid parseOptionalNodeUuid(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::monostate{};
    static const QRegularExpression form(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!form.match(trimmed).hasMatch()) return InvalidNodeUuid{};
    try {
        return protocol::Uuid::parse(trimmed.toLower());
    } catch (const platform::Failure&) {
        return InvalidNodeUuid{};
    }
}

QString batchExportFileName(std::int64_t count, const QDateTime& localTime) {
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("spectrum_batch_%1_%2%3%4_%5%6%7.json")
        .arg(count)
        .arg(date.year())
        .arg(two(date.month()), two(date.day()), two(time.hour()), two(time.minute()), two(time.second()));
}

Json buildBatchExportJson(const models::AdminSpectrumExportBatchResponse& answer) {
    auto exports = parsedExports(answer);
    const auto contents = gatheredContents(exports);
    Json file = Json::object();
    file["meta"] = answer.meta() ? metaJson(*answer.meta()) : Json(nullptr);
    Json contentList = Json::array();
    Json idList = Json::array();
    for (const auto& [id, content] : contents) {
        contentList.push_back(*content);
        idList.push_back(id);
    }
    Json exportList = Json::array();
    for (auto& each : exports) {
        Json json = exportHead(each);
        json["data"] = std::move(each.data);
        exportList.push_back(std::move(json));
    }
    file["exports"] = std::move(exportList);
    file["problemContents"] = std::move(contentList);
    file["problemContentIds"] = std::move(idList);
    file["problemContentCount"] = static_cast<std::int64_t>(contents.size());
    Json failures = Json::array();
    for (const auto& failure : answer.failures())
        if (failure) failures.push_back(failureJson(*failure));
    file["failures"] = std::move(failures);
    return file;
}

std::string encodeBatchExportFile(const models::AdminSpectrumExportBatchResponse& answer) {
    using platform::json::appendIndented;
    const auto exports = parsedExports(answer);
    const auto contents = gatheredContents(exports);
    std::string out;
    out.reserve(static_cast<std::size_t>(answer.items().size()) * 4096);
    // The same layout as encodeIndented of buildBatchExportJson, written
    // member by member so that no copy of the payloads is built.
    const auto member = [&out](const char* key, bool first, int depth) {
        if (!first) out += ',';
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        platform::json::appendString(out, key);
        out += ": ";
    };
    const auto openList = [&out](bool empty) { out += empty ? "[]" : "["; };
    const auto element = [&out](bool first, int depth) {
        if (!first) out += ',';
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    };
    const auto closeList = [&out](int depth) {
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += ']';
    };

    out += '{';
    member("meta", true, 1);
    appendIndented(out, answer.meta() ? metaJson(*answer.meta()) : Json(nullptr), 1);
    member("exports", false, 1);
    openList(exports.empty());
    for (std::size_t i = 0; i < exports.size(); ++i) {
        element(i == 0, 2);
        out += '{';
        const Json head = exportHead(exports[i]);
        bool first = true;
        for (auto it = head.begin(); it != head.end(); ++it) {
            member(it.key().c_str(), first, 3);
            appendIndented(out, *it, 3);
            first = false;
        }
        member("data", false, 3);
        appendIndented(out, exports[i].data, 3);
        out += '\n';
        out.append(4, ' ');
        out += '}';
    }
    if (!exports.empty()) closeList(1);
    member("problemContents", false, 1);
    openList(contents.empty());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        element(i == 0, 2);
        appendIndented(out, *contents[i].second, 2);
    }
    if (!contents.empty()) closeList(1);
    member("problemContentIds", false, 1);
    openList(contents.empty());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        element(i == 0, 2);
        platform::json::appendString(out, contents[i].first);
    }
    if (!contents.empty()) closeList(1);
    member("problemContentCount", false, 1);
    out += std::to_string(contents.size());
    member("failures", false, 1);
    Json failures = Json::array();
    for (const auto& failure : answer.failures())
        if (failure) failures.push_back(failureJson(*failure));
    appendIndented(out, failures, 1);
    out += "\n}";
    return out;
}

}  // namespace admin

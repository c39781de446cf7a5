/*
 * Converts flagged node ids and node remarks between stored JSON text and lists, and edits those
 * lists. Nothing is stored here: a caller parses the stored text, applies a change, encodes the
 * result and saves it under the matching key. Text that cannot be parsed is logged and read as
 * empty, so encoding after such a read yields only the new change.
 */
#include "spectrum_editor/session/helpers/workflow_values.h"

#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <QDebug>

#include <algorithm>

namespace editor {

using platform::json::Json;

namespace {

// A platform failure is described by its own toString(), any other exception by what(), read as
// UTF-8.
QString describe(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const platform::Failure*>(&error)) return failure->toString();
    return QString::fromUtf8(error.what());
}

}  // namespace

// The key is built from the spectrum id alone; a changed prefix would no longer find values stored
// under the old one.
QString workflowFlagsKey(std::int64_t spectrumId) {
    return QStringLiteral("workflow_flags_") + QString::number(spectrumId);
}

QString workflowRemarksKey(std::int64_t spectrumId) {
    return QStringLiteral("workflow_remarks_") + QString::number(spectrumId);
}

FlaggedNodeIds parseFlaggedNodeIds(const std::optional<QString>& stored) {
    if (!stored) return {};
    try {
        const Json value = platform::json::parse(platform::json::toStdString(*stored));
        // A JSON null counts as nothing stored and is not logged, unlike other values that are no
        // list.
        if (value.is_null()) return {};
        if (!value.is_array()) throw platform::ArgumentError(QStringLiteral("the stored flags are not a list"));
        FlaggedNodeIds flags;
        for (const auto& element : value) {
            // The throw lands in the catch below, so one element that is not text discards the
            // whole list, including the ids already read.
            if (!element.is_string()) throw platform::ArgumentError(QStringLiteral("a stored flag is not a text"));
            const QString id = platform::json::toQString(element.get_ref<const std::string&>());
            if (std::find(flags.begin(), flags.end(), id) == flags.end()) flags.push_back(id);
        }
        return flags;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("WorkflowFlagStorage.getFlaggedNodeIds: ") + describe(error);
        return {};
    }
}

// Works on its own copy, so the caller must use the returned list. Flagging an id again after
// removal puts it at the end. Only the first match is erased, which is enough because parsing
// keeps each id once.
FlaggedNodeIds toggledFlag(FlaggedNodeIds flags, const QString& nodeId) {
    if (const auto at = std::find(flags.begin(), flags.end(), nodeId); at != flags.end())
        flags.erase(at);
    else
        flags.push_back(nodeId);
    return flags;
}

QString encodeFlaggedNodeIds(const FlaggedNodeIds& flags) {
    // Starting from an array makes an empty list encode as [] and not as null.
    Json list = Json::array();
    for (const auto& id : flags) list.push_back(platform::json::toStdString(id));
    return platform::json::toQString(platform::json::encode(list));
}

WorkflowRemarks parseWorkflowRemarks(const std::optional<QString>& stored) {
    if (!stored) return {};
    try {
        const Json value = platform::json::parse(platform::json::toStdString(*stored));
        // A value of another shape gives no remarks and no log line; only a parse exception is
        // logged.
        if (!value.is_object()) return {};
        WorkflowRemarks remarks;
        for (const auto& [key, entry] : value.items()) {
            // Null becomes an empty text and is dropped below, as is a stored empty text. Other
            // values that are not text keep their JSON form, so a stored 5 reads as "5".
            const QString text = entry.is_null()     ? QString()
                                 : entry.is_string() ? platform::json::toQString(entry.get_ref<const std::string&>())
                                                     : platform::json::toQString(platform::json::encode(entry));
            if (!text.isEmpty()) remarks.emplace_back(platform::json::toQString(key), text);
        }
        return remarks;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("WorkflowRemarkStorage.getRemarks: ") + describe(error);
        return {};
    }
}

// No text or an empty one removes the remark, and a text of blanks is kept as a remark. A replaced
// remark keeps its place in the list, while a new one goes to the end.
WorkflowRemarks withRemark(WorkflowRemarks remarks, const QString& nodeId, const std::optional<QString>& text) {
    const auto at =
        std::find_if(remarks.begin(), remarks.end(), [&](const auto& entry) { return entry.first == nodeId; });
    if (!text || text->isEmpty()) {
        // Erasing the end iterator is undefined, so removing a remark that does not exist has to
        // be skipped.
        if (at != remarks.end()) remarks.erase(at);
    } else if (at != remarks.end()) {
        at->second = *text;
    } else {
        remarks.emplace_back(nodeId, *text);
    }
    return remarks;
}

QString encodeWorkflowRemarks(const WorkflowRemarks& remarks) {
    Json object = Json::object();
    // Assigning by key means that if an id occurred twice in the list, its last text would be the
    // one encoded.
    for (const auto& [id, text] : remarks) object[platform::json::toStdString(id)] = platform::json::toStdString(text);
    return platform::json::toQString(platform::json::encode(object));
}

}  // namespace editor

/*
 * Gives the text an embed is copied as. embedBuilderPlainText looks at the first key of a custom
 * payload and sends to-dos and node references to their own functions; other embeds, and custom
 * payloads that cannot be read, take the text of the stored format.
 */
#include "content/clipboard/embed_builder_texts.h"

#include "content/format/delta_readers.h"
#include "content/format/plain_text.h"
#include "content/format/stored_json.h"

namespace content::clipboard {

using platform::json::Json;

QString authorTodoEmbedPlainText(const Json& data) {
    const auto map = content::format::decodeJsonMapLoose(data);
    if (!map) return QStringLiteral("[TODO]");
    const Json* content = content::format::member(*map, "content");
    if (content && !content->is_string()) return QStringLiteral("[TODO]");
    return QStringLiteral("[TODO: ") + (content ? content::format::textOf(*content).value_or(QString()) : QString()) +
           QLatin1Char(']');
}

QString nodeReferenceEmbedPlainText(const Json& data) {
    const auto map = content::format::decodeJsonMapLoose(data);
    // Trimmed before the test for emptiness, so a title of blanks counts as missing.
    const QString title = map ? content::format::textMember(*map, "title").value_or(QString()).trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("[节点]") : QLatin1Char('[') + title + QLatin1Char(']');
}

QString embedBuilderPlainText(const Json& embedValue) {
    if (embedValue.is_object() && embedValue.contains("custom")) {
        const auto payload = content::format::customPayloadOf(embedValue);
        // An empty object has no first entry, so it must be ruled out before begin() is read.
        if (payload && payload->is_object() && !payload->empty()) {
            const std::string& type = payload->begin().key();
            if (type == "author_todo") return authorTodoEmbedPlainText(payload->begin().value());
            if (type == "nodes") return nodeReferenceEmbedPlainText(payload->begin().value());
        }
    }
    return content::format::embedPlainText(embedValue);
}

}  // namespace content::clipboard

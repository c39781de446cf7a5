/*
 * Searches the texts of a spectrum's JSON for listed words and reports at most one violation per
 * text. One walk visits the spectrum's own texts, then each node's, then each of its problems',
 * handing every text on as plain characters along with its place. The search runs as the callback
 * of that walk, and the yes-or-no check is built on the same search, so both cover the same texts.
 * Absent or wrongly typed fields count as empty text.
 */
#include "support/server/moderation_scan.h"

#include "protocol/models/moderation.h"
#include "protocol/uuid.h"

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;

// A missing key and a value that is not a string both give an empty QString, so callers can't tell
// them from an empty text.
QString textOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// An id that doesn't parse is treated like a missing one, so a malformed document still gets
// scanned and only its place loses the id.
std::optional<protocol::Uuid> uuidOf(const Json& object, const char* key) {
    const QString text = textOf(object, key);
    if (text.isEmpty()) return std::nullopt;
    try {
        return protocol::Uuid::parse(text);
    } catch (...) {
        return std::nullopt;
    }
}

// Where a text sits: no ids for the spectrum's own texts, nodeId for a node's, both for a
// problem's. An id can also be empty because the document held none that parses.
struct Place {
    std::optional<protocol::Uuid> nodeId;
    std::optional<protocol::Uuid> problemContentId;
    QString field;
    QString fieldPath;
};

// Every moderated text of the spectrum with its place, in reading order.
void eachText(const Json& spectrum, const ModerationScan& scan,
              const std::function<void(const Place&, const QString& plain)>& visit) {
    // The spectrum's name is taken as it stands, whereas the description may be a stored rich-text
    // document and is flattened first. Problem names below are also taken as they stand.
    visit({.field = QStringLiteral("title"), .fieldPath = QStringLiteral("spectrum.title")},
          textOf(spectrum, "spectrumName"));
    visit({.field = QStringLiteral("description"), .fieldPath = QStringLiteral("spectrum.description")},
          moderatedPlainText(textOf(spectrum, "description")));
    const auto nodes = spectrum.find("nodes");
    if (nodes == spectrum.end() || !nodes->is_array()) return;
    for (const auto& node : *nodes) {
        if (!node.is_object()) continue;
        const auto nodeId = uuidOf(node, "id");
        const auto nodeText = [&](const char* field, const char* path, const QString& plain) {
            visit({.nodeId = nodeId, .field = QString::fromLatin1(field), .fieldPath = QString::fromLatin1(path)}, plain);
        };
        nodeText("title", "title", moderatedPlainText(textOf(node, "title")));
        nodeText("ps", "node.ps", moderatedPlainText(textOf(node, "ps")));
        nodeText("intro", "intro", moderatedPlainText(textOf(node, "introBody")));
        if (const auto tags = node.find("tags"); tags != node.end() && tags->is_array()) {
            QStringList all;
            for (const auto& tag : *tags)
                if (tag.is_string()) all << QString::fromStdString(tag.get<std::string>());
            // Tags are searched as one text; the space between them keeps a word without spaces
            // from matching across two neighbouring tags.
            nodeText("tags", "node.tags", all.join(u' '));
        }
        const auto problems = node.find("problems");
        if (problems == node.end() || !problems->is_array()) continue;
        for (const auto& problem : *problems) {
            if (!problem.is_object()) continue;
            // Content can be embedded in the problem or only referenced by id. The embedded object
            // wins, and its own id comes before the problem's contentId.
            Json content = problem.contains("content") && problem["content"].is_object() ? problem["content"] : Json();
            auto contentId = content.is_object() ? uuidOf(content, "id") : std::nullopt;
            if (!contentId) contentId = uuidOf(problem, "contentId");
            // Looks the content up only when none is embedded, an id is known and a lookup was
            // supplied. If that finds nothing, content is null and just the problem's name is
            // visited.
            if (!content.is_object() && contentId && scan.contentById)
                content = scan.contentById(contentId->toString()).value_or(Json());
            const auto problemText = [&](const char* field, const char* path, const QString& plain) {
                visit({.nodeId = nodeId, .problemContentId = contentId, .field = QString::fromLatin1(field),
                       .fieldPath = QString::fromLatin1(path)},
                      plain);
            };
            problemText("name", "name", textOf(problem, "name"));
            if (content.is_object()) {
                problemText("content", "problem.content", moderatedPlainText(textOf(content, "content")));
                problemText("answer", "problem.answer", moderatedPlainText(textOf(content, "answer")));
            }
        }
    }
}

// Cuts the hit with up to 12 characters on either side, clamped to the text: a hit of length 2 at
// 20 in a text of 100 gives 8 up to 34, one at 5 starts at 0. simplified() then trims and
// collapses whitespace, so offsets into plain don't carry over to the snippet.
QString snippetAround(const QString& plain, qsizetype at, qsizetype length) {
    constexpr qsizetype kContext = 12;
    const qsizetype from = std::max<qsizetype>(0, at - kContext);
    const qsizetype to = std::min(plain.size(), at + length + kContext);
    return plain.mid(from, to - from).simplified();
}

}  // namespace

// Joins the string inserts of a rich-text document, given as an object with "ops" or as the bare
// array. Inserts that aren't strings are skipped without a gap: "ab", an image, "cd" gives "abcd",
// so "bc" would be found. Text that isn't JSON, or is JSON of another shape such as "123", comes
// back unchanged.
QString moderatedPlainText(const QString& stored) {
    if (stored.isEmpty()) return {};
    Json document;
    try {
        document = platform::json::parse(stored.toUtf8());
    } catch (...) {
        return stored;
    }
    const Json* ops = document.is_object() && document.contains("ops") ? &document["ops"] : &document;
    if (!ops->is_array()) return stored;
    QString plain;
    for (const auto& op : *ops)
        if (op.is_object() && op.contains("insert") && op["insert"].is_string())
            plain += QString::fromStdString(op["insert"].get<std::string>());
    return plain;
}

std::vector<Ptr<PublishModerationViolation>> ModerationScan::findings(const Json& spectrum, const QStringList& words,
                                                                      const QString& decision) const {
    std::vector<Ptr<PublishModerationViolation>> found;
    eachText(spectrum, *this, [&](const Place& place, const QString& plain) {
        // hits follows the order of the word list, while first follows the position in the text.
        // For words B, A and the text "xAxB", hits is B, A but the quote is A, at 1 rather than 3.
        // On equal positions the word listed earlier keeps the quote.
        std::vector<QString> hits;
        qsizetype first = -1;
        qsizetype firstLength = 0;
        for (const auto& word : words) {
            const auto at = plain.indexOf(word);
            if (at < 0) continue;
            hits.push_back(word);
            if (first < 0 || at < first) {
                first = at;
                firstLength = word.size();
            }
        }
        // Returning here also guarantees that first is a real position when the snippet and quote
        // are cut.
        if (hits.empty()) return;
        found.push_back(PublishModerationViolation::create(
            {.nodeId = place.nodeId,
             .problemContentId = place.problemContentId,
             .field = place.field,
             .decision = decision,
             .label = QStringLiteral("违规内容"),
             .subLabel = QStringLiteral("命中审核词库"),
             .keywords = hits,
             .snippet = snippetAround(plain, first, firstLength),
             .contentKind = QStringLiteral("text"),
             .fieldPath = place.fieldPath,
             .quote = plain.mid(first, firstLength),
             .confidence = QStringLiteral("field")}));
    });
    return found;
}

// The decision passed here only fills the discarded findings and doesn't affect the result.
bool ModerationScan::holdsAny(const Json& spectrum, const QStringList& words) const {
    return !findings(spectrum, words, QStringLiteral("review")).empty();
}

// Carries a finding over field by field and adds the status, which starts as "open".
Ptr<ViolationMarker> markerOf(const PublishModerationViolation& violation) {
    return ViolationMarker::create({.nodeId = violation.nodeId(),
                                    .problemContentId = violation.problemContentId(),
                                    .field = violation.field(),
                                    .label = violation.label(),
                                    .subLabel = violation.subLabel(),
                                    .mediaType = violation.mediaType(),
                                    .contentKind = violation.contentKind(),
                                    .fieldPath = violation.fieldPath(),
                                    .fieldLabel = violation.fieldLabel(),
                                    .snippet = violation.snippet(),
                                    .keywords = violation.keywords(),
                                    .quote = violation.quote(),
                                    .assetKey = violation.assetKey(),
                                    .decision = violation.decision(),
                                    .confidence = violation.confidence(),
                                    .status = QStringLiteral("open")});
}

}  // namespace testing_support

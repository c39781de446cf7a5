/*
 * Turns a finding's locator into a selection in a rich-text document. findViolationInDocument()
 * flattens the document's text while remembering each character's document offset, searches it for
 * the locator's texts, and walks the embeds for the asset key only when no text matched. The other
 * functions work on the request alone: they choose its locator, map its path to a display key and
 * tell whether it is meant for the flow editor.
 */
#include "node_editor/fields/issue_evidence_locate.h"

#include <map>

namespace node_editor::fields {

namespace {

using platform::json::Json;

// Trimmed, backslashes as slashes: a Windows path and a URL path compare alike.
QString normalisedAsset(const QString& text) {
    QString normal = text.trimmed();
    normal.replace(u'\\', u'/');
    return normal;
}

// An asset key counts as contained text only from this length: a short key
// would match inside unrelated addresses.
constexpr qsizetype kContainedKeyLength = 16;

// `key` must be normalised and not empty: an empty one would match any text that ends in a slash.
// Key "a.png" matches "a.png", "x/a.png" and "x/a.png?v=1", but not "xa.png", since it is shorter
// than the length for a plain contained match.
bool textRefersTo(const QString& text, const QString& key) {
    const QString normal = normalisedAsset(text);
    if (normal == key || normal.endsWith(u'/' + key)) return true;
    if (normal.contains(u'/' + key + u'?') || normal.contains(u'/' + key + u'#')) return true;
    return key.size() >= kContainedKeyLength && normal.contains(key);
}

// Searches nested objects and arrays to any depth, so the embed's layout need not be known. Only
// values are compared, not object keys; numbers, booleans and null never match.
bool valueRefersTo(const Json& value, const QString& key) {
    if (value.is_string()) return textRefersTo(QString::fromStdString(value.get<std::string>()), key);
    if (value.is_object() || value.is_array())
        for (const auto& element : value)
            if (valueRefersTo(element, key)) return true;
    return false;
}

// The order of the list is the order of preference. Blank texts are dropped because an empty
// search string would be found at position 0 of any document.
QStringList searchTextsOf(const editor::IssueFieldLocator& locator) {
    QStringList texts;
    const auto add = [&](const QString& text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) texts.push_back(trimmed);
    };
    if (locator.quote) add(*locator.quote);
    for (const auto& keyword : locator.keywords) add(keyword);
    if (locator.snippet) add(*locator.snippet);
    return texts;
}

}  // namespace

std::optional<QString> violationFieldDisplayKey(const editor::IssueFieldLocator& locator) {
    if (!locator.fieldPath) return std::nullopt;
    const QString path = locator.fieldPath->trimmed();
    if (path.isEmpty()) return std::nullopt;
    // Paths that already carry a prefix, such as "node.title", are not in the table and pass
    // through unchanged.
    static const std::map<QString, QString> keys{
        {"title", "node.title"},      {"description", "spectrum.description"}, {"themeImage", "spectrum.themeImage"},
        {"intro", "node.intro"},      {"ps", "node.ps"},                       {"name", "problem.name"},
        {"problem", "problem.content"}, {"content", "problem.content"},        {"answer", "problem.answer"},
        {"media", "problem.media"},
    };
    const auto it = keys.find(path);
    return it == keys.end() ? path : it->second;
}

std::optional<editor::IssueFieldLocator> effectiveLocatorOf(const editor::IssueNavigationRequest& request) {
    // A locator wins whole: the request's own field path is not merged in, even when the locator
    // has none.
    if (request.locator) return request.locator;
    if (!request.fieldPath) return std::nullopt;
    editor::IssueFieldLocator locator;
    locator.fieldPath = request.fieldPath;
    return locator;
}

EvidenceLocateResult findViolationInDocument(const platform::richtext::Delta& document,
                                             const editor::IssueFieldLocator& locator) {
    QString text;
    // offsets[i] is the document offset of text[i]. The two differ after an embed, which takes an
    // offset but adds no character: "ab", an image, "cd" give the text "abcd" and the offsets {0,
    // 1, 3, 4}.
    std::vector<qint64> offsets;
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (!op.isInsert()) continue;
        if (!op.isText()) {
            ++offset;
            continue;
        }
        for (const QChar c : op.text()) {
            text.append(c);
            offsets.push_back(offset++);
        }
    }
    for (const auto& search : searchTextsOf(locator)) {
        if (text.isEmpty()) break;
        const qsizetype at = text.indexOf(search);
        if (at < 0 || at + search.size() - 1 >= qsizetype(offsets.size())) continue;
        // The end is exclusive, one past the last matched character. In the example above "bc" is
        // found at 1 and gives {1, 4}, so a match that spans an embed selects the embed too.
        return {IssueEvidenceLocateMatch::text,
                platform::richtext::Selection{offsets[std::size_t(at)], offsets[std::size_t(at + search.size() - 1)] + 1}};
    }
    const QString key = locator.assetKey ? normalisedAsset(*locator.assetKey) : QString();
    if (key.isEmpty()) return {};
    // Counts again from the start, now by whole operations, because only the embeds' offsets are
    // of interest.
    offset = 0;
    for (const auto& op : document.ops()) {
        if (!op.isInsert()) continue;
        if (op.isText()) {
            offset += op.length();
            continue;
        }
        if (valueRefersTo(op.embed(), key))
            return {IssueEvidenceLocateMatch::media, platform::richtext::Selection{offset, offset + 1}};
        ++offset;
    }
    return {};
}

bool targetsSolutionFlow(const editor::IssueNavigationRequest& request) {
    if (!request.flowFocus) return false;
    const auto& focus = *request.flowFocus;
    // A segment id only has to be present, while the field and the path must hold more than
    // blanks.
    return focus.segmentId || (focus.field && !focus.field->trimmed().isEmpty()) || !focus.fieldPath.trimmed().isEmpty();
}

}  // namespace node_editor::fields

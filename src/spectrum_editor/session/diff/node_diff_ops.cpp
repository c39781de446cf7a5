#include "spectrum_editor/session/diff/node_diff_ops.h"

#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"
#include "protocol/models/runtime/same_content.h"
#include "spectrum_editor/session/services/stored_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <unordered_map>

namespace editor {

using platform::json::Json;

namespace {

// A stored document may end on an embed, without the line break that ends
// every document an editor holds; the two are one document, so the compared
// form always ends with one (joined to a last plain text, as the editor
// joins it). Text that is no Delta JSON stays as it is.
QString withFinalLineBreak(const QString& deltaJson) {
    Json value;
    try {
        value = platform::json::parse(deltaJson.toUtf8());
    } catch (const platform::Failure&) {
        return deltaJson;
    }
    Json* ops = value.is_array() ? &value : nullptr;
    if (value.is_object() && value.contains("ops") && value["ops"].is_array()) ops = &value["ops"];
    if (!ops) return deltaJson;
    if (!ops->empty()) {
        Json& last = ops->back();
        if (last.is_object() && last.contains("insert") && last["insert"].is_string()) {
            auto& text = last["insert"].get_ref<std::string&>();
            if (!text.empty() && text.back() == '\n') return deltaJson;
            const bool plain = !last.contains("attributes") || last["attributes"].is_null() ||
                               (last["attributes"].is_object() && last["attributes"].empty());
            if (plain) {
                text += '\n';
                return QString::fromStdString(platform::json::encode(value));
            }
        }
    }
    ops->push_back(Json{{"insert", "\n"}});
    return QString::fromStdString(platform::json::encode(value));
}

// The owner every compared media reference is rewritten to.
const QString kComparedMediaOwner = QStringLiteral("compared-owner");

// A media index without its signed addresses and upload bookkeeping: an
// address signed again is no edit.
std::vector<CosIndexPtr> mediaIndexForCompare(const std::vector<CosIndexPtr>& index) {
    std::vector<CosIndexPtr> media;
    media.reserve(index.size());
    for (const auto& entry : index)
        if (entry)
            media.push_back(entry->copyWith({.stringUrl = std::nullopt,
                                             .localCosIndex = std::nullopt,
                                             .fileSize = std::nullopt,
                                             .uploadFee = std::nullopt}));
    return media;
}

}  // namespace

ContentPtr normalizedProblemContentForCompare(const models::ProblemContent& content) {
    const StoredFormat& format = storedFormat();
    auto media = mediaIndexForCompare(content.cosIndexes());
    // A media embed names its content as the owner of the key, and every new
    // version of the content is another owner of the same object: the
    // references of the index's keys are compared under one owner.
    const QString references =
        format.remapMediaOwnerInDeltaJson(content.content(), content.cosIndexes(), kComparedMediaOwner);
    auto normalised = format.normalizeDeltaJsonField(references);
    return content.copyWith({.id = std::nullopt,
                             .content = withFinalLineBreak(normalised ? *normalised : references),
                             .answer = format.canonicalizeDeltaField(content.answer()),
                             .cosIndexes = std::move(media),
                             .tempId = std::nullopt,
                             .accesses = std::nullopt,
                             .authUser = std::nullopt});
}

namespace {

// Draft detection compares the same stored contents again for each watcher
// of the session stack and at each change, and a content never changes once
// made: the forms last normalised are kept by content object, on the thread
// that made them.
ContentPtr normalizedContentOf(const ContentPtr& content) {
    struct Entry {
        std::weak_ptr<const models::ProblemContent> content;
        const models::ProblemContent* address = nullptr;
        ContentPtr normalised;
    };
    thread_local std::array<Entry, 64> entries;
    thread_local std::size_t next = 0;
    for (const auto& entry : entries)
        if (entry.address == content.get() && !entry.content.expired()) return entry.normalised;
    auto normalised = normalizedProblemContentForCompare(*content);
    entries[next] = {content, content.get(), normalised};
    next = (next + 1) % entries.size();
    return normalised;
}

}  // namespace

NodePtr normalizedNodeForCompare(const models::ServerNode& node) {
    const StoredFormat& format = storedFormat();
    std::optional<std::vector<QString>> tags = node.tags();
    if (tags) std::sort(tags->begin(), tags->end());
    std::vector<ProblemPtr> problems;
    problems.reserve(node.problems().size());
    for (const auto& problem : node.problems())
        problems.push_back(models::Problem::create(
            {.name = problem->name(),
             .content = problem->content() ? normalizedContentOf(problem->content()) : nullptr,
             .needUpdate = false}));
    models::ServerNode::Patch patch{.title = format.normalizeTitle(node.title()),
                                    .introBodyCosIndexes = mediaIndexForCompare(
                                        node.introBodyCosIndexes().value_or(std::vector<CosIndexPtr>{})),
                                    .todoCount = node.todoCount().value_or(0),
                                    .problems = std::move(problems)};
    if (tags) patch.tags = std::move(*tags);
    // No intro and an empty one are one intro: an editor opened on a node
    // without one holds an empty document, which is no edit of the node.
    const auto intro = format.normalizeDeltaJsonField(node.introBody() ? node.introBody()
                                                                       : std::optional(format.emptyDeltaJson()));
    if (intro) patch.introBody = withFinalLineBreak(*intro);
    return node.copyWith(patch);
}

bool nodesEqualNormalised(const models::ServerNode& a, const models::ServerNode& b) {
    return normalizedNodeForCompare(a)->toString() == normalizedNodeForCompare(b)->toString();
}

bool sameIdOrder(const std::vector<Uuid>& a, const std::vector<Uuid>& b) { return a == b; }

IdSet detectChangedNodes(const std::vector<NodePtr>& baselineNodes, const std::vector<Uuid>& baselineRootOrder,
                         const std::vector<NodePtr>& currentNodes, const std::vector<Uuid>& currentRootOrder) {
    std::unordered_map<Uuid, NodePtr> baselineById;
    baselineById.reserve(baselineNodes.size());
    for (const auto& node : baselineNodes) baselineById[node->id()] = node;

    // The raw text decides first: equal raw texts normalise equally, and
    // most nodes of a draft are untouched.
    const auto differs = [](const NodePtr& current, const NodePtr& baseline) {
        if (models::sameContent(current, baseline)) return false;
        return !nodesEqualNormalised(*current, *baseline);
    };

    std::vector<Uuid> changed;
    std::unordered_map<Uuid, bool> currentIds;
    currentIds.reserve(currentNodes.size());
    for (const auto& node : currentNodes) {
        currentIds.emplace(node->id(), true);
        const auto baseline = baselineById.find(node->id());
        if (baseline == baselineById.end() || differs(node, baseline->second)) changed.push_back(node->id());
    }
    for (const auto& node : baselineNodes)
        if (!currentIds.contains(node->id())) changed.push_back(node->id());
    if (!sameIdOrder(currentRootOrder, baselineRootOrder)) {
        changed.insert(changed.end(), currentRootOrder.begin(), currentRootOrder.end());
        changed.insert(changed.end(), baselineRootOrder.begin(), baselineRootOrder.end());
    }
    return IdSet::of(changed);
}

namespace {

// The first difference under `path`, or nothing.
std::optional<QString> firstDifference(const Json& a, const Json& b, const QString& path) {
    // Explicit stack: stored JSON may nest deeply, the call stack must not.
    struct Step {
        const Json* a;
        const Json* b;
        QString path;
    };
    std::vector<Step> stack{{&a, &b, path}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.a->is_object() && step.b->is_object()) {
            std::set<std::string> keys;
            for (const auto& [key, value] : step.a->items()) keys.insert(key);
            for (const auto& [key, value] : step.b->items()) keys.insert(key);
            static const Json null;
            std::vector<Step> children;
            for (const auto& key : keys) {
                const auto x = step.a->find(key);
                const auto y = step.b->find(key);
                children.push_back({x == step.a->end() ? &null : &*x, y == step.b->end() ? &null : &*y,
                                    step.path + QLatin1Char('.') + platform::json::toQString(key)});
            }
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        } else if (step.a->is_array() && step.b->is_array()) {
            if (step.a->size() != step.b->size()) return step.path + QStringLiteral(".length");
            for (std::size_t i = step.a->size(); i-- > 0;)
                stack.push_back({&(*step.a)[i], &(*step.b)[i], step.path + QStringLiteral("[%1]").arg(i)});
        } else if (*step.a != *step.b) {
            return step.path;
        }
    }
    return std::nullopt;
}

}  // namespace

QString firstMismatchPath(const models::ServerNode& a, const models::ServerNode& b) {
    return firstMismatchPathOfNormalised(*normalizedNodeForCompare(a), *normalizedNodeForCompare(b));
}

QString firstMismatchPathOfNormalised(const models::ServerNode& a, const models::ServerNode& b) {
    const auto found = firstDifference(a.toJson(), b.toJson(), QStringLiteral("root"));
    return found ? *found : QStringLiteral("unknown");
}

bool classifyStaleSessionMismatch(const QString& path, const std::unordered_set<Uuid>& editedSinceSave,
                                  const Uuid& nodeId) {
    if (editedSinceSave.contains(nodeId)) return false;
    if (path == QStringLiteral("root.title")) return true;
    if (path == QStringLiteral("root.tags") || path.startsWith(QStringLiteral("root.tags[")) ||
        path == QStringLiteral("root.tags.length"))
        return true;
    static const QRegularExpression problemName(QStringLiteral("^root\\.problems\\[\\d+\\]\\.name$"));
    return problemName.match(path).hasMatch();
}

bool classifyHydrationGap(const models::ServerNode& edited, const models::ServerNode& mindMap, const QString& path,
                          const std::unordered_set<Uuid>& editedSinceSave, const Uuid& nodeId) {
    if (editedSinceSave.contains(nodeId)) return false;
    if (!path.startsWith(QStringLiteral("root.problems[")) || !path.contains(QStringLiteral("].content"))) return false;
    if (edited.kind() != models::ServerNodeKind::problem || mindMap.kind() != models::ServerNodeKind::problem ||
        edited.problems().size() != mindMap.problems().size())
        return false;
    bool gap = false;
    for (std::size_t i = 0; i < edited.problems().size(); ++i) {
        const auto& fromEditor = *edited.problems()[i];
        const auto& fromMap = *mindMap.problems()[i];
        if (fromEditor.name() != fromMap.name()) return false;
        if (!fromMap.content() && fromEditor.content()) {
            gap = true;
            continue;
        }
        if (!fromMap.content() || !fromEditor.content()) return false;
        if (normalizedProblemContentForCompare(*fromEditor.content())->toString() !=
            normalizedProblemContentForCompare(*fromMap.content())->toString())
            return false;
    }
    return gap;
}

bool hasStructure(const models::EditSpectrum& editSpectrum, const std::vector<Uuid>& rootOrder) {
    return !rootOrder.empty() || !editSpectrum.pastedNodes().empty() || !editSpectrum.removedNodes().empty();
}

}  // namespace editor

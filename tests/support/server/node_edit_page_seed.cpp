/*
 * Puts three pictures into the object store and a problem node with three problems into a stored
 * draft, then writes the draft back. The pictures are drawn and checked on each call for a known
 * spectrum, while the draft is changed once, guarded by a search for the node's fixed id. The
 * draft is edited through copies of its models and returns to the row as JSON at the end. Text
 * part, content id and picture belong together by index, so these arrays must keep the same order
 * and length.
 */
#include "support/server/node_edit_page_seed.h"

#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/records/seed_delta.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/stored_media_seed.h"

#include <algorithm>
#include <cstdio>

namespace testing_support {
namespace {

namespace models = protocol::models;
using platform::json::Json;
using protocol::Uuid;
using records::formulaOp;
using records::tableOp;
using records::textOp;

// Pads n to twelve decimal digits as the id's last group, so seedId(11) ends in 000000000011. The
// numbers are split by use: 1 for the node, 11 to 13 for the contents, and 100, 200 and 300 plus
// the index for stem formulas, tables and answer formulas. A new use needs a free range.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("4d0e0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// name and words are read as UTF-8 but latex and answer as Latin-1, so the last two must stay
// ASCII or they would come out garbled.
struct Part {
    const char* name;
    const char* words;
    const char* latex;
    const char* answer;
};

constexpr std::array<Part, 3> kParts = {{
    {"第一问：场强", "点电荷 Q 在距离 r 处产生的电场强度为 ", "E=k\\frac{Q}{r^2}", "E=\\frac{kQ}{r^2}"},
    {"第二问：电势差", "匀强电场中沿场线相距 d 的两点间电势差为 ", "U=Ed", "U=Ed"},
    {"第三问：电场力做功", "电荷 q 从 A 移到 B，电场力做功为 ", "W_{AB}=qU_{AB}", "W=qU"},
}};

}  // namespace

const NodeEditPageSeed& nodeEditPageSeed() {
    static const NodeEditPageSeed seed{.node = seedId(1),
                                       .contents = {seedId(11), seedId(12), seedId(13)},
                                       .nodeTitle = QStringLiteral("电场 综合：三问（公式·表格·图片）"),
                                       .contentlessProblem = 1,
                                       .emptyGuideDirectory = QStringLiteral("热学")};
    return seed;
}

void seedNodeEditPage(SpectrumModel& model, ObjectStoreModel& store, std::int64_t spectrumId) {
    auto row = model.store().spectrum(spectrumId);
    if (!row) return;
    const auto& ids = nodeEditPageSeed();
    const auto pathOf = [&](const QString& key) { return PendingMediaCalls::mediaPath(spectrumId, row->owner, key); };
    std::vector<std::pair<QString, QByteArray>> pictures;
    // Runs before the check for the seeded node, so a lost picture comes back even when the draft
    // already holds the node. An object already at the path is left as it is.
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const QString key = seededMediaKey(spectrumId, QStringLiteral("node-edit-page-%1").arg(i));
        pictures.emplace_back(key, drawSeedPicture(int(i) + 7, QStringLiteral("电场示意图 %1").arg(i + 1)));
        if (!store.contains(pathOf(key))) store.put(pathOf(key), {pictures.back().second, QByteArrayLiteral("image/png")});
    }
    // Once into the draft: the node already there means it was seeded.
    if (row->doc.dump().find(ids.node.toString().toStdString()) != std::string::npos) return;

    // nodes is a copy of the list; what is changed in it reaches the draft only through the
    // copyWith further down.
    auto edit = models::EditSpectrum::fromJson(row->doc);
    auto nodes = edit->spectrum()->nodes();
    const auto section = std::find_if(nodes.begin(), nodes.end(), [](const models::Ptr<models::ServerNode>& node) {
        return node->kind() == models::ServerNodeKind::section && node->title() == QStringLiteral("电场");
    });
    // Without the section the draft stays untouched, though the pictures are in the store by now.
    if (section == nodes.end()) return;
    // The loop does not stop at a match, so the last problem node whose first problem has content
    // gives the owner; with none it stays unset.
    std::optional<Uuid> owner;
    for (const auto& node : nodes)
        if (node->kind() == models::ServerNodeKind::problem && !node->problems().empty() && node->problems().front()->content())
            owner = node->problems().front()->content()->authUserId();

    std::vector<models::Ptr<models::Problem>> problems;
    std::vector<models::Ptr<models::Problem>> storedProblems;
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const auto& part = kParts[i];
        const Uuid contentId = ids.contents[i];
        const auto& [key, bytes] = pictures[i];
        // The measured row shifts with the index: 9, 4, 2 for the first problem, 10, 5, 3 for the
        // second and 11, 6, 4 for the third. The image is named by content id and key, and the key
        // must be the one of the media entry below.
        Json stem = Json::array({textOp(QStringLiteral("【电场综合·%1】").arg(QString::fromUtf8(part.name)), true),
                                 textOp(QString::fromUtf8(part.words)),
                                 formulaOp(QString::fromLatin1(part.latex), seedId(100 + int(i))),
                                 textOp(QStringLiteral("，根据下表数据回答。\n")),
                                 tableOp(seedId(200 + int(i)),
                                         {{QStringLiteral("r/m"), QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3")},
                                          {QStringLiteral("测量值"), QString::number(9 + int(i)), QString::number(4 + int(i)),
                                           QString::number(2 + int(i))}},
                                         QStringLiteral("实验记录 %1").arg(i + 1)),
                                 textOp(QStringLiteral("\n")),
                                 Json{{"insert", Json{{"image", ("cos://" + contentId.toString() + u'/' + key).toStdString()}}}},
                                 textOp(QStringLiteral("\n"))});
        const auto content = models::ProblemContent::create(
            {.id = contentId,
             .content = records::deltaText(std::move(stem)),
             .answer = records::deltaText(Json::array({textOp(QStringLiteral("由 ")),
                                                       formulaOp(QString::fromLatin1(part.answer), seedId(300 + int(i))),
                                                       textOp(QStringLiteral(" 得出结论。\n"))})),
             .cosIndexes = std::vector{expiredMediaEntry(store, pathOf(key), key, bytes, QStringLiteral("image/png"))},
             .authUserId = owner});
        // Each content is stored under its id, also that of the problem whose copy in the draft
        // drops it; that copy keeps contentId to find it by.
        model.store().putContent(contentId.toString(), spectrumId, content->toJson());
        const auto whole = models::Problem::create(
            {.name = QString::fromUtf8(part.name), .content = content, .contentId = contentId, .needUpdate = false});
        storedProblems.push_back(whole);
        problems.push_back(i == ids.contentlessProblem ? whole->copyWith({.content = nullptr}) : whole);
    }
    const auto node = [&](std::vector<models::Ptr<models::Problem>> list) {
        return models::ServerNode::create({.id = ids.node,
                                           .childrenIds = std::vector<Uuid>{},
                                           .title = ids.nodeTitle,
                                           .kind = models::ServerNodeKind::problem,
                                           .tags = std::vector<QString>{QStringLiteral("物理")},
                                           .problems = std::move(list)});
    };
    const auto withChild = [&](const models::Ptr<models::ServerNode>& parent) {
        auto children = parent->childrenIds();
        children.push_back(ids.node);
        return parent->copyWith({.childrenIds = std::move(children)});
    };
    const auto emptyGuide = [&](std::vector<models::Ptr<models::ServerNode>>& list) {
        for (auto& entry : list)
            if (entry->kind() == models::ServerNodeKind::directory && entry->title() == ids.emptyGuideDirectory)
                entry = entry->copyWith({.introBody = QString()});
    };
    // The id is kept for finding the section in the previous version. The section is replaced
    // before push_back, which may reallocate nodes and leave the iterator dangling.
    const Uuid sectionId = (*section)->id();
    *section = withChild(*section);
    nodes.push_back(node(std::move(problems)));
    emptyGuide(nodes);
    // The version before holds the node too, so that the rollback view does
    // not show it as new.
    auto previous = edit->previousNodes();
    if (previous) {
        for (auto& entry : *previous)
            if (entry->id() == sectionId) entry = withChild(entry);
        previous->push_back(node(std::move(storedProblems)));
        emptyGuide(*previous);
    }
    edit = edit->copyWith({.spectrum = edit->spectrum()->copyWith({.nodes = std::move(nodes)})});
    row->doc = edit->toJson();
    // The assignment above replaces the whole document, so the changed previous list has to be
    // written in after it, or it would be lost.
    if (previous) {
        Json list = Json::array();
        for (const auto& entry : *previous) list.push_back(entry->toJson());
        row->doc["previousNodes"] = std::move(list);
    }
    model.store().putSpectrum(*row);
    std::printf("node edit page seed in spectrum %lld: \"%s\" (three problems with formula, table and picture; the "
                "second fetched on opening), %s with an empty guide text\n",
                static_cast<long long>(spectrumId), qUtf8Printable(ids.nodeTitle), qUtf8Printable(ids.emptyGuideDirectory));
    std::fflush(stdout);
}

}  // namespace testing_support

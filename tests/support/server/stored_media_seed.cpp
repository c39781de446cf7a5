#include "support/server/stored_media_seed.h"

#include "content/format/stored_json.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/spectrum_model.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QUuid>

#include <cstdio>

namespace {

namespace models = protocol::models;
using platform::json::Json;

// The two counts share one picture list: 0 to 2 go to problems, 3 and 4 to sections. A change to
// the first count shifts which picture, and so which key, a section receives.
constexpr int kProblemImages = 3;
constexpr int kSectionImages = 2;
// Signed two days ago for an hour: long expired.
constexpr std::int64_t kSignedAgo = 2 * 24 * 3600;

}  // namespace

// A version 5 UUID is a hash of the namespace and the text, so spectrum 12 with "picture-0" hashes
// "12/picture-0" and gives the same key on each run. With another namespace or text format,
// seedStoredMedia would no longer find its key in a draft it had already filled, and would insert
// the media again.
QString testing_support::seededMediaKey(std::int64_t spectrumId, const QString& name) {
    static const QUuid space = QUuid::fromString(QStringLiteral("7d3b2c8e-4f1a-4e5b-9c6d-2a1b0c9d8e7f"));
    return QUuid::createUuidV5(space, QStringLiteral("%1/%2").arg(spectrumId).arg(name)).toString(QUuid::WithoutBraces);
}

QByteArray testing_support::drawSeedPicture(int number, const QString& caption) {
    // A new QImage has uninitialised pixels; the gradient fill below covers all of them.
    QImage image(480, 270, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 480, 270);
    // The hue must stay within 0 to 359, hence the remainder. Picture 4 starts at 268 and ends at
    // (268 + 140) % 360 = 48.
    fill.setColorAt(0, QColor::fromHsv((number * 67) % 360, 120, 235));
    fill.setColorAt(1, QColor::fromHsv((number * 67 + 140) % 360, 150, 150));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, caption);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

models::Ptr<models::CosIndex> testing_support::expiredMediaEntry(const ObjectStoreModel& store, const QString& path,
                                                               const QString& key, const QByteArray& bytes,
                                                               const QString& contentType) {
    // Signed 172800 seconds back for 3600 seconds, the address ran out 169200 seconds (47 hours)
    // ago. The object itself is not stored here; the bytes serve just for the entry's size.
    const auto address = store.signedUrl("GET", path, {}, std::chrono::seconds(3600),
                                         QDateTime::currentSecsSinceEpoch() - kSignedAgo);
    return models::CosIndex::create({.stringUuidKey = key,
                                     .stringUrl = address.toString(QUrl::FullyEncoded),
                                     .contentType = contentType,
                                     .fileSize = bytes.size(),
                                     .uploadFee = 0});
}

namespace {

// One object on its way to the store. The key names it in the store path, in the text's insert and
// in the index entry, so the three have to agree.
struct Medium {
    QString key;
    QByteArray bytes;
    QString contentType;
};

models::Ptr<models::CosIndex> expiredEntry(const testing_support::ObjectStoreModel& store, const QString& path,
                                           const Medium& medium) {
    return testing_support::expiredMediaEntry(store, path, medium.key, medium.bytes, medium.contentType);
}

Json mediaInsert(const char* kind, const QString& owner, const QString& key) {
    return Json{{"insert", Json{{kind, ("cos://" + owner + u'/' + key).toStdString()}}}};
}

// The stored document with the inserts appended before its last line break.
QString appended(const QString& stored, const std::vector<Json>& inserts) {
    // Accepts a bare array of operations or an object with an "ops" array; anything else,
    // undecodable text included, counts as an empty list. The result has the object form in either
    // case.
    auto ops = content::format::tryDecodeStoredJson(stored).value_or(Json::array());
    if (ops.is_object() && ops.contains("ops")) ops = ops["ops"];
    if (!ops.is_array()) ops = Json::array();
    for (const auto& insert : inserts) {
        // Each medium is followed by a line break of its own, so a picture and a clip add four
        // operations to the end of the list.
        ops.push_back(insert);
        ops.push_back(Json{{"insert", "\n"}});
    }
    return content::format::encodeJsonText(Json{{"ops", ops}});
}

}  // namespace

namespace testing_support {

void seedStoredMedia(SpectrumModel& model, ObjectStoreModel& store, std::int64_t spectrumId, const QByteArray& clipBytes) {
    auto row = model.store().spectrum(spectrumId);
    if (!row) return;
    const QString owner = row->owner;
    const auto pathOf = [&](const QString& key) { return PendingMediaCalls::mediaPath(spectrumId, owner, key); };
    std::vector<Medium> pictures;
    for (int i = 0; i < kProblemImages + kSectionImages; ++i) {
        const QString key = seededMediaKey(spectrumId, QStringLiteral("picture-%1").arg(i));
        pictures.push_back({key, drawSeedPicture(i, QStringLiteral("对象存储图片 %1").arg(i + 1)), QStringLiteral("image/png")});
    }
    const Medium clip{seededMediaKey(spectrumId, QStringLiteral("clip")), clipBytes, QStringLiteral("video/mp4")};
    // The objects are checked before the draft is, so a draft seeded earlier still gets its
    // missing objects back. An object already present is left as it is.
    for (const auto& medium : pictures)
        if (!store.contains(pathOf(medium.key))) store.put(pathOf(medium.key), {medium.bytes, medium.contentType.toUtf8()});
    if (!clip.bytes.isEmpty() && !store.contains(pathOf(clip.key)))
        store.put(pathOf(clip.key), {clip.bytes, clip.contentType.toUtf8()});

    // Once into the draft: the first key already there means it was seeded.
    if (row->doc.dump().find(pictures.front().key.toStdString()) != std::string::npos) return;
    auto edit = models::EditSpectrum::fromJson(row->doc);
    std::vector<models::Ptr<models::ServerNode>> nodes;
    int problemsDone = 0;
    int sectionsDone = 0;
    QStringList seeded;
    // Every node is pushed to the new list, changed or not, so the order and number of nodes stay
    // the same.
    for (auto node : edit->spectrum()->nodes()) {
        // The content needs an id because the inserted address is built from it. A problem node
        // without one is passed over and uses up no picture, so the next fitting node takes it.
        if (node->kind() == models::ServerNodeKind::problem && problemsDone < kProblemImages && !node->problems().empty() &&
            node->problems().front()->content() && node->problems().front()->content()->id()) {
            // A copy of the list: the new content goes into the copy, and copyWith then builds a
            // new node around it.
            auto problems = node->problems();
            const auto content = problems.front()->content();
            const QString contentId = content->id()->toString();
            const auto& picture = pictures[std::size_t(problemsDone)];
            std::vector<Json> inserts{mediaInsert("image", contentId, picture.key)};
            auto index = content->cosIndexes();
            index.push_back(expiredEntry(store, pathOf(picture.key), picture));
            // The clip joins the first picture in the first fitting problem, which then gains two
            // inserts and two index entries.
            if (problemsDone == 0 && !clip.bytes.isEmpty()) {
                inserts.push_back(mediaInsert("video", contentId, clip.key));
                index.push_back(expiredEntry(store, pathOf(clip.key), clip));
            }
            problems.front() = problems.front()->copyWith(
                {.content = content->copyWith({.content = appended(content->content(), inserts), .cosIndexes = index})});
            node = node->copyWith({.problems = std::move(problems)});
            seeded << node->title() + (problemsDone == 0 && !clip.bytes.isEmpty() ? QStringLiteral("（图片与视频）")
                                                                                    : QStringLiteral("（图片）"));
            ++problemsDone;
        } else if (node->kind() == models::ServerNodeKind::section && sectionsDone < kSectionImages) {
            const auto& picture = pictures[std::size_t(kProblemImages + sectionsDone)];
            // A section may have no index yet; it then starts from an empty one. The same holds
            // for its text below.
            auto index = node->introBodyCosIndexes().value_or(std::vector<models::Ptr<models::CosIndex>>{});
            index.push_back(expiredEntry(store, pathOf(picture.key), picture));
            // A section's text belongs to the node itself, so the node's id takes the place that
            // the content's id has in a problem.
            node = node->copyWith(
                {.introBody = appended(node->introBody().value_or(QString()),
                                       {mediaInsert("image", node->id().toString(), picture.key)}),
                 .introBodyCosIndexes = index});
            seeded << node->title() + QStringLiteral("（精讲图片）");
            ++sectionsDone;
        }
        nodes.push_back(std::move(node));
    }
    // Nothing reaches the store until the whole document is rebuilt; putSpectrum then writes the
    // row once.
    edit = edit->copyWith({.spectrum = edit->spectrum()->copyWith({.nodes = std::move(nodes)})});
    row->doc = edit->toJson();
    model.store().putSpectrum(*row);
    std::printf("media in the object store for spectrum %lld (addresses expired): %s\n",
                static_cast<long long>(spectrumId), qUtf8Printable(seeded.join(QStringLiteral("、"))));
    // Standard output may be buffered when it is not a terminal; the flush makes the line appear
    // at once.
    std::fflush(stdout);
}

}  // namespace testing_support

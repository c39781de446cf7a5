/*
 * Fills an empty spectrum store with four spectra and two products made from shared builders,
 * serves drawn images for them, and registers a control page whose links take an edit lock, raise
 * a version or start the data over. seedSpectra() is the way in: it clears the store if asked,
 * calls seed() when nothing is held, then registers the image and page routes on each call. The
 * page is built anew from the model for each answer, so it shows the effect of the link just
 * followed. The handlers hold the model by reference, so it must outlive their use.
 */
#include "spectrum_seed.h"
#include "support/server/flow_clue_seed.h"
#include "support/server/editor_content_seed.h"
#include "support/server/presentation_seed.h"
#include "support/server/removed_since_sync_seed.h"
#include "support/server/todo_seed.h"
#include "support/server/workspace_lists_seed.h"

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using platform::json::Json;
using testing_support::Response;

constexpr std::int64_t kPhysicsSpectrum = 1001;
constexpr std::int64_t kLargeSpectrum = 1002;
constexpr std::int64_t kSecondAuthorSpectrum = 1003;
constexpr std::int64_t kSlashNamedSpectrum = 1020;
constexpr std::int64_t kProductId = 7001;
constexpr std::int64_t kSecondAuthorProductId = 7003;

// Draws a picture that depends on the index alone, so an image looks the same after a restart. The
// hue stays within 0 to 359 and the circle's centre within 120 to 359, which keeps the circle
// inside the 480 pixels. Index 8 gives hue 376 % 360 = 16 and a centre at 120 + 232 = 352; its
// caption counts from one and shows 9.
QByteArray mediaPng(int index) {
    QImage image(480, 270, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 47) % 360, 90, 235));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(40, 40, 60), 4));
    painter.drawLine(40, 230, 440, 230);
    painter.drawEllipse(QPointF(120 + (index * 29) % 240, 150), 36, 36);
    painter.drawText(QRectF(0, 20, 480, 40), Qt::AlignCenter, QStringLiteral("示意图 %1").arg(index + 1));
    // Painting must be finished before the image is saved; the painter would otherwise stay active
    // on it until the function returns.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it, and save() needs it
    // open for writing.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A spectrum of the builder re-owned and renumbered for the stand-in.
Json renumbered(Json doc, std::int64_t spectrumId, const QString& owner, const char* name) {
    // The spectrum's id stands in two places, here and inside the nested spectrum, and both must
    // agree. The edit document has its own id, 4000 higher, the same offset the builder is given
    // in seed(): 1020 becomes 5020. Nodes and their ids are left alone, so copies of one build
    // share them.
    doc["id"] = spectrumId + 4000;
    doc["spectrumId"] = spectrumId;
    doc["ownerId"] = owner.toStdString();
    doc["spectrum"]["id"] = spectrumId;
    doc["spectrum"]["spectrumName"] = name;
    // A version the builder has set is kept; only a null one becomes 1.
    if (doc["spectrum"]["spectrumVersion"].is_null()) doc["spectrum"]["spectrumVersion"] = 1;
    return doc;
}

// Expects a store without these ids: it adds and never looks for what is there. Both callers see
// to that, one by clearing the store first, the other by testing that it is empty.
void seed(testing_support::SpectrumModel& model, const QString& mediaBase) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    const QString second = QString::fromLatin1(kSecondAuthorAuthUserId);
    const auto physics = testing_support::buildPhysicsSpectrum(
        {.spectrumId = kPhysicsSpectrum, .editSpectrumId = kPhysicsSpectrum + 4000,
         .ownerId = protocol::Uuid::parse(author), .mediaBaseUrl = mediaBase, .largeFlow = true});
    // Each step takes the result of the one before, so leaving one out of the chain loses its
    // additions. The result goes to spectrum 1001 alone; the copies and products below start from
    // physics.editSpectrum.
    auto seeded = testing_support::withWorkspaceListSeed(physics.editSpectrum);
    seeded = testing_support::withFlowClueSeed(seeded);
    seeded = testing_support::withTodoSeed(seeded);
    seeded = testing_support::withEditorContentSeed(seeded);
    seeded = testing_support::withRemovedSinceSyncSeed(seeded);
    seeded = testing_support::withPresentationSeed(seeded);
    model.addSpectrum(author, seeded->toJson());
    // The last lecture stopped at the problem node of three problems.
    model.setLectureBookmark(kPhysicsSpectrum, testing_support::presentationSeedIds().problemNode.toString());
    // Comes from a different builder, whose own id, owner and name are replaced so that it sits
    // beside the others under this author.
    model.addSpectrum(author, renumbered(testing_support::buildEditSpectrum()->toJson(), kLargeSpectrum, author,
                                         "五千节点综合题谱"));
    model.addSpectrum(second, renumbered(physics.editSpectrum->toJson(), kSecondAuthorSpectrum, second, "周老师的物理题谱"));
    // A name with a slash, for the console's export (the file name is made safe).
    model.addSpectrum(author, renumbered(physics.editSpectrum->toJson(), kSlashNamedSpectrum, author, "力学/运动学"));
    // The published product of the readable spectrum, for the errata route.
    const auto published = physics.editSpectrum->spectrum()->toJson();
    // The product carries the inner spectrum and not the edit document around it. authorId differs
    // both from the owner passed beside it and from kAuthor in social_seed.cpp, so it must not be
    // taken for either.
    model.addProduct(kProductId, author,
                     Json{{"__className__", "SpectrumProduct"},
                          {"id", kProductId},
                          {"spectrumId", kPhysicsSpectrum},
                          {"sourceSpectrumId", kPhysicsSpectrum},
                          {"spectrum", published},
                          {"name", "高中物理·力电热综合（已发布）"},
                          {"price", 0.0},
                          {"discribtion", "覆盖力学、电磁学与热学的典型题与解题思路"},
                          {"moderationStatus", "passed"},
                          {"frozenByOwnerDeletion", false},
                          {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                          {"publishedDisplayOrder", 0}});
    // The second author's product, which the seeded reader does not learn:
    // it can be found and requested from the search.
    model.addProduct(kSecondAuthorProductId, second,
                     Json{{"__className__", "SpectrumProduct"},
                          {"id", kSecondAuthorProductId},
                          {"spectrumId", kSecondAuthorSpectrum},
                          {"sourceSpectrumId", kSecondAuthorSpectrum},
                          {"spectrum", renumbered(physics.editSpectrum->toJson(), kSecondAuthorSpectrum, second,
                                                  "周老师的物理题谱")["spectrum"]},
                          {"name", "周老师的物理精讲"},
                          {"price", 0.0},
                          {"discribtion", "高一物理：运动学、相互作用与牛顿定律的精讲与练习"},
                          {"moderationStatus", "passed"},
                          {"frozenByOwnerDeletion", false},
                          {"authorId", "6ba7b81b-9dad-41d1-80b4-00c04fd430c8"},
                          {"publishedDisplayOrder", 0}});
    // The balances are repeated as fixed text in the start-up lines of seedSpectra(), which must
    // be kept in step with them.
    model.setBalance(author, 500, 0);
    model.setBalance(second, 0, 100);
}

QByteArray controlPage(testing_support::SpectrumModel& model) {
    QString rows;
    for (const auto& row : model.store().headers()) {
        const QString name = row.name.toHtmlEscaped();
        const auto holder = model.lockHolder(row.id);
        // The links begin with a slash, while seedSpectra() registers the same paths without one;
        // a change to either must be made to both.
        const QString base = QStringLiteral("/dev/spectra/%1/").arg(row.id);
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>"
                               "<a href=\"%5hold-ack\">模拟其他会话占用锁（应答探测）</a> · "
                               "<a href=\"%5hold-silent\">模拟其他会话占用锁（不应答）</a> · "
                               "<a href=\"%5bump\">模拟云端升版</a></td></tr>")
                    .arg(row.id)
                    .arg(name)
                    .arg(row.version)
                    .arg(holder ? holder->toHtmlEscaped() : QStringLiteral("（空闲）"))
                    .arg(base);
    }
    return QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>题谱控制台（开发版）</title>"
                          "<h2>题谱控制台（开发版）</h2><table border=1 cellpadding=6>"
                          "<tr><th>id</th><th>名称</th><th>版本</th><th>编辑锁</th><th>操作</th></tr>%1</table>"
                          "<p><a href=\"/dev/library/new-draft\">在其他设备上新建草稿</a></p>"
                          "<p><a href=\"/dev/guides/reset\">重置首次引导</a> · "
                          "<a href=\"/dev/guides/fail-next\">下一次引导查询失败</a></p>"
                          "<p><a href=\"/dev/spectra/reset\">重置数据</a></p>")
        .arg(rows)
        .toUtf8();
}

// The action routes answer with this page under their own address, so reloading it repeats the
// action: after "bump" the version rises once more.
Response page(testing_support::SpectrumModel& model) {
    return Response::raw(controlPage(model), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void seedSpectra(testing_support::SpectrumModel& model, testing_support::TestServer& server, bool reset) {
    // Relies on the server's url ending in a slash. The path must match the image routes
    // registered below, since the seeded spectra are built with this address.
    const QString mediaBase = server.url().toString() + QStringLiteral("api/media/");
    // Comes before the check for an empty store, so that a reset store is filled again at once.
    if (reset) model.store().clear();
    if (model.store().isEmpty()) seed(model, mediaBase);
    // The image names come from the same builder, so they are the same on every start.
    const auto physics = testing_support::buildPhysicsSpectrum(
        {.spectrumId = kPhysicsSpectrum, .editSpectrumId = kPhysicsSpectrum + 4000,
         .ownerId = protocol::Uuid::parse(QString::fromLatin1(kAuthorAuthUserId)), .mediaBaseUrl = mediaBase});
    // The position of a name picks its drawing. The PNG is made here, once per start, and each
    // request gets the finished bytes. This runs for a kept store too, as routes do not outlast
    // the process.
    for (std::size_t i = 0; i < physics.mediaNames.size(); ++i)
        server.on(QStringLiteral("api/media/") + physics.mediaNames[i], QString(),
                  Response::raw(mediaPng(static_cast<int>(i)), 200, QByteArrayLiteral("image/png")));

    server.on(QStringLiteral("dev/spectra"), QString(), [&model](const testing_support::RecordedRequest&) { return page(model); });
    // mediaBase is captured by value because it is a local that is gone when a request arrives;
    // the model belongs to the caller and is captured by reference.
    server.on(QStringLiteral("dev/spectra/reset"), QString(), [&model, mediaBase](const testing_support::RecordedRequest&) {
        model.store().clear();
        seed(model, mediaBase);
        std::printf("spectra reset to the seed\n");
        std::fflush(stdout);
        return page(model);
    });
    // Routes are made for the spectra held at this moment. A reset brings the four seeded ids
    // back, so their routes go on matching.
    for (const auto& row : model.store().headers()) {
        // Copied out of the row, which is gone once the loop moves on, so that each handler keeps
        // its own id.
        const auto id = row.id;
        const QString base = QStringLiteral("dev/spectra/%1/").arg(id);
        // The flag says whether the pretended holder answers a probe: true here, false for
        // "hold-silent", as the link texts put it.
        server.on(base + QStringLiteral("hold-ack"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.holdLockElsewhere(id, true);
            return page(model);
        });
        server.on(base + QStringLiteral("hold-silent"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.holdLockElsewhere(id, false);
            return page(model);
        });
        server.on(base + QStringLiteral("bump"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.bumpCloudVersion(id);
            return page(model);
        });
    }

    std::printf("seeded authors: 13800000000 (balance 500), 13800000005 (balance 0, monthly free use spent)\n");
    // Read from the store, so kept data is listed as it now stands. An owner other than the first
    // author is printed as 13800000005, which holds as long as there are two owners. The casts are
    // needed because std::int64_t is not long long on every platform, and %lld expects exactly
    // that.
    for (const auto& row : model.store().headers())
        std::printf("  spectrum %lld \"%s\" v%lld, %lld nodes, owner %s: scripts/run --open /mindmap/%lld\n",
                    static_cast<long long>(row.id), qUtf8Printable(row.name), static_cast<long long>(row.version),
                    static_cast<long long>(row.nodeCount),
                    row.owner == QString::fromLatin1(kAuthorAuthUserId) ? "13800000000" : "13800000005",
                    static_cast<long long>(row.id));
    std::printf("  product %lld (errata: /errata/%lld): scripts/run --open /errata/%lld\n",
                static_cast<long long>(kProductId), static_cast<long long>(kProductId),
                static_cast<long long>(kProductId));
    std::printf("  product %lld of 13800000005, not learnt by 13800000001: found and requested on /search\n",
                static_cast<long long>(kSecondAuthorProductId));
    std::printf("spectrum control page: %sdev/spectra\n", qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
}

/*
 * Gives two development readers something to study and puts a small HTML console over their
 * learning state. Seeding builds the spectra, adds a served lecture clip to one of them if it can
 * be encoded, registers the accesses with the learning model, then registers a route per access
 * and action. The handlers share that one model: an action changes it, then answers with the whole
 * page drawn again from it. The server must already be listening, because its address is written
 * into the spectra, and the accesses must exist before the action routes are made from them.
 */
#include "learning_seed.h"

#include "protocol/models/learning.h"
#include "protocol/uuid.h"
#include "protocol/wire_enum.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/learning_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "help_video_clip.h"
#include "spectrum_seed.h"

#include "content/format/stored_json.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"

#include <cstdio>

namespace {

using protocol::models::DegradeLevel;
using testing_support::Response;

constexpr std::int64_t kPhysicsAccess = 8101;
constexpr std::int64_t kLargeAccess = 8102;
// The reader with a single access, whose home shows the one-card layout.
constexpr std::int64_t kSingleAccess = 8103;
// Must equal the auth user ids of the accounts seeded in main.cpp (13800000001 here, 13800000006
// below), or the accesses belong to nobody who can sign in.
constexpr char kReaderAuthUserId[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3302";
constexpr char kSingleReaderAuthUserId[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3307";

// Both the page's links and the routes are made from this list, so a level added here gets both;
// its order is the order on the page.
constexpr DegradeLevel kLevels[] = {DegradeLevel::normal,     DegradeLevel::priceUp, DegradeLevel::limited,
                                    DegradeLevel::depthLimit, DegradeLevel::locked,  DegradeLevel::banned};

QString levelName(DegradeLevel level) { return protocol::enumName(level); }

// The first section's lecture ends with a clip this server makes and
// serves, so that a reader meets a video in the walk.
protocol::models::Ptr<protocol::models::Spectrum> withLectureVideo(protocol::models::Ptr<protocol::models::Spectrum> spectrum,
                                                                   const QString& address) {
    using platform::json::Json;
    std::vector<protocol::models::Ptr<protocol::models::ServerNode>> nodes;
    bool added = false;
    for (auto node : spectrum->nodes()) {
        if (!added && node->kind() == protocol::models::ServerNodeKind::section) {
            // A missing or undecodable intro becomes an empty list, so the section still gets the
            // video.
            auto ops = content::format::tryDecodeStoredJson(node->introBody().value_or(QString()))
                           .value_or(Json::array());
            // The body may be a bare list of operations or an object holding one under "ops";
            // either way the bare list is what gets written back.
            if (ops.is_object() && ops.contains("ops")) ops = ops["ops"];
            if (!ops.is_array()) ops = Json::array();
            ops.push_back(Json{{"insert", "讲解视频：\n"}});
            ops.push_back(Json{{"insert", Json{{"video", address.toStdString()}}}});
            ops.push_back(Json{{"insert", "\n"}});
            // The loop holds its own copy of the pointer, so pointing it at the changed node
            // leaves the source spectrum's list alone.
            node = node->copyWith({.introBody = content::format::encodeJsonText(ops)});
            added = true;
        }
        nodes.push_back(std::move(node));
    }
    return spectrum->copyWith({.nodes = std::move(nodes)});
}

Response page(testing_support::LearningModel& model) {
    QString rows;
    for (const auto id : model.accessIds()) {
        // The leading slash keeps the links valid from the action addresses too, since those
        // answer with this same page.
        const QString base = QStringLiteral("/dev/learning/%1/").arg(id);
        QString levels;
        for (const auto level : kLevels) {
            const QString name = levelName(level);
            levels += level == model.degradeLevelOf(id)
                          ? QStringLiteral("<b>%1</b> ").arg(name)
                          : QStringLiteral("<a href=\"%1level-%2\">%2</a> ").arg(base, name);
        }
        // The last arg call fills %4 and %5 in one pass, and %5 stands in all four links. For
        // access 8101 the first becomes /dev/learning/8101/credits.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>"
                               "<a href=\"%5credits\">学习信用 +20</a> · <a href=\"%5due\">全部复习到期</a> · "
                               "<a href=\"%5clear\">清空学习进度</a> · "
                               "<a href=\"%5challenged\">挑战全部完成</a></td></tr>")
                    .arg(id)
                    .arg(model.spectrumNameOf(id).toHtmlEscaped())
                    .arg(model.creditsOf(id))
                    .arg(levels, base);
    }
    return Response::raw(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>学习控制台（开发版）</title>"
                                        "<h2>学习控制台（开发版）：读者 13800000001 与 13800000006</h2><table border=1 cellpadding=6>"
                                        "<tr><th>access</th><th>题谱</th><th>学习信用</th><th>降级等级</th><th>操作</th></tr>"
                                        "%1</table><p><a href=\"/dev/spectra\">题谱控制台</a></p>")
                             .arg(rows)
                             .toUtf8(),
                         200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void seedLearning(testing_support::LearningModel& model, testing_support::TestServer& server) {
    const QString mediaBase = server.url().toString() + QStringLiteral("api/media/");
    const auto physics = testing_support::buildPhysicsSpectrum(
        {.spectrumId = 1001, .editSpectrumId = 5001,
         .ownerId = protocol::Uuid::parse(QString::fromLatin1(kAuthorAuthUserId)), .mediaBaseUrl = mediaBase});
    const QString reader = QString::fromLatin1(kReaderAuthUserId);
    auto readable = physics.editSpectrum->spectrum();
    const QByteArray clip = makeHelpVideoClip(QColor(0x22, 0x8B, 0xE6), QColor(0xF0, 0x8C, 0x00));
    // Without a clip there is neither a route nor a video in the text, so the lecture never points
    // at an address that answers nothing.
    if (!clip.isEmpty()) {
        const QString path = QStringLiteral("dev-media/learning/lecture.mp4");
        server.on(path, QString(), Response::raw(clip, 200, QByteArrayLiteral("video/mp4")));
        readable = withLectureVideo(readable, server.url().toString() + path);
    }
    // Both physics accesses share one spectrum object, clip included; their progress is addressed
    // by access id.
    model.addAccess(kPhysicsAccess, reader, readable);
    model.addAccess(kLargeAccess, reader, testing_support::buildEditSpectrum()->spectrum());
    model.addAccess(kSingleAccess, QString::fromLatin1(kSingleReaderAuthUserId), readable);

    // The handlers keep a reference to the model, so it must outlive the serving of requests; the
    // loop's id and level are captured by value.
    server.on(QStringLiteral("dev/learning"), QString(), [&model](const testing_support::RecordedRequest&) { return page(model); });
    for (const auto id : model.accessIds()) {
        // Same path as the page's links but without the leading slash, as routes are registered
        // here; change the two together.
        const QString base = QStringLiteral("dev/learning/%1/").arg(id);
        for (const auto level : kLevels)
            server.on(base + QStringLiteral("level-") + levelName(level), QString(),
                      [&model, id, level](const testing_support::RecordedRequest&) {
                          model.setDegradeLevel(id, level);
                          return page(model);
                      });
        server.on(base + QStringLiteral("credits"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            // A plain link triggers this, so reloading the answer adds another 20: two loads give
            // 40.
            model.addCredits(id, 20);
            return page(model);
        });
        server.on(base + QStringLiteral("due"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.makeAllReviewsDue(id);
            return page(model);
        });
        server.on(base + QStringLiteral("clear"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.clearProgress(id);
            return page(model);
        });
        server.on(base + QStringLiteral("challenged"), QString(), [&model, id](const testing_support::RecordedRequest&) {
            model.completeChallenge(id);
            return page(model);
        });
    }
    // The casts match %lld on platforms where std::int64_t is long rather than long long.
    std::printf("seeded reader 13800000001 (读者小周): access %lld \"%s\", access %lld \"%s\" (learning route /learning/<access>)\n",
                static_cast<long long>(kPhysicsAccess), qUtf8Printable(model.spectrumNameOf(kPhysicsAccess)),
                static_cast<long long>(kLargeAccess), qUtf8Printable(model.spectrumNameOf(kLargeAccess)));
    std::printf("seeded reader 13800000006 (读者小吴): access %lld \"%s\" (the single-card home)\n",
                static_cast<long long>(kSingleAccess), qUtf8Printable(model.spectrumNameOf(kSingleAccess)));
    std::printf("learning control page: %sdev/learning\n", qUtf8Printable(server.url().toString()));
    // Output to a pipe or file is buffered, so the flush makes these lines show up while the
    // server keeps running.
    std::fflush(stdout);
}

#include "library_seed.h"

#include "platform/json/json.h"
#include "spectrum_seed.h"
#include "support/records/demo_spectrum_builder.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/object_store_model.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cstdio>
#include <optional>

namespace {

using platform::json::Json;
using testing_support::Response;

struct LibraryDraft {
    std::int64_t id;
    const char* name;
    const char* description;
    std::int64_t displayOrder;
    int nodes;
    const char* cover;  // the object key; null: no cover
    const char* fixtureKey = nullptr;
};

// Display orders with gaps; 1001 and 1002 keep theirs. A spectrum in edit
// always has one (the record requires it), so "absent" shows only where the
// index may leave it out: 1006 carries 0, which the library reads the same.
constexpr LibraryDraft kDrafts[] = {
    {1004, "初中数学·一次函数与线性关系", "从图像、表格和解析式三个角度理解一次函数。", 3, 32, "cover-1004.png",
     "linear-relation-demo"},
    {1005, "高中化学·氧化还原反应", "电子转移、配平方法与典型题。", 5, 48, "cover-1005.png"},
    {1006, "初中物理·浮力与压强", "阿基米德原理与压强计算。", 0, 24, "cover-1006.png"},
    {1007, "高中生物·遗传规律", "分离定律、自由组合定律与概率计算。", 9, 64, nullptr},
    {1008, "高中数学·数列求和", "错位相减、裂项相消与分组求和。", 12, 80, "cover-1008-missing.png"},
    {1009, "初中英语·时态专题", "一般现在时到现在完成时的辨析。", 20, 20, "cover-1009.png"},
    {1010, "高中地理·大气环流", "三圈环流与气压带风带。", 21, 40, "cover-1010.png"},
};
// The one draft whose cover key points at no object, so the card shows its error icon.
constexpr std::int64_t kMissingCover = 1008;

Json deltaText(const char* text) {
    return Json::array({Json{{"insert", std::string(text) + "\n"}}});
}

// A 16:9 picture of gradients and shapes, different for every spectrum.
QByteArray drawCover(std::int64_t spectrumId) {
    const int hue = int((spectrumId * 67) % 360);
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 960, 540);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 180, 150));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv((hue + i * 25) % 360, 90, 255, 90));
        const qreal size = 80 + ((spectrumId + i * 37) % 5) * 40;
        painter.drawEllipse(QPointF(120 + i * 150, 140 + ((spectrumId * (i + 3)) % 4) * 80), size, size);
    }
    QPainterPath hills;
    hills.moveTo(0, 540);
    hills.cubicTo(240, 360, 520, 520, 960, 380);
    hills.lineTo(960, 540);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 80, 90, 200));
    painter.drawPath(hills);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json draftDoc(const LibraryDraft& draft, const QString& owner) {
    // The seeded demo draft holds its fixture's standard tree, which a restore gives back.
    const auto standard = draft.fixtureKey ? testing_support::buildDemoSpectrum(QString::fromLatin1(draft.fixtureKey), draft.id,
                                                                               draft.id + 4000, protocol::Uuid::parse(owner))
                                           : std::nullopt;
    Json doc = (standard ? *standard
                         : testing_support::buildEditSpectrum({.nodes = draft.nodes, .seed = std::uint32_t(20260600 + draft.id)}))
                   ->toJson();
    doc["id"] = draft.id + 4000;
    doc["spectrumId"] = draft.id;
    doc["ownerId"] = owner.toStdString();
    doc["displayOrder"] = draft.displayOrder;
    if (draft.fixtureKey) doc["demoSeedFixtureKey"] = draft.fixtureKey;
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = draft.id;
    spectrum["spectrumName"] = draft.name;
    spectrum["description"] = platform::json::encode(deltaText(draft.description));
    spectrum["themeImage"] = draft.cover ? Json(draft.cover) : Json();
    if (spectrum["spectrumVersion"].is_null()) spectrum["spectrumVersion"] = 1;
    return doc;
}

// Every cover key of the store's spectra gets its picture, except the one
// meant to be missing. The keys are read inside SQLite: decoding every
// stored document (the largest are tens of megabytes) made each start slow.
void drawCovers(testing_support::SpectrumModel& model, testing_support::ObjectStoreModel& store) {
    QSet<QString> owners;
    for (const auto& header : model.store().headers()) owners.insert(header.owner);
    for (const QString& owner : owners) {
        for (const auto& fields : model.store().indexFields(owner)) {
            const std::int64_t id = fields.header.id;
            const QString key = fields.themeImage.value_or(QString()).trimmed();
            if (key.isEmpty() || id == kMissingCover) continue;
            // An uploaded cover is the author's own picture, kept by the store.
            if (testing_support::SpectrumCoverCalls::isUploadAddressOf(id, owner, key)) continue;
            store.put(testing_support::SpectrumCoverCalls::coverPath(id, owner, key), {drawCover(id), "image/png"});
        }
    }
}

// A draft made on another device: the next reorder of the open library names
// one draft too few and meets the conflict.
Response addDraftElsewhere(testing_support::SpectrumModel& model, testing_support::ObjectStoreModel& store) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    std::int64_t id = 2001;
    while (model.store().spectrum(id)) ++id;
    const LibraryDraft draft{id, "在其他设备上新建的草稿", "这份草稿是在另一台设备上新建的。", 30, 20, "cover-elsewhere.png"};
    Json doc = draftDoc(draft, author);
    doc["spectrum"]["spectrumName"] = QStringLiteral("其他设备的草稿 %1").arg(id).toStdString();
    model.addSpectrum(author, doc);
    drawCovers(model, store);
    std::printf("library: draft %lld added as if from another device\n", static_cast<long long>(id));
    std::fflush(stdout);
    return Response::raw(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><p>已新建草稿 %1。"
                                        "<a href=\"/dev/spectra\">返回题谱控制台</a></p>")
                             .arg(id)
                             .toUtf8(),
                         200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void seedLibrary(testing_support::SpectrumModel& model, testing_support::ObjectStoreModel& store,
                 testing_support::TestServer& server) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    // Seeded once into the data folder; what the author changes stays.
    if (!model.store().spectrum(kDrafts[0].id)) {
        for (const auto& draft : kDrafts) model.addSpectrum(author, draftDoc(draft, author));
        // The editing session's two drafts get covers as well.
        model.store().transaction([&] {
            for (const std::int64_t id : {std::int64_t(1001), std::int64_t(1002)}) {
                auto row = model.store().spectrum(id);
                if (!row || !testing_support::SpectrumCoverCalls::coverKeyOf(row->doc).isEmpty()) continue;
                row->doc["spectrum"]["themeImage"] = QStringLiteral("cover-%1.png").arg(id).toStdString();
                model.store().putSpectrum(*row);
            }
        });
    }
    drawCovers(model, store);
    server.on(QStringLiteral("dev/library/new-draft"), QString(), [&model, &store](const testing_support::RecordedRequest&) {
        return addDraftElsewhere(model, store);
    });
    std::printf("object store: %s (covers of the author's drafts)\n", qUtf8Printable(store.url().toString()));
    std::printf("library: 9 drafts for 13800000000; \"在其他设备上新建草稿\": %sdev/library/new-draft\n",
                qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
}

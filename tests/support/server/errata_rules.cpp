/*
 * Judges whether an errata may keep its cover, and copies the errata's title, description and
 * cover into the mother draft. The two functions share no state, and both read the cover as
 * trimmed text through textOr().
 */
#include "support/server/errata_rules.h"

#include "support/server/object_store_model.h"
#include "support/server/spectrum_cover_calls.h"

namespace testing_support {

using platform::json::Json;

namespace {

// A missing key, a null and a non-string value all read as the empty string.
QString textOr(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace

std::optional<QString> errataCoverRefusal(const Json& published, const Json& edited, std::int64_t spectrumId,
                                          const QString& owner, const ObjectStoreModel* store) {
    const QString cover = textOr(edited, "themeImage").trimmed();
    if (cover.isEmpty() || cover == textOr(published, "themeImage").trimmed()) return std::nullopt;
    if (!SpectrumCoverCalls::isUploadAddressOf(spectrumId, owner, cover))
        return QStringLiteral("封面地址无效，请重新上传封面");
    // Without a store, whether the picture exists goes unchecked.
    if (store && !store->contains(SpectrumCoverCalls::coverPathOf(spectrumId, owner, cover)))
        return QStringLiteral("封面尚未上传完成，请重新上传封面");
    return std::nullopt;
}

void applyErrataMetadataToMother(Json& motherDoc, const Json& edited) {
    auto& spectrum = motherDoc["spectrum"];
    if (!spectrum.is_object()) return;
    spectrum["spectrumName"] = edited.value("spectrumName", Json(""));
    spectrum["description"] = edited.value("description", Json(""));
    const QString cover = textOr(edited, "themeImage").trimmed();
    // A removed cover is stored as null, not as an empty string.
    spectrum["themeImage"] = cover.isEmpty() ? Json() : Json(cover.toStdString());
}

}  // namespace testing_support

/*
 * Asks fontconfig for the best match to a family name and gives its file and face index only if
 * one of the match's own family names equals the name asked.
 */
#include "platform/math/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform::math {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A face may list several family names, such as localised ones, so the loop walks the indices
// until fontconfig reports no more.
bool hasFamily(FcPattern* match, const QByteArray& wanted) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (QByteArray(reinterpret_cast<const char*>(family)).compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

std::optional<FontFile> findFontFile(const QString& family) {
    if (!FcInit()) return std::nullopt;
    const auto wanted = family.toUtf8();
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.constData()));
    // FcFontMatch expects both substitutions to have run. They may add other families to the
    // pattern, hence the later comparison with `wanted`.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch || !hasFamily(match.get(), wanted)) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return FontFile{QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
}

}  // namespace platform::math

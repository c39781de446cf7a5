// libFuzzer target of the configuration merge: outside bytes as the body of
// the server's configuration copy (the first byte picks its content type),
// decoded, merged over the bundled file and read as the run's AppConfig.
// Invariants: no crash; every bundled key survives the merge; every key of
// the copy but a refused apiUrl takes the copy's value; the read either
// gives a configuration or throws the program's failure.
#include "fuzz/quiet_fuzzing.h"

#include "app/config/app_config.h"
#include "app/config/config_loading.h"
#include "platform/core/failure.h"
#include "platform/json/json_text.h"

#include <QString>

#include <cstdint>

namespace {

platform::json::Json local;

const char* const kContentTypes[] = {"application/json", "application/json; charset=utf-8", "text/plain; charset=iso-8859-1",
                                     "text/plain; charset=us-ascii", ""};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    app::config::setAssetRootForTesting(QStringLiteral(LORVAN_FUZZ_ASSETS));
    local = app::config::loadBundledConfigMap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QString type = QString::fromLatin1(kContentTypes[data[0] % std::size(kContentTypes)]);
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    platform::json::Json copy;
    try {
        copy = platform::json::parse(app::config::decodeConfigBody(body, type).toUtf8());
    } catch (const platform::Failure&) {
        return 0;
    }
    if (!copy.is_object()) return 0;
    const platform::json::Json merged = app::config::mergeConfigMaps(local, copy);
    fuzzing::check(merged.is_object(), "the merge is an object");
    for (const auto& [key, value] : local.items()) fuzzing::check(merged.contains(key), "every bundled key survives");
    for (const auto& [key, value] : copy.items()) {
        const platform::json::Json kept = merged.contains(key) ? merged.at(key) : platform::json::Json();
        if (key == "apiUrl") {
            fuzzing::check(kept == value || kept == local.value(key, platform::json::Json()),
                           "apiUrl is the copy's or the bundled one");
            continue;
        }
        fuzzing::check(kept == value, "the copy's value wins");
    }
    try {
        const auto config = app::config::AppConfig::fromMap(merged);
        (void)config.agreementVersionOrDefault();
    } catch (const platform::Failure&) {
    }
    return 0;
}

#include "protocol/log_form.h"

#include "protocol/protocol.h"

#include <mutex>
#include <unordered_map>

namespace protocol {

namespace {

using platform::json::Json;

struct SecretTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<std::string>> keysByClass;
};

SecretTable& table() {
    static SecretTable instance;
    return instance;
}

// Iterative, so that a log line of a deeply nested value cannot exhaust the
// stack.
void maskInPlace(Json& root, const std::unordered_map<std::string, std::vector<std::string>>& secrets) {
    std::vector<Json*> pending{&root};
    while (!pending.empty()) {
        Json* value = pending.back();
        pending.pop_back();
        if (value->is_object()) {
            const auto name = value->find("__className__");
            if (name != value->end() && name->is_string()) {
                const auto found = secrets.find(name->get_ref<const std::string&>());
                if (found != secrets.end()) {
                    for (const std::string& key : found->second) {
                        const auto field = value->find(key);
                        if (field != value->end() && !field->is_null()) *field = "***";
                    }
                }
            }
        }
        if (value->is_structured())
            for (Json& child : *value) pending.push_back(&child);
    }
}

}  // namespace

void registerSecretFields(std::string_view wireClassName, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    SecretTable& secrets = table();
    const std::lock_guard lock(secrets.mutex);
    secrets.keysByClass[std::string(wireClassName)] = keys;
}

Json maskSecrets(const Json& json) {
    // The module protocols register their records' secrets when they are
    // created; a record logged before any decode must be masked all the same.
    (void)Protocol::modules();
    Json copy = json;
    SecretTable& secrets = table();
    const std::lock_guard lock(secrets.mutex);
    if (!secrets.keysByClass.empty()) maskInPlace(copy, secrets.keysByClass);
    return copy;
}

}  // namespace protocol

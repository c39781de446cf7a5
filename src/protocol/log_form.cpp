/*
 * Keeps one table for the whole process, keyed by wire class name, of the fields to hide, and
 * applies it to a copy of a JSON value. Registering and masking take the same mutex, so they may
 * run on different threads. A listed key is masked only in an object that itself carries that
 * class name, but the walk goes on into nested values either way.
 */
#include "protocol/log_form.h"

#include "protocol/protocol.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace protocol {

namespace {

using platform::json::Json;

struct MaskedKeys {
    std::vector<std::string> secret;
    std::vector<std::string> lengthOnly;
};

using MaskedByClass = std::unordered_map<std::string, MaskedKeys>;

struct SecretTable {
    std::mutex mutex;
    MaskedByClass keysByClass;
};

SecretTable& table() {
    static SecretTable instance;
    return instance;
}

// Counts code points, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
// so the two bytes C3 A9 count as one character.
Json lengthNote(const Json& text) {
    const std::string& bytes = text.get_ref<const std::string&>();
    std::size_t characters = 0;
    for (const char byte : bytes)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    return "(" + std::to_string(characters) + " characters)";
}

// Iterative, so that a log line of a deeply nested value cannot exhaust the
// stack.
void maskInPlace(Json& root, const MaskedByClass& secrets) {
    std::vector<Json*> pending{&root};
    while (!pending.empty()) {
        Json* value = pending.back();
        pending.pop_back();
        if (value->is_object()) {
            const auto name = value->find("__className__");
            if (name != value->end() && name->is_string()) {
                const auto found = secrets.find(name->get_ref<const std::string&>());
                if (found != secrets.end()) {
                    // Fields are masked before the children are queued, so a secret that was an
                    // object or array is already a string and its contents are not walked. Queuing
                    // first would leave pointers into values that the assignment destroys.
                    for (const std::string& key : found->second.secret) {
                        const auto field = value->find(key);
                        if (field != value->end() && !field->is_null()) *field = "***";
                    }
                    for (const std::string& key : found->second.lengthOnly) {
                        const auto field = value->find(key);
                        if (field != value->end() && field->is_string()) *field = lengthNote(*field);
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
    // Replaces the secret list this class had and leaves its length-only list as it is.
    secrets.keysByClass[std::string(wireClassName)].secret = keys;
}

void registerLengthOnlyFields(std::string_view wireClassName, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    SecretTable& secrets = table();
    const std::lock_guard lock(secrets.mutex);
    secrets.keysByClass[std::string(wireClassName)].lengthOnly = keys;
}

Json maskSecrets(const Json& json) {
    // The module protocols register their records' secrets when they are
    // created; a record logged before any decode must be masked all the same.
    (void)Protocol::modules();
    Json copy = json;
    // Locked only after Protocol::modules() has returned: registering takes this same mutex, which
    // is not recursive.
    SecretTable& secrets = table();
    const std::lock_guard lock(secrets.mutex);
    if (!secrets.keysByClass.empty()) maskInPlace(copy, secrets.keysByClass);
    return copy;
}

}  // namespace protocol

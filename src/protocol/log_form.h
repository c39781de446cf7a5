#pragma once

#include "platform/json/json.h"

#include <string>
#include <string_view>
#include <vector>

// Which fields of which records are secrets, so that every log line of a
// record, and of anything nested in it, prints "***" in their place; and
// which hold bulk text (a whole document, a file in Base64), which a log
// line shows as its length only: "(10485760 characters)".
// Registration fills this table (ClassRegistry does it for each record it
// is given); the log form of ProtocolModel reads it.
namespace protocol {

// `wireClassName` is the full "__className__" text, module prefix included.
void registerSecretFields(std::string_view wireClassName, const std::vector<std::string>& keys);
void registerLengthOnlyFields(std::string_view wireClassName, const std::vector<std::string>& keys);

// A copy of `json` in which every object whose "__className__" names a class
// with secret fields has those fields replaced by "***", and its length-only
// texts by their length in characters.
[[nodiscard]] platform::json::Json maskSecrets(const platform::json::Json& json);

}  // namespace protocol

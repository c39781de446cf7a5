#pragma once

#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "protocol/type_descriptor.h"

#include <exception>
#include <unordered_map>

namespace protocol::detail {

// The state of one typed decode on this thread, from the outermost
// deserialize call to its end.
//
// Depth: each JSON array or object that typed decoding enters counts one
// level (the same value handed on by the class-name step counts once), and
// more than platform::json::kMaxDepth levels fail with DepthLimitError, so a
// hostile value built in memory cannot exhaust the stack.
//
// Format failures: the class-name step swallows a format error and decodes
// the same object again as the expected type. Without a memory of what has
// already failed, a reply whose nested objects each name another known class
// would be decoded twice per level, 2^depth times in all; a subtree that
// failed with a format error for a type therefore fails again at once.
// Subtrees are known by address, which is why typed decoding is always given
// references into the JSON being decoded (as RecordReader does), never
// temporaries made on the way.
class DecodeScope {
    friend class ClassNameStep;

public:
    using Json = platform::json::Json;

    DecodeScope(const Json& data, TypeDescriptor type);
    ~DecodeScope();
    DecodeScope(const DecodeScope&) = delete;
    DecodeScope& operator=(const DecodeScope&) = delete;

    // Rethrows the format error this subtree gave for this type before.
    void rethrowKnownFailure() const;
    void rememberFailure(std::exception_ptr error) const;

private:
    struct Key {
        const Json* data;
        TypeDescriptor type;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<const void*>{}(key.data) * 31 + key.type.hash();
        }
    };
    struct Session {
        int calls = 0;
        int depth = 0;
        const Json* container = nullptr;
        const Json* named = nullptr;
        std::unordered_map<Key, std::exception_ptr, KeyHash> formatFailures;
    };
    static Session& session();

    Key key_;
    int savedDepth_;
    const Json* savedContainer_;
};

// Marks the object whose class-name step is under way. When the name leads
// back to typed decoding of that same object (a base kind's name such as
// {"__className__":"String"}, or a module's own types), its class name has
// already been placed and is not read again: without this mark such an
// object would send the class-name step round without end.
class ClassNameStep {
public:
    using Json = platform::json::Json;

    explicit ClassNameStep(const Json& data);
    ~ClassNameStep();
    ClassNameStep(const ClassNameStep&) = delete;
    ClassNameStep& operator=(const ClassNameStep&) = delete;

    // Whether `data` is the object whose class-name step is under way.
    [[nodiscard]] static bool isUnderWay(const Json& data);

private:
    const Json* saved_;
};

}  // namespace protocol::detail

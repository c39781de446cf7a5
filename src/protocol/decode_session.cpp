/*
 * Tracks nested decode calls in per-thread state: the depth, the container being read, the
 * class-name step under way and remembered failures. Scopes and steps put back what they found, so
 * they must end in reverse order.
 */
#include "protocol/decode_session.h"

namespace protocol::detail {

DecodeScope::Session& DecodeScope::session() {
    thread_local Session current;
    return current;
}

DecodeScope::DecodeScope(const Json& data, TypeDescriptor type) : key_{&data, type} {
    Session& s = session();
    savedDepth_ = s.depth;
    savedContainer_ = s.container;
    // A further scope on the same container, say for another expected type, adds no depth.
    if (data.is_structured() && &data != s.container) {
        // The throw precedes every change to the session, because the destructor of a half-built
        // scope never runs.
        if (s.depth >= platform::json::kMaxDepth) throw platform::DepthLimitError(platform::json::kMaxDepth);
        ++s.depth;
        s.container = &data;
    }
    ++s.calls;
}

DecodeScope::~DecodeScope() {
    Session& s = session();
    s.depth = savedDepth_;
    s.container = savedContainer_;
    // Failures are keyed by node address, which a later document may reuse, so the outermost scope
    // drops them.
    if (--s.calls == 0) s.formatFailures.clear();
}

void DecodeScope::rethrowKnownFailure() const {
    const Session& s = session();
    if (s.formatFailures.empty()) return;
    const auto found = s.formatFailures.find(key_);
    if (found != s.formatFailures.end()) std::rethrow_exception(found->second);
}

void DecodeScope::rememberFailure(std::exception_ptr error) const {
    // Only a class-name step decodes anything twice, so only failures under
    // one are worth remembering.
    Session& s = session();
    if (s.named) s.formatFailures.insert_or_assign(key_, std::move(error));
}

ClassNameStep::ClassNameStep(const Json& data) : saved_(DecodeScope::session().named) {
    DecodeScope::session().named = &data;
}

ClassNameStep::~ClassNameStep() { DecodeScope::session().named = saved_; }

bool ClassNameStep::isUnderWay(const Json& data) { return DecodeScope::session().named == &data; }

}  // namespace protocol::detail

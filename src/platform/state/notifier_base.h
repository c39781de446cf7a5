#pragma once

#include "platform/core/failure.h"
#include "platform/state/element.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"

#include <memory>
#include <optional>
#include <utility>

namespace platform::state::detail {

struct NotifierAccess;

// What every notifier has: the ref of the build that created it, and its
// family key. A provider creates a new notifier each time it builds; the old
// one stays usable as an object, but its writes are dropped.
class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    virtual ~NotifierBase() = default;
    NotifierBase(const NotifierBase&) = delete;
    NotifierBase& operator=(const NotifierBase&) = delete;

    // False once the provider rebuilt or disposed its state: an operation
    // that waited should check it before going on.
    [[nodiscard]] bool isMounted() const { return ref_ && ref_->isMounted(); }

protected:
    NotifierBase() = default;

    [[nodiscard]] const Ref& ref() const {
        if (!ref_) throw StateError(QStringLiteral("A notifier has a ref only once its provider builds it."));
        return *ref_;
    }

    // Keeps the notifier alive through the waits of one of its coroutines.
    // Take it before the first co_await:
    //     auto self = selfGuard();
    //     auto items = co_await client->fetch();
    //     if (!isMounted()) co_return;
    [[nodiscard]] std::shared_ptr<NotifierBase> selfGuard() { return shared_from_this(); }

    // The key of a family member's notifier.
    template <class K>
    [[nodiscard]] const K& familyKey() const {
        if (!arg_) throw StateError(QStringLiteral("%1 is not a family member.").arg(ref().providerName()));
        return static_cast<const Arg<K>&>(*arg_).key;
    }

    // The element while this notifier is its current one.
    [[nodiscard]] ElementBase* mountedElement() const { return isMounted() ? &ref_->element("reach") : nullptr; }

private:
    friend struct NotifierAccess;

    std::optional<Ref> ref_;
    std::shared_ptr<const ArgBase> arg_;
};

struct NotifierAccess {
    static void attach(NotifierBase& notifier, const Ref& ref, std::shared_ptr<const ArgBase> arg) {
        notifier.ref_.emplace(ref);
        notifier.arg_ = std::move(arg);
    }
    // Gives a notifier the provider lets go of its last state, so that an
    // operation still running on it reads what it saw.
    template <class N, class V>
    static void retire(N& notifier, const V* last) {
        if (last) notifier.retired_.emplace(*last);
    }
    template <class N>
    static const auto& retired(const N& notifier) {
        return notifier.retired_;
    }
};

}  // namespace platform::state::detail

#pragma once

#include "platform/state/key_hash.h"
#include "platform/state/key_text.h"
#include "platform/state/provider_options.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace platform::state::detail {

// The declared, process-wide part of a provider or family: its name and
// options. Every copy of a provider's handle shares it, and its address is
// the provider's identity.
struct ProviderCore {
    ProviderCore(QString name, ProviderOptions options) : name(std::move(name)), options(options) {}
    virtual ~ProviderCore() = default;
    ProviderCore(const ProviderCore&) = delete;
    ProviderCore& operator=(const ProviderCore&) = delete;

    QString name;
    ProviderOptions options;
};

// A family member's key, type-erased. Keys are compared only with keys of
// the same family, which all have the same type.
class ArgBase {
public:
    virtual ~ArgBase() = default;
    [[nodiscard]] virtual bool equals(const ArgBase& other) const = 0;
    [[nodiscard]] virtual std::size_t hash() const = 0;
    // The member's text form without the family's name: "(42)".
    [[nodiscard]] virtual QString memberSuffix() const = 0;
};

template <class K>
class Arg final : public ArgBase {
public:
    explicit Arg(K key) : key(std::move(key)) {}

    [[nodiscard]] bool equals(const ArgBase& other) const override {
        return key == static_cast<const Arg&>(other).key;
    }
    [[nodiscard]] std::size_t hash() const override { return KeyHash<K>{}(key); }
    [[nodiscard]] QString memberSuffix() const override {
        if constexpr (kKeyTextIsParenthesised<K>)
            return keyText(key);
        else
            return QLatin1Char('(') + keyText(key) + QLatin1Char(')');
    }

    K key;
};

// Which provider: a plain provider, or one member of a family.
struct ProviderId {
    ProviderId() = default;
    ProviderId(std::shared_ptr<const ProviderCore> core, std::shared_ptr<const ArgBase> arg)
        : core(std::move(core)), arg(std::move(arg)) {
        const auto origin = std::hash<const void*>{}(this->core.get());
        hash = this->arg ? combineHash(origin, this->arg->hash()) : origin;
    }

    [[nodiscard]] QString toString() const { return arg ? core->name + arg->memberSuffix() : core->name; }

    friend bool operator==(const ProviderId& a, const ProviderId& b) {
        if (a.core != b.core) return false;
        if (a.arg == b.arg) return true;
        return a.arg && b.arg && a.arg->equals(*b.arg);
    }

    std::shared_ptr<const ProviderCore> core;
    std::shared_ptr<const ArgBase> arg;
    std::size_t hash = 0;
};

struct ProviderIdHash {
    std::size_t operator()(const ProviderId& id) const { return id.hash; }
};

}  // namespace platform::state::detail

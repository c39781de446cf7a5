#pragma once

#include "platform/core/failure.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_of.h"
#include "platform/state/override.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"
#include "platform/state/selection.h"
#include "platform/state/value_element.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::state {

// A class that holds one provider's state: build() gives the first state,
// its operations replace it with setState.
//
//     class Counter : public Notifier<int> {
//     public:
//         int build() override { return 0; }
//         void increment() { setState(state() + 1); }
//     };
//     inline const NotifierProvider<Counter> counterProvider{"counterProvider"};
//
//     container.read(counterProvider.notifier())->increment();
//
// Each build of the provider creates a new notifier (with the provider's
// create callback); writes of a notifier the provider let go of are dropped.
template <class State>
class Notifier : public detail::NotifierBase {
public:
    using StateType = State;

    virtual State build() = 0;

protected:
    // The current state (inside build(), the one of the build before, if
    // any). A notifier the provider let go of reads its last state.
    [[nodiscard]] State state() const {
        if (auto* element = mountedElement()) return static_cast<detail::ValueElement<State>&>(*element).get();
        if (retired_) return *retired_;
        throw StateError(QStringLiteral("This notifier has no state: its provider never built it."));
    }

    // Replaces the state; watchers are rebuilt and listeners told when it is
    // unequal to the one before. A StateError inside a build.
    void setState(State next) {
        if (auto* element = mountedElement()) static_cast<detail::ValueElement<State>&>(*element).set(std::move(next));
    }

private:
    friend struct detail::NotifierAccess;
    std::optional<State> retired_;
};

// The notifier of a family member; familyKey() (also inside build()) is the
// member's key.
template <class State, class K>
class FamilyNotifier : public Notifier<State> {
public:
    using KeyType = K;

protected:
    [[nodiscard]] const K& key() const { return this->template familyKey<K>(); }
};

template <class N>
class NotifierProvider {
public:
    using StateType = typename N::StateType;
    using Value = StateType;
    using Create = std::function<std::shared_ptr<N>()>;
    static constexpr bool kSelective = false;

    explicit NotifierProvider(QString name, ProviderOptions options = {})
        : NotifierProvider(std::move(name), defaultCreate(), options) {}
    NotifierProvider(QString name, Create create, ProviderOptions options = {})
        : id_(std::make_shared<const Core>(std::move(name), options, std::move(create)), nullptr) {}

    [[nodiscard]] const QString& name() const { return id_.core->name; }
    [[nodiscard]] QString toString() const { return id_.toString(); }
    [[nodiscard]] const detail::ProviderId& id() const { return id_; }

    template <class F>
    [[nodiscard]] Selection<NotifierProvider, F> select(F selector) const {
        return Selection<NotifierProvider, F>(*this, std::move(selector));
    }
    [[nodiscard]] detail::NotifierOf<NotifierProvider, N> notifier() const {
        return detail::NotifierOf<NotifierProvider, N>(*this);
    }

    // Creates another notifier (a test double deriving from N) in one container.
    [[nodiscard]] Override overrideWith(Create create) const { return Override(id_, false, factoryOf(std::move(create))); }

    detail::ElementBase& obtain(detail::ContainerCore& core) const { return core.obtain(id_, &createElement); }
    std::shared_ptr<detail::Tracker> makeTracker(detail::ElementBase&) const { return nullptr; }
    Value extract(detail::ElementBase& element, detail::Tracker*) const {
        return static_cast<detail::ValueElement<Value>&>(element).get();
    }
    static std::shared_ptr<N> notifierOf(detail::ElementBase& element) {
        return static_cast<Element&>(element).notifier();
    }

    // Used by Family: the notifier reads its key with familyKey().
    template <class K>
    static std::shared_ptr<const detail::ProviderCore> familyCore(QString name, ProviderOptions options = {}) {
        return std::make_shared<const Core>(std::move(name), options, defaultCreate());
    }
    template <class K>
    static std::shared_ptr<const detail::ProviderCore> familyCore(QString name, Create create,
                                                                  ProviderOptions options = {}) {
        return std::make_shared<const Core>(std::move(name), options, std::move(create));
    }
    template <class K>
    static detail::OverrideFactory familyOverride(Create create) {
        return factoryOf(std::move(create));
    }
    static NotifierProvider member(std::shared_ptr<const detail::ProviderCore> core,
                                   std::shared_ptr<const detail::ArgBase> arg) {
        return NotifierProvider(detail::ProviderId(std::move(core), std::move(arg)));
    }

private:
    using SharedCreate = std::shared_ptr<const Create>;

    struct Core final : detail::ProviderCore {
        Core(QString name, ProviderOptions options, Create create)
            : ProviderCore(std::move(name), options), create(std::make_shared<const Create>(std::move(create))) {}
        SharedCreate create;
    };

    class Element final : public detail::ValueElement<StateType> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, SharedCreate create)
            : detail::ValueElement<StateType>(container, std::move(id)), create_(std::move(create)) {}

        std::shared_ptr<N> notifier() const {
            if (!notifier_) (void)this->get();  // rethrows the failure that left no notifier
            if (!notifier_) throw StateError(QStringLiteral("%1 has no notifier.").arg(this->displayName()));
            return notifier_;
        }

    protected:
        bool performBuild(Ref& ref) override {
            try {
                notifier_ = (*create_)();
                if (!notifier_)
                    throw StateError(QStringLiteral("The create callback of %1 gave no notifier.").arg(this->displayName()));
                detail::NotifierAccess::attach(*notifier_, ref, this->id().arg);
                return this->store(notifier_->build());
            } catch (...) {
                return this->storeError(std::current_exception());
            }
        }

        void releaseState() override {
            if (!notifier_) return;
            detail::NotifierAccess::retire(*notifier_, this->valueOrNull());
            notifier_.reset();
        }

    private:
        SharedCreate create_;
        std::shared_ptr<N> notifier_;
    };

    explicit NotifierProvider(detail::ProviderId id) : id_(std::move(id)) {}

    static Create defaultCreate() {
        return [] { return std::make_shared<N>(); };
    }
    static detail::OverrideFactory factoryOf(Create create) {
        return [create = std::make_shared<const Create>(std::move(create))](detail::ContainerCore& core,
                                                                              const detail::ProviderId& id) {
            return std::make_shared<Element>(core, id, create);
        };
    }
    static std::shared_ptr<detail::ElementBase> createElement(detail::ContainerCore& core, const detail::ProviderId& id) {
        return std::make_shared<Element>(core, id, static_cast<const Core&>(*id.core).create);
    }

    detail::ProviderId id_;
};

}  // namespace platform::state

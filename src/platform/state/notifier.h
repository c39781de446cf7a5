#pragma once

#include "platform/core/failure.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_kind.h"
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
class NotifierProvider : public detail::NotifierKind<NotifierProvider<N>, N, typename N::StateType> {
    using Base = detail::NotifierKind<NotifierProvider<N>, N, typename N::StateType>;

public:
    using typename Base::Create;
    using typename Base::StateType;

    explicit NotifierProvider(QString name, ProviderOptions options = {}) : Base(std::move(name), nullptr, options) {}
    NotifierProvider(QString name, Create create, ProviderOptions options = {})
        : Base(std::move(name), std::move(create), options) {}

private:
    friend Base;
    friend typename Base::KindBase;

    class Element final : public detail::ValueElement<StateType> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, std::shared_ptr<const Create> create)
            : detail::ValueElement<StateType>(container, std::move(id)), create_(std::move(create)) {}

        std::shared_ptr<N> notifier() const {
            if (!notifier_) (void)this->get();  // rethrows the failure that left no notifier
            if (!notifier_) throw StateError(QStringLiteral("%1 has no notifier.").arg(this->displayName()));
            return notifier_;
        }

    protected:
        bool performBuild(Ref& ref) override {
            try {
                notifier_ = detail::createNotifier(*create_, ref, *this);
                return this->store(notifier_->build());
            } catch (...) {
                return this->storeError(std::current_exception());
            }
        }

        void releaseState() override { detail::retireNotifier(notifier_, this->valueOrNull()); }

    private:
        std::shared_ptr<const Create> create_;
        std::shared_ptr<N> notifier_;
    };

    explicit NotifierProvider(detail::ProviderId id) : Base(std::move(id)) {}
};

}  // namespace platform::state

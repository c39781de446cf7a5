#pragma once

#include "platform/state/abandonable_await.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_kind.h"
#include "platform/state/stream_element.h"

#include <QString>

#include <qcoro/qcoroasyncgenerator.h>

#include <memory>
#include <optional>
#include <utility>

namespace platform::state {

// A notifier whose build is a stream of values: the state is loading until
// the first value, then the last value yielded (or the stream's failure).
// Listeners hear every value, also one equal to the one before.
//
//     class Events : public StreamNotifier<Event> {
//     public:
//         QCoro::AsyncGenerator<Event> build() override {
//             auto stream = client().methodStream<Event>("chat", "subscribe");
//             while (auto event = co_await abandonable(stream.next())) co_yield std::move(*event);
//         }
//     };
//     inline const StreamNotifierProvider<Events> eventsProvider{"eventsProvider"};
//
// A rebuild or disposal destroys the generator wherever it waits, so every
// wait inside build() goes through abandonable(); the frame's locals go with
// it (a method stream held there closes).
template <class T>
class StreamNotifier : public detail::NotifierBase {
public:
    using StateType = T;

    virtual QCoro::AsyncGenerator<T> build() = 0;

protected:
    // The current state: the last value, loading before the first one.
    [[nodiscard]] AsyncValue<T> state() const {
        if (auto* element = mountedElement()) {
            const auto* value = static_cast<detail::StreamElement<T>&>(*element).valueOrNull();
            return value ? *value : AsyncValue<T>::loading();
        }
        if (retired_) return *retired_;
        return AsyncValue<T>::loading();
    }

private:
    friend struct detail::NotifierAccess;
    std::optional<AsyncValue<T>> retired_;
};

template <class N>
class StreamNotifierProvider
    : public detail::NotifierKind<StreamNotifierProvider<N>, N, AsyncValue<typename N::StateType>> {
    using Base = detail::NotifierKind<StreamNotifierProvider<N>, N, AsyncValue<typename N::StateType>>;

public:
    using typename Base::Create;
    using typename Base::StateType;

    explicit StreamNotifierProvider(QString name, ProviderOptions options = {})
        : Base(std::move(name), nullptr, options) {}
    StreamNotifierProvider(QString name, Create create, ProviderOptions options = {})
        : Base(std::move(name), std::move(create), options) {}

private:
    friend Base;
    friend typename Base::KindBase;

    class Element final : public detail::StreamElement<StateType> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, std::shared_ptr<const Create> create)
            : detail::StreamElement<StateType>(container, std::move(id)), create_(std::move(create)) {}

        std::shared_ptr<N> notifier() const {
            if (!notifier_) throw StateError(QStringLiteral("%1 has no notifier.").arg(this->displayName()));
            return notifier_;
        }

    protected:
        QCoro::AsyncGenerator<StateType> startStream(Ref& ref, std::shared_ptr<const void>& keep) override {
            notifier_ = detail::createNotifier(*create_, ref, *this);
            // build() is a member coroutine: the notifier must outlive it.
            keep = notifier_;
            return notifier_->build();
        }

        void releaseState() override {
            detail::StreamElement<StateType>::releaseState();
            detail::retireNotifier(notifier_, this->valueOrNull());
        }

    private:
        std::shared_ptr<const Create> create_;
        std::shared_ptr<N> notifier_;
    };

    explicit StreamNotifierProvider(detail::ProviderId id) : Base(std::move(id)) {}
};

}  // namespace platform::state

/*
 * Routes a method call to the handler registered under the channel's name, and turns an unknown
 * channel into a MissingPluginException.
 */
#include "platform/native/method_channels.h"

namespace platform::native {

// The text names the method first, so the arguments are passed in the opposite order to the
// parameters.
MissingPluginException::MissingPluginException(const QString& channel, const QString& method)
    : Failure(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel)) {}

QString MissingPluginException::toString() const { return QStringLiteral("MissingPluginException(%1)").arg(message()); }

// A second handler for the same channel replaces the first.
void MethodChannels::setHandler(const QString& channel, Handler handler) {
    handlers_.insert_or_assign(channel, std::move(handler));
}

void MethodChannels::removeHandler(const QString& channel) { handlers_.erase(channel); }

bool MethodChannels::hasHandler(const QString& channel) const { return handlers_.contains(channel); }

QCoro::Task<Json> MethodChannels::invoke(QString channel, QString method, Json arguments) const {
    const auto found = handlers_.find(channel);
    // Thrown inside the coroutine, so the caller meets it when awaiting the task.
    if (found == handlers_.end()) throw MissingPluginException(channel, method);
    // A copy, so that a handler replaced or removed while its call runs
    // finishes with the function it started with.
    const Handler handler = found->second;
    co_return co_await handler(std::move(method), std::move(arguments));
}

MethodChannels& methodChannels() {
    static MethodChannels channels;
    return channels;
}

}  // namespace platform::native

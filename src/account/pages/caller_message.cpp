/*
 * Gets a message for the user out of a stored exception, trying a server refusal first and the RPC
 * client's own error second.
 */
#include "account/pages/caller_message.h"

#include "platform/rpc/rpc_exception.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

namespace account::pages {

std::optional<QString> serverExceptionMessage(const std::exception_ptr& error) {
    if (const auto server = protocol::errorRecordOf<protocol::models::ServerException>(error)) return server->message();
    return std::nullopt;
}

std::optional<QString> serverOrClientMessage(const std::exception_ptr& error) {
    if (auto message = serverExceptionMessage(error)) return message;
    // std::rethrow_exception() must not be given a null pointer.
    if (!error) return std::nullopt;
    try {
        // Rethrowing is how the type behind an exception_ptr can be examined; the catch-all keeps
        // other errors from leaving this function.
        std::rethrow_exception(error);
    } catch (const platform::rpc::RpcException& client) {
        return client.message();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace account::pages

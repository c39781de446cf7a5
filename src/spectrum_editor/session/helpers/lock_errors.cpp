/*
 * Sorts a caught exception into a lock error kind, first by its type and then by its text.
 * Handlers that reach no verdict leave their text behind for the shared search after the try
 * block.
 */
#include "spectrum_editor/session/helpers/lock_errors.h"

#include "platform/core/failure.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

namespace editor {

LockErrorKind classifyLockError(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so this test must come first.
    if (!error) return LockErrorKind::unknown;
    QString text;
    try {
        // Rethrowing is how the type behind the pointer is found. Handlers are tried in order, so
        // a server error record gets its typed test before the general ones.
        std::rethrow_exception(error);
    } catch (const protocol::ErrorRecordFailure& failure) {
        if (const auto server = failure.recordAs<protocol::models::ServerException>();
            server && server->errorType() == protocol::models::ErrorType::InvalidOperationError)
            return LockErrorKind::conflict;
        text = failure.toString();
    } catch (const platform::Failure& failure) {
        text = failure.toString();
        // The server client's text form: "RpcException(<status>): <message>".
        if (failure.kind() == QStringLiteral("RpcException") && text.startsWith(QStringLiteral("RpcException(-1)")))
            return LockErrorKind::network;
    } catch (const std::exception& other) {
        text = QString::fromUtf8(other.what());
    } catch (...) {
        return LockErrorKind::unknown;
    }
    if (text.contains(QStringLiteral("另一个编辑会话")) || text.contains(QStringLiteral("锁不匹配")))
        return LockErrorKind::conflict;
    return LockErrorKind::unknown;
}

// 17 characters stay whole; 18 become 16 plus three dots, 19 in all.
QString shortenForLog(const QString& text) {
    if (text.size() < 18) return text;
    return text.left(16) + QStringLiteral("...");
}

}  // namespace editor

/*
 * Turns a caught exception into text by throwing it again and matching from the most specific type
 * to the catch-all.
 */
#include "account/sign_in/error_record.h"

namespace account::sign_in {

QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        return failure.toString();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace account::sign_in

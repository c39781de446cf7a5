#pragma once

#include "platform/core/failure.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace platform::native {

// What a native service raises when it cannot do what was asked: a method
// channel's error answer, a keyring that does not answer. `code` is the
// service's own machine-readable name for the failure; the message and the
// details are optional and never carry secrets.
class PlatformException : public platform::Failure {
public:
    explicit PlatformException(QString code, std::optional<QString> message = std::nullopt,
                               std::optional<platform::json::Json> details = std::nullopt);

    [[nodiscard]] const QString& code() const { return code_; }
    // Whether a message was given; message() is empty when none was.
    [[nodiscard]] bool hasMessage() const { return hasMessage_; }
    [[nodiscard]] const std::optional<platform::json::Json>& details() const { return details_; }

    [[nodiscard]] QString kind() const override { return QStringLiteral("PlatformException"); }
    // "PlatformException(code, message, details)", "null" for what is absent.
    [[nodiscard]] QString toString() const override;

private:
    QString code_;
    bool hasMessage_;
    std::optional<platform::json::Json> details_;
};

}  // namespace platform::native

#pragma once

#include <QString>

#include <functional>

namespace account::sign_in {

// A text field as a controller reaches it: read and replace its text. The
// screens hand their fields over so; tests hand plain strings.
struct EditableText {
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
};

}  // namespace account::sign_in

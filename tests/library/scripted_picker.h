#pragma once

#include "node_editor/actions/media_picker.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace library_testing {

// Answers the image picker with the path a test sets (a file of its folder),
// or as cancelled while none is set.
class ScriptedPicker final : public node_editor::actions::MediaPicker {
public:
    std::optional<QString> path;
    QCoro::Task<std::optional<QString>> choose(node_editor::actions::MediaPickKind, QWidget*) override {
        const auto chosen = path;
        co_return chosen;
    }
};

}  // namespace library_testing

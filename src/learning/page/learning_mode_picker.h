#pragma once

#include <QString>

#include <optional>

#include "learning/page/learning_page_state.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace learning::page {

// The page that asks how to learn, while nothing is in front of the reader:
// "复习模式" (recommended, always), "普通学习" and "挑战模式". It shows no busy
// state: the notifier's mode-start guard drops a second tap while a start
// runs, and a failed start's message is the problem view's to show. Its
// header ends in the report menu for the spectrum being learned, named by
// `spectrumName` (none while the reader's accesses load).
class LearningModePicker : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    LearningModePicker(const LearningPageState& state, const std::optional<QString>& spectrumName,
                       QWidget* parent = nullptr);
};

}  // namespace learning::page

#pragma once

#include "platform/ui/label.h"

namespace account::pages {

// A heading of the account pages' sections: the title style in weight 600.
class SectionTitle : public platform::ui::Label {
    Q_OBJECT

public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr)
        : Label(text, platform::ui::TextRole::titleMedium, platform::ui::ColorRole::foreground, parent) {
        setWeight(600);
    }
};

}  // namespace account::pages

#pragma once

#include "protocol/models/admin_demo_credit.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace platform::ui {
class Label;
class Select;
}  // namespace platform::ui
namespace community::feedback {
class BusyButton;
}

namespace admin {

class MonoTextPanel;

// One of the review page's two overwrite sections: the draft one or the
// published one, by the deploy mode it belongs to. It shows only for a
// preview of its mode with existing matches, lets the operator pick the
// target among them, and forwards the press; the page runs the overwrite.
class ReviewDemoSeedOverwriteSection : public QWidget {
    Q_OBJECT

public:
    explicit ReviewDemoSeedOverwriteSection(protocol::models::DemoDeployMode mode, QWidget* parent = nullptr);

    struct State {
        const protocol::models::AdminReviewDemoSeedPreviewResult* preview = nullptr;
        std::optional<std::int64_t> target;
        bool overwriting = false;
        bool applying = false;
        bool previewing = false;
        // From a press until its dialog and call end.
        bool pending = false;
        std::optional<QString> error;
        // The section's result panel text; empty: no result.
        QString resultText;
    };
    void update(const State& state);

    [[nodiscard]] protocol::models::DemoDeployMode mode() const { return mode_; }

signals:
    void targetChosen(std::int64_t spectrumId);
    void overwritePressed();

private:
    protocol::models::DemoDeployMode mode_;
    platform::ui::Label* singleTarget_;
    QWidget* dropdownBox_;
    platform::ui::Select* targetSelect_;
    platform::ui::Label* chosenSummary_;
    community::feedback::BusyButton* button_;
    platform::ui::Label* error_;
    MonoTextPanel* result_;
    // The matches the dropdown was last filled from, to keep an open
    // popup's entries while nothing changed.
    std::vector<std::int64_t> shownIds_;
};

}  // namespace admin

#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/json/json.h"
#include "platform/state/state.h"
#include "platform/state/value_semantics.h"
#include "protocol/wire_enum.h"

#include <QString>

#include <optional>

// The formula dialog's state: its arguments, its mode, its font size, and
// the notifier family that holds them.
namespace content::formulas {

// A JSON value compared and hashed without regard to the order of object
// keys: two dialogs opened on one stored formula are one provider member.
struct EquivalentJson {
    platform::json::Json value;

    friend bool operator==(const EquivalentJson& a, const EquivalentJson& b);
    [[nodiscard]] QString toString() const;
};

// The three initial values of one dialog, and the key of its controller.
struct MathInputDialogArgs {
    std::optional<QString> latex;
    std::optional<double> fontSize;
    std::optional<EquivalentJson> visual;

    LORVAN_DATA_RECORD(MathInputDialogArgs, latex, fontSize, visual)
};

LORVAN_ENUM(MathInputMode, visual, custom)

struct MathInputDialogState {
    MathInputMode mode = MathInputMode::visual;
    double fontSize = 18;
    bool fontSizeChosen = false;  // the size is stored with the formula
    bool fontSliderOpen = false;

    LORVAN_DATA_RECORD(MathInputDialogState, mode, fontSize, fontSizeChosen, fontSliderOpen)
};

inline constexpr double kDefaultFormulaFontSize = 18;

// The state a dialog opens with: mode custom for LaTeX without a visual tree,
// else visual; a given size above 0 as chosen, else 18 not chosen.
[[nodiscard]] MathInputDialogState initialMathInputDialogState(const MathInputDialogArgs& args);

class MathInputDialogController
    : public platform::state::FamilyNotifier<MathInputDialogState, MathInputDialogArgs> {
public:
    MathInputDialogState build() override { return initialMathInputDialogState(key()); }

    void setMode(MathInputMode mode);
    void setFontSize(double size);
    void toggleFontSlider();
};

// One member per dialog's arguments; it goes when the dialog stops watching.
inline const auto mathInputDialogControllerProvider =
    platform::state::notifierFamily<MathInputDialogController>(
        "mathInputDialogControllerProvider", app::state::catalogueOptions("mathInputDialogControllerProvider"));

}  // namespace content::formulas

template <>
struct std::hash<content::formulas::EquivalentJson> {
    std::size_t operator()(const content::formulas::EquivalentJson& json) const noexcept;
};

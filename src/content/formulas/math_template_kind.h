#pragma once

#include "protocol/wire_enum.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The formula editor's templates: 25 kinds, their display names, slot labels
// and the six groups of the template library.
namespace content::formulas {

LORVAN_ENUM(MathTemplateKind, fraction, superscript, subscript, superAndSub, sqrt, nthRoot, sum, product, integral,
            limit, vector, absolute, parentheses, logarithm, naturalLog, trigonometry, derivative, partialDerivative,
            binomial, norm, floor, ceil, matrix, cases, align)

// Every kind, in declaration order.
[[nodiscard]] const std::vector<MathTemplateKind>& allMathTemplateKinds();

// matrix, cases and align: laid out as a grid of cells instead of slots.
[[nodiscard]] bool isGridKind(MathTemplateKind kind);

// The name on the library's buttons and in the path ("分式").
[[nodiscard]] QString templateDisplayNameOf(MathTemplateKind kind);
// The slot labels in slot order; empty for the grid kinds.
[[nodiscard]] const QStringList& slotLabelsOf(MathTemplateKind kind);
[[nodiscard]] int slotCountOf(MathTemplateKind kind);

// The kind whose member name equals the trimmed name, ignoring letter case.
[[nodiscard]] std::optional<MathTemplateKind> mathTemplateKindByName(const QString& name);

struct MathTemplateGroup {
    QString title;
    std::vector<MathTemplateKind> kinds;
};
// The template library, in the order the dialog shows it.
[[nodiscard]] const std::vector<MathTemplateGroup>& mathTemplateGroups();

}  // namespace content::formulas

#pragma once

#include "platform/math/math_ast.h"

#include <QStringView>

#include <optional>

namespace platform::math {

struct SymbolInfo {
    char32_t code = 0;
    AtomType type = AtomType::ord;
    bool largeOperator = false;
    Limits limits = Limits::display;
};

// A symbol command by its name without the backslash ("alpha", "leq", "sum").
[[nodiscard]] std::optional<SymbolInfo> findSymbolCommand(QStringView name);

// How a character typed into math mode is set: "-" becomes the minus sign,
// "∑" a large operator, "±" a bin, "≤" and "⇒" rels, anything else an ord.
[[nodiscard]] SymbolInfo classifyCharacter(char32_t code);

// The character that \not turns `code` into, or 0 when there is none.
[[nodiscard]] char32_t negatedCharacter(char32_t code);

// Operator names: \sin, \lim ... (the text set upright, and whether limits
// go above and below in display style).
struct OperatorName {
    QStringView text;
    Limits limits = Limits::never;
};
[[nodiscard]] std::optional<OperatorName> findOperatorName(QStringView name);

// The delimiter a \left, \right, \middle or \big names: a command name
// ("langle", "{", "|") or a typed character. 0 is the null delimiter ".".
[[nodiscard]] std::optional<char32_t> delimiterCommand(QStringView name);
[[nodiscard]] std::optional<char32_t> delimiterCharacter(char32_t code);

}  // namespace platform::math

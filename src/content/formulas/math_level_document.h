#pragma once

#include "content/formulas/math_formula_element.h"
#include "platform/richtext/delta.h"

#include <QtGlobal>

// The level editor's document: one slot of the tree as rich text, in which
// text elements are text and structured elements are formula embeds.
namespace content::formulas {

// Text elements with text as text inserts; template and grid elements as
// formula embeds {"custom": {"math": ...}} whose data holds the element's
// LaTeX, its JSON as the visual tree {"elements": [element]} and its id as
// the templateId; a final "\n".
[[nodiscard]] platform::richtext::Delta slotToLevelDocument(const MathSlot& slot);

// The document without the "\n" that ends every document, which belongs to
// no element: reading it into a text element would add a line break to the
// slot on every trip between the tree and the level editor.
[[nodiscard]] platform::richtext::Delta levelDocumentContent(const platform::richtext::Delta& document);

// The elements a level document stands for, read from its content: each
// text insert other than "" and "\n" (line breaks inside kept), and each
// formula embed that gives an element (mathElementOfEmbedData); everything
// else dropped.
[[nodiscard]] std::vector<MathFormulaElement> levelDocumentToSlot(const platform::richtext::Delta& document);

// The formula embed of a structured element, as slotToLevelDocument writes it.
[[nodiscard]] platform::json::Json levelEmbedOfElement(const MathStructuredElement& element);

// A hash of the document's operations, each over its kind, content and
// attributes (objects without regard to key order), combined in order with
// Jenkins' one-at-a-time steps. Equal documents give equal fingerprints.
[[nodiscard]] quint32 levelDocumentFingerprint(const platform::richtext::Delta& document);

}  // namespace content::formulas

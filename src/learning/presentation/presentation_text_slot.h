#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace learning {

// The read-only rich text of the lecture and the problem card. The reader
// screens fill this with their presentation text (formulas, tables, media);
// until then the page shows the text's plain form.
using PresentationTextFactory = std::function<QWidget*(const QString& deltaJson, bool scrollable)>;
PresentationTextFactory& presentationTextFactory();

// The registered view, or the plain-text stand-in.
[[nodiscard]] QWidget* buildPresentationText(const QString& deltaJson, bool scrollable);

}  // namespace learning

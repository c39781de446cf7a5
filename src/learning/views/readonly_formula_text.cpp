/*
 * Shows a text with formulas by normalizing it to ops, making a controller from them and placing a
 * read-only document view in a column, with a formula builder as its sole embed builder and no tap
 * on formulas.
 */
#include "learning/views/readonly_formula_text.h"

#include "content/format/readonly_delta.h"
#include "content/formulas/math_embed_builder.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_rich_content.h"

#include <QVBoxLayout>

namespace learning::views {

ReadonlyFormulaText::ReadonlyFormulaText(const QString& text, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("readonly-formula-text"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto controller = readonlyControllerFromOps(content::format::normalizeReadonlyDeltaOps(text));
    // Without a controller the widget stays an empty column and shows no notice.
    if (!controller) return;
    document_ = new ReadonlyDocumentView(
        controller, {std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{})});
    column->addWidget(document_);
}

}  // namespace learning::views

#pragma once

// The formula dialog for every formula action: registered as the dialog
// layer's entry, shown through the application's dialog call over the
// nearest container.
namespace content::formulas {

void installFormulaDialog();

}  // namespace content::formulas

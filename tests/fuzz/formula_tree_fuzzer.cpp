// libFuzzer target of stored formula trees: outside JSON (the "visual" of a
// pasted or stored formula) is read as a tree, written back, turned into
// LaTeX and laid out. Invariants: no crash; writing what was read and
// reading it again gives the same JSON and the same LaTeX; the level
// editor's document of the root gives back its structured elements, in
// order and under their ids (its texts may merge); the LaTeX lays out or
// fails with an error inside it; the formula dialog opened on the tree and a
// stored LaTeX opens (an unreadable tree as an empty one, the LaTeX in the
// code field) and confirms one formula into the document, or, for a tree
// whose LaTeX is empty, refuses to confirm and leaves the document alone.
#include "fuzz/quiet_fuzzing.h"

#include "content/formulas/math_element_ids.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_input_dialog_model.h"
#include "content/formulas/math_level_document.h"
#include "platform/async/microtask.h"
#include "platform/json/json.h"
#include "platform/math/latex_math_renderer.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace content::formulas;

namespace {

platform::math::LatexMathRenderer* renderer = nullptr;

void check(bool condition) {
    if (!condition) std::abort();
}

QStringList structuredIds(const std::vector<MathFormulaElement>& elements) {
    QStringList ids;
    for (const auto& element : elements)
        if (const auto structured = structuredOf(element)) ids << structured->id;
    return ids;
}

// The dialog on a stored formula: what it shows and what it stores.
void checkDialog(const platform::json::Json& visual, bool treeReads) {
    platform::state::Container container;
    const auto document = platform::richtext::RichTextController::create();
    const QString stored = QStringLiteral("x^{2}");
    const auto dialog = MathInputDialogModel::open(container, document, {.latex = stored, .visual = visual});
    check(dialog->state().mode == MathInputMode::visual);
    check(dialog->code().text() == stored);
    if (!treeReads) check(dialog->latexToSubmit() == QStringLiteral("\\;"));
    if (!dialog->confirmEnabled()) {
        // A tree that reads but gives no LaTeX (a grid of no size, a
        // template without slots, an image) stores nothing: confirming is
        // refused and the document stays as it was.
        check(treeReads && dialog->latexToSubmit().isEmpty());
        check(!dialog->confirm().has_value());
        check(document->document().ops().size() == 1);
        dialog->close();
        return;
    }
    check(dialog->confirm().has_value());
    check(!dialog->isOpen());
    check(document->document().ops().size() == 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::silenceLog();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    renderer = new platform::math::LatexMathRenderer();
    // New ids for elements read without one must not differ between runs.
    setMathElementIdClock([] { return qint64(0); }, true);
    return 0;
}

namespace {

void checkInput(const std::uint8_t* data, std::size_t size) {
    platform::json::Json json;
    try {
        json = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::Failure&) {
        return;
    }
    const auto root = mathSlotFromJson(json);
    checkDialog(json, root != nullptr);
    if (!root) return;
    const auto written = mathSlotToJson(*root);
    const auto again = mathSlotFromJson(written);
    check(again != nullptr);
    check(mathSlotToJson(*again) == written);
    const QString latex = latexOfSlot(*root);
    check(latexOfSlot(*again) == latex);
    check(structuredIds(levelDocumentToSlot(slotToLevelDocument(*root))) == structuredIds(root->elements));
    const auto result = renderer->layoutUncached(latex, platform::math::MathStyle::text);
    if (!result.ok()) check(result.error().position >= 0 && result.error().position <= latex.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkInput(data, size);
    // What the event loop runs once the input's event is over: the dialog's
    // state container lets go of its providers in a microtask. Left queued,
    // each input kept its container alive, and libFuzzer, seeing more
    // allocations than frees, ran a leak check after almost every input.
    QCoreApplication::sendPostedEvents();
    platform::async::drainMicrotasks();
    return 0;
}

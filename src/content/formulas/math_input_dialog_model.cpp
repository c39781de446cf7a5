/*
 * Turns the state held in the container, the nested builder and the code field into the values a
 * formula dialog displays, and turns user actions into calls on those three. Changes to the
 * container state and to the builder's version both end in notifyChanged, and listeners then read
 * the getters again, as nothing displayed is cached here. An instance comes from open, which wires
 * up those two sources. It ends in close, reached by cancelling, confirming or destruction, and
 * the closed flag then turns later actions into no-ops.
 */
#include "content/formulas/math_input_dialog_model.h"

#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_embed_insertion.h"
#include "content/formulas/math_formula_latex.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_controller.h"

#include <algorithm>
#include <cmath>

namespace content::formulas {

namespace {

MathInputDialogArgs argsOf(const MathInputDialogRequest& request) {
    MathInputDialogArgs args;
    args.latex = request.latex;
    args.fontSize = request.fontSize;
    if (request.visual) args.visual = EquivalentJson{*request.visual};
    return args;
}

}  // namespace

MathInputDialogModel::MathInputDialogModel(platform::state::Container& container,
                                           std::shared_ptr<platform::richtext::RichTextController> controller,
                                           MathInputDialogRequest request)
    : container_(container),
      controller_(std::move(controller)),
      request_(std::move(request)),
      args_(argsOf(request_)),
      code_(std::make_shared<LatexCodeController>()) {}

std::shared_ptr<MathInputDialogModel> MathInputDialogModel::open(
    platform::state::Container& container, std::shared_ptr<platform::richtext::RichTextController> controller,
    MathInputDialogRequest request, std::shared_ptr<MathLevelFocus> focus) {
    // The constructor is private, so std::make_shared cannot reach it and plain new is used.
    std::shared_ptr<MathInputDialogModel> model(
        new MathInputDialogModel(container, std::move(controller), std::move(request)));
    // Both callbacks belong to subscriptions the model itself holds. Capturing a shared pointer
    // would make the model keep itself alive, so they lock a weak one.
    std::weak_ptr<MathInputDialogModel> weak = model;
    model->watch_.emplace(container.listen(mathInputDialogControllerProvider(model->args_),
                                           [weak](const MathInputDialogState&) {
                                               if (const auto self = weak.lock()) self->notifyChanged();
                                           }));
    model->visual_ = createMathVisualEditor(model->code_, model->request_.latex, model->request_.visual, std::move(focus));
    model->versionListener_ = model->visual_->addVersionListener([weak] {
        if (const auto self = weak.lock()) self->notifyChanged();
    });
    return model;
}

MathInputDialogModel::~MathInputDialogModel() {
    // Nobody is told: the listeners belong to a widget that is going too.
    listeners_.clear();
    close();
}

MathInputDialogState MathInputDialogModel::state() const {
    return container_.read(mathInputDialogControllerProvider(args_));
}

MathInputDialogController& MathInputDialogModel::notifier() const {
    return *container_.read(mathInputDialogControllerProvider(args_).notifier());
}

platform::state::Subscription MathInputDialogModel::addChangeListener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void MathInputDialogModel::notifyChanged() { listeners_.notify(); }

bool MathInputDialogModel::isEditForm() const {
    // An empty LaTeX string still counts as an insertion, while a visual tree counts as an edit
    // whatever it contains.
    return (request_.latex && !request_.latex->isEmpty()) || request_.visual.has_value();
}

QString MathInputDialogModel::title() const {
    return isEditForm() ? QStringLiteral("编辑数学公式") : QStringLiteral("插入数学公式");
}

QString MathInputDialogModel::confirmLabel() const {
    return isEditForm() ? QStringLiteral("更新") : QStringLiteral("插入");
}

QString MathInputDialogModel::latexToSubmit() const {
    // The qualified name is required: inside the class, the member of the same name hides the free
    // function.
    return content::formulas::latexToSubmit(state().mode, *visual_, *code_);
}

// The closed flag is tested first, so the disposed code controller is not consulted after closing.
bool MathInputDialogModel::confirmEnabled() const { return !closed_ && !latexToSubmit().isEmpty(); }

MathPreviewRequest MathInputDialogModel::preview() const { return {latexToSubmit(), state().fontSize}; }

bool MathInputDialogModel::showsCodeArea() const { return state().mode == MathInputMode::custom; }

bool MathInputDialogModel::showsVisualArea() const { return state().mode == MathInputMode::visual; }

bool MathInputDialogModel::showsBackButton() const { return visual_->path().size() > 1; }

bool MathInputDialogModel::showsClearButton() const { return visual_->currentSlot() != nullptr; }

bool MathInputDialogModel::clearEnabled() const {
    const auto slot = visual_->currentSlot();
    return slot && !slot->elements.empty();
}

QStringList MathInputDialogModel::pathLabels() const { return visual_->pathLabels(); }

bool MathInputDialogModel::showsPartChooser() const { return visual_->currentElement() != nullptr; }

bool MathInputDialogModel::showsGridButtons() const { return gridOf(visual_->currentElement()) != nullptr; }

std::vector<MathSlotChip> MathInputDialogModel::partChips() const {
    std::vector<MathSlotChip> chips;
    const auto element = visual_->currentElement();
    if (!element) return chips;
    for (std::size_t index = 0; index < element->slotList.size(); ++index) {
        const auto& slot = element->slotList[index];
        MathSlotChip chip;
        chip.index = int(index);
        chip.label = slotLabelOf(*element, int(index));
        // A null slot gets the same LaTeX as a default-constructed one, so the chip list keeps one
        // entry per slot and its indexes match slotList.
        chip.latex = slot ? latexOfSlot(*slot) : latexOfSlot(MathSlot{});
        chip.empty = !slot || slot->elements.empty();
        chips.push_back(std::move(chip));
    }
    return chips;
}

bool MathInputDialogModel::showsLevelEditor() const { return visual_->currentSlot() != nullptr; }

bool MathInputDialogModel::showsTemplateLibrary() const { return visual_->currentSlot() != nullptr; }

// Halves round away from zero, so 16.5 is shown as 17.
QString MathInputDialogModel::fontSizeLabel() const { return QString::number(std::llround(state().fontSize)); }

bool MathInputDialogModel::fontSliderOpen() const { return state().fontSliderOpen; }

double MathInputDialogModel::sliderValue() const {
    // Size 30 gives (30 - 12) / 36 = 0.5. A size outside the range, such as 60, puts the slider at
    // its end without changing the stored size.
    return (std::clamp(state().fontSize, kMinFontSize, kMaxFontSize) - kMinFontSize) / (kMaxFontSize - kMinFontSize);
}

void MathInputDialogModel::setMode(MathInputMode mode) {
    if (!closed_) notifier().setMode(mode);
}

void MathInputDialogModel::toggleFontSlider() {
    if (!closed_) notifier().toggleFontSlider();
}

void MathInputDialogModel::slideFontSize(double value) {
    // NaN would pass through std::clamp unchanged, so it is rejected here, as are infinities.
    if (closed_ || !std::isfinite(value)) return;
    const double size = kMinFontSize + (kMaxFontSize - kMinFontSize) * std::clamp(value, 0.0, 1.0);
    platform::async::addPostFrameCallback([weak = weak_from_this(), size] {
        const auto self = weak.lock();
        // The dialog may close or be destroyed between the slide and this callback, so both are
        // checked again.
        if (!self || self->closed_) return;
        const auto current = self->state();
        // The state is read when the callback runs, not when the slider moved. An equal size is
        // still sent if none was chosen, so that it is recorded as a choice.
        if (size != current.fontSize || !current.fontSizeChosen) self->notifier().setFontSize(size);
    });
}

void MathInputDialogModel::tapPathLabel(int index) {
    // With three entries in the path, index 2 is the current one and returns here, while index 1
    // goes up one level.
    if (closed_ || index + 1 >= int(visual_->path().size())) return;
    visual_->goToPathIndex(index);
}

void MathInputDialogModel::tapPartChip(int index) {
    if (!closed_) visual_->enterSlot(visual_->currentElement(), index);
}

void MathInputDialogModel::addGridRow() {
    if (!closed_) visual_->addGridRow(visual_->currentElement());
}

void MathInputDialogModel::removeGridRow() {
    if (!closed_) visual_->removeGridRow(visual_->currentElement());
}

void MathInputDialogModel::addGridColumn() {
    if (!closed_) visual_->addGridColumn(visual_->currentElement());
}

void MathInputDialogModel::removeGridColumn() {
    if (!closed_) visual_->removeGridColumn(visual_->currentElement());
}

void MathInputDialogModel::insertSymbol(const QString& text) {
    // The level controller is dereferenced below only once a current slot is known to exist.
    if (closed_ || text.isEmpty() || !visual_->currentSlot()) return;
    auto& level = *visual_->levelController();
    const auto range = insertionRangeOf(level);
    // With 2 to 5 selected and a six-unit text, three units are replaced and the caret lands at 8.
    // Positions count UTF-16 units, as QString::size does.
    level.replace(range.start, range.end - range.start, platform::richtext::Delta().insert(text),
                  platform::richtext::Selection::collapsed(range.start + text.size()));
}

std::optional<content::format::MathEmbedData> MathInputDialogModel::confirm() {
    if (!confirmEnabled()) return std::nullopt;
    // Submission reads the builder and the code field, so it must come before close disposes them.
    // An exception here skips close.
    auto data = submitMathInput(state(), *visual_, *code_, *controller_, request_.onSubmit);
    close();
    return data;
}

void MathInputDialogModel::close() {
    if (closed_) return;
    // Set before anything is torn down, so a nested call to close returns at once.
    closed_ = true;
    // The builder is still null if creating it threw inside open, and the destructor then runs
    // this with only the code controller in place.
    if (visual_) {
        // Unsubscribing first keeps the builder's own closing from triggering a change
        // notification.
        versionListener_.close();
        visual_->close();
    }
    code_->dispose();
    watch_.reset();
    // Listeners get this last call with closed_ already true, and are dropped only afterwards.
    notifyChanged();
    listeners_.clear();
}

}  // namespace content::formulas

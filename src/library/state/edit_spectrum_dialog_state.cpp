/*
 * Holds the state behind the basic-information dialog: one notifier builds the edited fields, the
 * other the header picture. Both are keyed by the spectrum's id, and the picture notifier watches
 * the dialog notifier of the same key, so a change of the spectrum list passes through the dialog
 * state to the picture. A picked cover is kept beside the state as pendingCover_ until it is
 * cleared, while the state holds what the header shows.
 */
#include "library/state/edit_spectrum_dialog_state.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/editor/app_quill_controller.h"
#include "content/format/delta_readers.h"
#include "learning/views/spectrum_cover_url.h"
#include "library/state/spectrum_list_state.h"
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/make_family.h"

namespace library::state {

namespace {

// The stored description as a document: a JSON list of insert ops (also in
// its {"ops"} form); any other text is kept as plain text, so that nothing
// the author wrote is lost to a field the dialog cannot read.
platform::richtext::Delta descriptionDocument(const QString& description) {
    // An empty op list still counts as a stored document; only text that yields no list at all
    // goes on to the plain-text path.
    if (auto ops = content::format::storedDeltaOpList(description)) return platform::richtext::Delta::fromJson(*ops);
    platform::richtext::Delta document;
    // An empty description adds no insert op, leaving an empty document.
    if (!description.isEmpty()) document.insert(description);
    return document;
}

EditSpectrumDialogState freshState(protocol::models::Ptr<protocol::models::Spectrum> spectrum) {
    EditSpectrumDialogState state;
    state.themeImage = spectrum ? spectrum->themeImage() : std::nullopt;
    state.titleController = std::make_shared<TextFieldController>(spectrum ? spectrum->spectrumName() : QString());
    state.descriptionController = content::editor::createAppQuillController(
        spectrum ? descriptionDocument(spectrum->description()) : platform::richtext::Delta(),
        platform::richtext::Selection::collapsed(0));
    // Moved last, because the lines above still read the spectrum.
    state.spectrum = std::move(spectrum);
    return state;
}

// The controllers go with this build: a rebuild or the disposal disposes
// them, and the next build makes new ones.
EditSpectrumDialogState ownedByThisBuild(const platform::state::Ref& ref, EditSpectrumDialogState state) {
    // The callback holds the controllers themselves, so they can be disposed even when no copy of
    // the state is left. Anyone who still holds one then sees it as disposed.
    ref.onDispose([title = state.titleController, description = state.descriptionController] {
        title->dispose();
        description->dispose();
    });
    return state;
}

}  // namespace

void TextFieldController::setText(QString text) {
    // Equal text does not notify. As text_ is set before the listeners run, a listener that writes
    // the same text back ends here and causes no loop.
    if (disposed_ || text == text_) return;
    text_ = std::move(text);
    listeners_.notify(text_);
}

platform::state::Subscription TextFieldController::addListener(std::function<void(const QString&)> listener) {
    return listeners_.add(std::move(listener));
}

void TextFieldController::dispose() {
    // The text stays readable after this; only changes and notifications end.
    disposed_ = true;
    listeners_.clear();
}

QCoro::Task<EditSpectrumDialogState> EditSpectrumDialogNotifier::build() {
    const auto id = key();
    auto ref = this->ref();
    // A new spectrum returns before the list is watched, so a change of the list does not rebuild
    // its dialog and drop what was typed.
    if (!id) co_return ownedByThisBuild(ref, freshState(nullptr));
    // The watch makes this build depend on the list; the future is awaited only when the list has
    // no value yet.
    const auto current = ref.watch(spectrumListProvider);
    const SpectrumListState list = current.hasValue() ? current.value() : co_await ref.read(spectrumListProvider.future());
    auto spectrum = findSpectrumInList(list.spectra, *id);
    // A missing id must not turn into an empty form, which would look like a new spectrum.
    if (!spectrum) {
        const QString text = QString::number(*id);
        throw platform::StateError(QStringLiteral("editSpectrumDialogProvider(") + text +
                                   QStringLiteral(") requested edit/copy mode but spectrum id ") + text +
                                   QStringLiteral(" is not in spectrumListProvider; ⊕ 新建分支必须显式传 null。"));
    }
    co_return ownedByThisBuild(ref, freshState(std::move(spectrum)));
}

SpectrumHeaderImageState SpectrumHeaderImageState::withImage(std::optional<SpectrumHeaderImage> next) const {
    auto copy = *this;
    copy.image = std::move(next);
    return copy;
}

SpectrumHeaderImageState SpectrumHeaderImageState::withUploading(bool uploading) const {
    auto copy = *this;
    copy.isUploading = uploading;
    return copy;
}

QCoro::Task<SpectrumHeaderImageState> SpectrumHeaderImageNotifier::build() {
    auto ref = this->ref();
    const auto id = key();
    (void)ref.watch(editSpectrumDialogProvider(id));
    // The watch above brings the rebuild; this read waits for the dialog state itself.
    const EditSpectrumDialogState dialog = co_await ref.read(editSpectrumDialogProvider(id).future());
    SpectrumHeaderImageState state;
    // At first this is the stored cover key, which serves as a marker: without one no address is
    // requested. For a spectrum with an id the loaded address then replaces it, and if none comes
    // back the header stays without a picture.
    state.url = dialog.themeImage;
    if (state.url && dialog.spectrum && dialog.spectrum->id())
        state.url = co_await learning::views::loadSpectrumCoverUrl(*ref.read(app::state::clientProvider),
                                                                   *dialog.spectrum->id());
    if (state.url) state.image = SpectrumHeaderImage{.url = state.url, .bytes = {}};
    co_return state;
}

void SpectrumHeaderImageNotifier::setPendingCover(PendingCover cover) {
    const auto current = state();
    // Until the first build has a value there is no state to change, so the pick is dropped.
    if (!current.hasValue()) return;
    // Copied before the cover is moved away on the next line.
    auto bytes = cover.bytes;
    pendingCover_ = std::move(cover);
    // Only the shown image changes. The state's own url stays, so that clearPendingCover() can go
    // back to it.
    setData(current.value().withImage(SpectrumHeaderImage{.url = std::nullopt, .bytes = std::move(bytes)}));
}

void SpectrumHeaderImageNotifier::clearPendingCover() {
    // Dropped even when the state has no value, so a later upload finds nothing to send.
    pendingCover_.reset();
    const auto current = state();
    if (!current.hasValue()) return;
    const auto& url = current.value().url;
    // Back to the stored cover if there is one, else to no picture.
    setData(current.value().withImage(url ? std::optional(SpectrumHeaderImage{.url = url, .bytes = {}}) : std::nullopt));
}

void SpectrumHeaderImageNotifier::setUploading(bool uploading) {
    const auto current = state();
    if (current.hasValue()) setData(current.value().withUploading(uploading));
}

void SpectrumHeaderImageNotifier::setUploaded(std::optional<QString> signedUrl) {
    const auto current = state();
    if (!current.hasValue()) return;
    // The flag and the address change in one update, so no listener sees one without the other.
    // The image is left alone, and the new url is shown once clearPendingCover() runs.
    auto next = current.value().withUploading(false);
    next.url = std::move(signedUrl);
    setData(std::move(next));
}

// The key is the spectrum's id; the empty key is the dialog of a new spectrum.
const platform::state::Family<std::optional<std::int64_t>,
                             platform::state::AsyncNotifierProvider<EditSpectrumDialogNotifier>>
    editSpectrumDialogProvider = platform::state::asyncNotifierFamily<EditSpectrumDialogNotifier>(
        QStringLiteral("editSpectrumDialogProvider"), app::state::catalogueOptions("editSpectrumDialogProvider"));
const platform::state::Family<std::optional<std::int64_t>,
                             platform::state::AsyncNotifierProvider<SpectrumHeaderImageNotifier>>
    spectrumHeaderImageProvider = platform::state::asyncNotifierFamily<SpectrumHeaderImageNotifier>(
        QStringLiteral("spectrumHeaderImageProvider"), app::state::catalogueOptions("spectrumHeaderImageProvider"));

}  // namespace library::state

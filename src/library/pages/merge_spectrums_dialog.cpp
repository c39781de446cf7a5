/*
 * Lets the author pick drafts and merges them on the server into a new spectrum. present() draws
 * the part below the form from the provider states and the members; toggling a source, choosing a
 * layout and failing all end in it. The selection may hold ids that the list has lost, so counting
 * and sending go through effectiveSelection(). merge() fixes its input before the first wait,
 * works under a loading dialog, then adds the result to the list and selects it.
 */
#include "library/pages/merge_spectrums_dialog.h"

#include "account/pages/caller_message.h"
#include "account/sign_in/error_record.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/shared_views/skeletons.h"
#include "app/state/client_provider.h"
#include "library/pages/draft_failures.h"
#include "library/pages/loading_dialog.h"
#include "library/pages/pending_cover_upload.h"
#include "library/pages/spectrum_info_form.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/views/library/list_state_views.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace library::pages {

namespace ui = platform::ui;
namespace models = protocol::models;

namespace {

// Keeps the list's order and leaves out entries without an id, so the result can be shorter than
// the list.
std::vector<std::int64_t> idsOf(const std::vector<state::SpectrumEntry>& list) {
    std::vector<std::int64_t> ids;
    for (const auto& entry : list)
        if (const auto id = state::entryIdOf(entry)) ids.push_back(*id);
    return ids;
}

// A list still loading or failed counts as empty. effectiveSelection() is then empty as well, and
// merge() stops at its check for two sources.
std::vector<state::SpectrumEntry> currentList(platform::state::Container& container) {
    const auto list = container.read(state::spectrumListProvider);
    return list.hasValue() ? list.value().spectra : std::vector<state::SpectrumEntry>{};
}

// The server's own words come first, then the hint about a changed list, then the general advice
// to retry. An empty message from the server is treated as no words at all.
QString mergeFailureMessage(const std::exception_ptr& error) {
    if (const auto message = account::pages::serverExceptionMessage(error))
        return message->isEmpty() ? QStringLiteral("请稍后重试") : *message;
    if (isStateError(error)) return QStringLiteral("列表已变化，请关闭对话框后重试");
    return QStringLiteral("请稍后重试");
}

}  // namespace

// Keeps the container by reference, so it must outlive the dialog. The initial id is taken over
// unchecked; prune() removes it once a loaded list turns out not to hold it.
MergeSpectrumsDialog::MergeSpectrumsDialog(platform::state::Container& container,
                                           std::optional<std::int64_t> initialSpectrumId, QWidget* page, QWidget* parent)
    : ui::Dialog(QStringLiteral("合并题谱"), {}, parent), container_(container), page_(page) {
    setObjectName(QStringLiteral("merge_spectrums_dialog"));
    setMaxWidth(620 + 48);
    if (initialSpectrumId) selected_.push_back(*initialSpectrumId);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(0);
    // The empty id is the same key under which present() and merge() read the edit state. The form
    // does not scroll by itself because the whole content sits in one scroll area.
    form_ = new SpectrumInfoForm(container, {.spectrumId = std::nullopt,
                                             .nameFieldKey = QStringLiteral("merge_spectrum_name_field"),
                                             .descriptionEditorKey = QStringLiteral("merge_spectrum_description_editor"),
                                             .scrollable = false});
    column->addWidget(form_);
    // Holds a single child that present() replaces. The form stays outside it, so a redraw does
    // not rebuild the fields the author is typing in.
    listArea_ = new QWidget;
    listArea_->setLayout(new QVBoxLayout);
    listArea_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(listArea_);
    column->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(520, 560);
    scroll->setMaximumSize(620, 760);
    setBody(scroll);
    auto* cancel = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    connect(cancel, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
    addAction(cancel);
    merge_ = new ui::Button(QStringLiteral("合并"), ui::ButtonVariant::primary);
    merge_->setObjectName(QStringLiteral("merge_spectrums_button"));
    connect(merge_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(merge(), QStringLiteral("MergeSpectrumsDialog.merge")); });
    addAction(merge_);
    // Comes last because its callback, present(), uses form_, listArea_ and merge_, which must
    // exist by then.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { present(); });
    watcher_->refresh();
}

MergeSpectrumsDialog::~MergeSpectrumsDialog() = default;

// The chosen ids that the current list still holds, in the order of choosing: with 7, 3, 9 chosen
// and 3, 7, 8 in the list the result is 7, 3.
std::vector<std::int64_t> MergeSpectrumsDialog::effectiveSelection() const {
    const auto ids = idsOf(currentList(container_));
    std::vector<std::int64_t> effective;
    for (const auto id : selected_)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) effective.push_back(id);
    return effective;
}

// Adding an id twice or removing an absent one leaves the selection as it is, so selected_ gains
// no duplicates here.
void MergeSpectrumsDialog::toggleMergeSource(std::int64_t spectrumId, bool selected) {
    const auto at = std::find(selected_.begin(), selected_.end(), spectrumId);
    if (selected && at == selected_.end()) selected_.push_back(spectrumId);
    if (!selected && at != selected_.end()) selected_.erase(at);
    present();
}

void MergeSpectrumsDialog::chooseLayout(models::SpectrumMergeLayout layout) {
    layout_ = layout;
    present();
}

// Removes chosen ids that a loaded list no longer holds and tells the author how many went.
void MergeSpectrumsDialog::prune() {
    if (selected_.empty()) return;
    const auto list = container_.read(state::spectrumListProvider);
    // Without a loaded list nothing can be called missing; going on would clear the selection
    // during every reload.
    if (!list.hasValue()) return;
    const auto ids = idsOf(list.value().spectra);
    std::vector<std::int64_t> gone;
    for (const auto id : selected_)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) gone.push_back(id);
    // Returns before the toast, so a redraw with nothing lost stays quiet.
    if (gone.empty()) return;
    std::erase_if(selected_, [&](std::int64_t id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
    publish::showPlainToast(this, QStringLiteral("已自动取消选择"),
                            QString::number(gone.size()) + QStringLiteral(" 个题谱已被删除或不可用，请重新确认选择再合并"));
}

// Rebuilds the list area from scratch and sets the merge button to match.
void MergeSpectrumsDialog::present() {
    // Both providers are watched before the early return below, so a run without a list still
    // watches the edit state.
    const auto list = watcher_->watch(state::spectrumListProvider);
    const auto dialog = watcher_->watch(state::editSpectrumDialogProvider(std::nullopt));
    // Runs before anything is drawn, so the tiles and the count no longer include ids that have
    // gone.
    prune();
    // takeAt() hands over the layout item, which does not own its widget, so each is deleted
    // separately. On the first run the layout is empty and the result is null.
    auto* old = listArea_->layout()->takeAt(0);
    if (old) {
        delete old->widget();
        delete old;
    }
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    listArea_->layout()->addWidget(area);
    if (!list.hasValue()) {
        // The form is hidden only when the list failed; while it loads, the form stays above the
        // skeleton.
        form_->setVisible(!list.hasError());
        if (list.hasError()) {
            auto* text = new ui::Label(QStringLiteral("题谱列表加载失败：") + account::sign_in::failureText(list.error()));
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
        } else {
            column->addSpacing(8);
            column->addWidget(new app::shared_views::MergeSpectrumsSkeleton);
            column->addSpacing(8);
        }
        // The early return skips the last line of this method, so the button has to be disabled
        // here.
        merge_->setEnabled(false);
        return;
    }
    form_->setVisible(true);
    column->addSpacing(14);
    column->addWidget(new ui::Label(QStringLiteral("合并方式"), ui::TextRole::label));
    column->addSpacing(8);
    auto* options = new QWidget;
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const auto layout : {models::SpectrumMergeLayout::groupBySpectrum, models::SpectrumMergeLayout::flattenRoots}) {
        const QString label = layout == models::SpectrumMergeLayout::groupBySpectrum ? QStringLiteral("按题谱分组为精讲根节点")
                                                                                       : QStringLiteral("直接合并根节点");
        row->addWidget(new spectrum_editor::views::library::MergeLayoutOptionButton(label, layout_ == layout,
                                                                                 [this, layout] { chooseLayout(layout); }));
    }
    row->addStretch(1);
    column->addWidget(options);
    column->addSpacing(14);
    column->addWidget(new ui::Label(QStringLiteral("选择源题谱"), ui::TextRole::label));
    column->addSpacing(8);
    const auto& entries = list.value().spectra;
    // An entry without an id cannot be named in the request, so it is not offered and does not
    // count towards the two that a merge needs. With a single candidate the message replaces the
    // tiles altogether.
    std::vector<state::SpectrumEntry> candidates;
    for (const auto& entry : entries)
        if (state::entryIdOf(entry)) candidates.push_back(entry);
    if (candidates.size() >= 2) {
        for (const auto& entry : candidates) {
            // Candidates were filtered by this id, so it is present; it also decides whether the
            // tile is marked and what it is called.
            const auto id = *state::entryIdOf(entry);
            auto* tile = new spectrum_editor::views::library::MergeSpectrumSourceTile(
                {.entrySpectrumId = entry->spectrumId(),
                 .carriedSpectrumId = entry->spectrum() ? entry->spectrum()->id() : std::nullopt,
                 .carriedTitle = entry->spectrum() ? std::optional(entry->spectrum()->spectrumName()) : std::nullopt,
                 .selected = std::find(selected_.begin(), selected_.end(), id) != selected_.end(),
                 .onToggle = [this](std::int64_t spectrumId, bool selected) { toggleMergeSource(spectrumId, selected); }});
            tile->setObjectName(QStringLiteral("merge_spectrum_source_") + QString::number(id));
            column->addWidget(tile);
        }
    } else {
        auto* few = new ui::Label(QStringLiteral("至少需要两个草稿题谱才能合并"), ui::TextRole::bodyMedium,
                                  ui::ColorRole::destructive);
        few->setObjectName(QStringLiteral("merge_spectrum_too_few"));
        column->addWidget(few);
    }
    // The shown number is that of the ids that would be sent, not the size of selected_.
    const auto effective = effectiveSelection();
    column->addSpacing(8);
    column->addWidget(new ui::Label(QStringLiteral("已选择 ") + QString::number(effective.size()) + QStringLiteral(" 个题谱"),
                                    ui::TextRole::bodySmall, ui::ColorRole::mutedForeground));
    // The text of the last failure stays through redraws until merge() clears it for a new
    // attempt.
    if (errorText_) {
        column->addSpacing(8);
        auto* error = new ui::Label(*errorText_, ui::TextRole::bodySmall, ui::ColorRole::destructive);
        error->setObjectName(QStringLiteral("merge_spectrum_error"));
        error->setWordWrap(true);
        column->addWidget(error);
    }
    // Needs no running merge, a loaded edit state and two sources still in the list. Two chosen
    // drafts of which one was deleted elsewhere leave one, and the button goes off.
    merge_->setEnabled(!merging_ && dialog.hasValue() && effective.size() >= 2);
}

// Shows the failure twice: as a toast, and as a line in the dialog that remains after the toast.
void MergeSpectrumsDialog::fail(const QString& message) {
    errorText_ = message;
    publish::showWarningToast(this, QStringLiteral("合并失败"), message);
    present();
}

// Sends the merge, attaches a pending cover and publishes the result to the list. The dialog may
// be destroyed during a wait, so afterwards self is checked before its members are used.
QCoro::Task<> MergeSpectrumsDialog::merge() {
    if (merging_) co_return;
    QPointer<MergeSpectrumsDialog> self(this);
    // A local reference, because the container is still needed in the error path when the dialog,
    // and container_ with it, may be gone.
    auto& container = container_;
    const auto list = currentList(container);
    // Maps each id to its index in the list; emplace() keeps the first index if an id occurs
    // twice.
    std::map<std::int64_t, std::int64_t> position;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto id = state::entryIdOf(list[i])) position.emplace(*id, static_cast<std::int64_t>(i));
    // Sources go out in list order, not in the order of choosing: 9, 3, 7 chosen from a list 3, 7,
    // 9 is sent as 3, 7, 9.
    auto ordered = effectiveSelection();
    const auto placeOf = [&](std::int64_t id) {
        const auto found = position.find(id);
        // An id without an index ranks at 2^30, behind the indexed ones, and the stable sort keeps
        // such ids in their chosen order.
        return found == position.end() ? std::int64_t(1) << 30 : found->second;
    };
    std::stable_sort(ordered.begin(), ordered.end(), [&](auto a, auto b) { return placeOf(a) < placeOf(b); });
    // Checked again although the button is gated, because the list may have changed since it was
    // drawn.
    if (ordered.size() < 2) co_return;
    const auto dialog = container.read(state::editSpectrumDialogProvider(std::nullopt));
    if (!dialog.hasValue()) co_return;
    const auto form = dialog.value();
    // Name and description are read before the first wait, so the request carries the form as it
    // stood at the click.
    const QString name = form.titleController->text().trimmed();
    // A name of spaces only is empty after trimming. merging_ is not set yet, so the button stays
    // usable for another try.
    if (name.isEmpty()) {
        fail(QStringLiteral("合并后的题谱名称不能为空"));
        co_return;
    }
    // The description travels as the JSON of the rich-text document, so its formatting is kept.
    const QString description =
        QString::fromStdString(platform::json::encode(form.descriptionController->document().toJson()));
    errorText_.reset();
    // Set before the first wait, so a second click returns at the top; present() then disables the
    // button and drops the old error line.
    merging_ = true;
    present();
    state::SpectrumEntry merged;
    // Together with merged this tells the handler how far the work came. A failed request leaves
    // the flag false and needs no reload; a failed cover upload leaves it true with merged empty,
    // so a spectrum exists that the list does not show.
    bool createdOnServer = false;
    try {
        co_await runWithLoadingDialog(this, [&]() -> QCoro::Task<> {
            auto& client = *container.read(app::state::clientProvider);
            auto result = co_await client.spectrum().mergeEditSpectrums(models::MergeEditSpectrumsRequest::create(
                {.sourceSpectrumIds = ordered, .newName = name, .newDescription = description, .layout = layout_}));
            if (!result)
                throw platform::StateError(
                    QStringLiteral("mergeEditSpectrums returned null（服务端契约违例：endpoint 必须返回非空 EditSpectrum）"));
            // Set before the cover steps, since each of them may throw after the spectrum has been
            // created.
            createdOnServer = true;
            // With the dialog gone the cover is skipped, but the new spectrum is still added to
            // the list below.
            if (self) {
                const auto cover = co_await uploadPendingCover(self, container, std::nullopt, result->spectrum());
                if (cover) {
                    const auto id = state::entryIdOf(result);
                    if (!id) throw platform::StateError(QStringLiteral("EditSpectrum.spectrumId is null after merge"));
                    const auto spectrum = co_await client.cos().updateSpectrumThemeUrl(*id, *cover);
                    if (!spectrum)
                        throw platform::StateError(QStringLiteral("updateSpectrumThemeUrl returned null for mergedSpectrumId=") +
                                                   QString::number(*id) +
                                                   QStringLiteral("（服务端契约违例：endpoint 必须返回非空 Spectrum）"));
                    // Puts the updated spectrum into the entry, so the list receives it with its
                    // new cover.
                    result = result->copyWith({.spectrum = spectrum});
                }
            }
            container.read(state::spectrumListProvider.notifier())->appendSpectrum(result);
            // Assigned only after the list has taken the entry; if appending throws, merged stays
            // empty and the library is reloaded.
            merged = result;
        });
    } catch (...) {
        const auto error = std::current_exception();
        // Comes before the check of self, because the library must show the created spectrum even
        // if the dialog has closed.
        if (createdOnServer && !merged) reloadLibraryAfterCreate(container);
        if (!self) co_return;
        // Cleared before fail(), whose redraw would otherwise leave the button disabled.
        merging_ = false;
        fail(mergeFailureMessage(error));
        co_return;
    }
    if (!self) co_return;
    merging_ = false;
    // Copied out of the member first, because the dialog may not survive its closing and the toast
    // below still needs the page.
    const QPointer<QWidget> page = page_;
    ui::closeModalOf(self);
    container.read(state::spectrumSelectionProvider.notifier())->select(state::entryIdOf(merged));
    if (page) publish::showPlainToast(page, QStringLiteral("合并成功"), QStringLiteral("已创建「") + name + u'」');
}

QCoro::Task<> showMergeSpectrumsDialog(QWidget* page, platform::state::Container& container,
                                       std::optional<std::int64_t> initialSpectrumId) {
    // If the page is gone by the time the builder runs, the dialog receives null instead of a
    // dangling pointer.
    QPointer<QWidget> from(page);
    co_await app::dialogs::showAppDialog(
        [&container, initialSpectrumId, from] { return new MergeSpectrumsDialog(container, initialSpectrumId, from); }, page);
}

}  // namespace library::pages

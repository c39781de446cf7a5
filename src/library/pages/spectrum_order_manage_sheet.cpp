/*
 * Turns the author's drafts or published spectra into rows for OrderManageSheet, and turns the
 * result of a save into the outcome that tells the sheet to close or stay. A show function opens a
 * bottom sheet whose builder makes the matching subclass; the subclass constructor converts the
 * items and wraps onSave in a coroutine. On a save, the ids go through that coroutine to onSave,
 * and outcomeOf maps what comes back. Drafts and published spectra follow the same path and differ
 * in where the ids come from and in the result type.
 */
#include "library/pages/spectrum_order_manage_sheet.h"

#include "app/shared_views/small_shared_views.h"
#include "platform/ui/dialog.h"

namespace library::pages {

namespace {

// Keeps one row per entry, in the given order, even when the entry or its id is missing. An entry
// with id 42 gets the key "42" and sends 42; one without an id at index 2 gets the key "row-2" and
// an empty sentId. Without a current id no row is marked.
std::vector<OrderSheetRow> draftRows(const std::vector<state::SpectrumEntry>& items,
                                     std::optional<std::int64_t> currentSpectrumId) {
    std::vector<OrderSheetRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& entry = items[i];
        const auto id = state::entryIdOf(entry);
        const auto spectrum = entry ? entry->spectrum() : nullptr;
        rows.push_back({.key = id ? QString::number(*id) : QStringLiteral("row-%1").arg(i),
                        .sentId = id,
                        .title = spectrum ? spectrum->spectrumName() : QString(),
                        .current = id && currentSpectrumId && *id == *currentSpectrumId});
    }
    return rows;
}

// The key may fall back to the spectrum id, but sentId takes only the product id. With no product
// id and spectrum id 7, the key is "7" and sentId is empty; with neither, the row at index 3 gets
// "row-3".
std::vector<OrderSheetRow> publishedRows(const std::vector<models::Ptr<models::AuthorSpectrumIndexItem>>& items) {
    std::vector<OrderSheetRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const auto productId = item ? item->productId() : std::nullopt;
        const auto keyId = productId ? productId : (item ? item->spectrumId() : std::nullopt);
        rows.push_back({.key = keyId ? QString::number(*keyId) : QStringLiteral("row-%1").arg(i),
                        .sentId = productId,
                        .title = item && item->spectrumName() ? *item->spectrumName() : QString()});
    }
    return rows;
}

// Success and conflict close the sheet with the result; a failure stays.
template <class Result, class Status>
OrderSheetSaveOutcome outcomeOf(const Result& result) {
    // The QVariant holds the concrete Result type, so its reader must ask for that same type.
    if (result.status == Status::success || result.status == Status::conflict)
        return {.closes = true, .value = QVariant::fromValue(result), .message = {}};
    return {.closes = false, .value = {}, .message = result.message.value_or(QString())};
}

}  // namespace

SpectrumOrderManageSheet::SpectrumOrderManageSheet(const std::vector<state::SpectrumEntry>& items,
                                                   std::optional<std::int64_t> currentSpectrumId, OnSave onSave,
                                                   QWidget* parent)
    : OrderManageSheet(QStringLiteral("拖拽调整“我的题谱”展示顺序，保存后当前浏览的题谱会自动保持定位。"),
                       draftRows(items, currentSpectrumId),
                       [onSave = std::move(onSave)](std::vector<std::int64_t> ids) -> QCoro::Task<OrderSheetSaveOutcome> {
                           // This coroutine reads onSave from the closure, not from its own frame,
                           // so the closure must stay alive until the await ends.
                           const auto result = co_await onSave(std::move(ids));
                           // Both template arguments are spelled out because Status appears in no
                           // parameter and can't be deduced.
                           co_return outcomeOf<state::SpectrumListReorderResult, state::SpectrumListReorderStatus>(result);
                       },
                       parent) {
    setObjectName(QStringLiteral("SpectrumOrderManageSheet"));
}

PublishedSpectrumOrderManageSheet::PublishedSpectrumOrderManageSheet(
    const std::vector<models::Ptr<models::AuthorSpectrumIndexItem>>& items, OnSave onSave, QWidget* parent)
    : OrderManageSheet(QStringLiteral("拖拽调整已发布题谱的展示顺序，保存后立即生效。"), publishedRows(items),
                       [onSave = std::move(onSave)](std::vector<std::int64_t> ids) -> QCoro::Task<OrderSheetSaveOutcome> {
                           const auto result = co_await onSave(std::move(ids));
                           co_return outcomeOf<state::PublishedSpectrumReorderResult,
                                               state::PublishedSpectrumReorderStatus>(result);
                       },
                       parent) {
    setObjectName(QStringLiteral("PublishedSpectrumOrderManageSheet"));
}

// A plain function that hands on the task of showSheet. Its parameters end when it returns, so the
// builder owns the items and the callback by value.
QCoro::Task<QVariant> showSpectrumOrderManageSheet(QWidget* context, std::vector<state::SpectrumEntry> items,
                                                   std::optional<std::int64_t> currentSpectrumId,
                                                   SpectrumOrderManageSheet::OnSave onSave) {
    return platform::ui::showSheet(context, platform::ui::SheetSide::bottom,
                                   [items = std::move(items), currentSpectrumId, onSave = std::move(onSave)] {
                                       return new app::shared_views::SheetFrame(
                                           platform::ui::SheetSide::bottom,
                                           new SpectrumOrderManageSheet(items, currentSpectrumId, onSave));
                                   });
}

QCoro::Task<QVariant> showPublishedSpectrumOrderManageSheet(QWidget* context,
                                                            std::vector<models::Ptr<models::AuthorSpectrumIndexItem>> items,
                                                            PublishedSpectrumOrderManageSheet::OnSave onSave) {
    return platform::ui::showSheet(context, platform::ui::SheetSide::bottom,
                                   [items = std::move(items), onSave = std::move(onSave)] {
                                       // The builder isn't mutable, so its captures are const
                                       // here: the sheet gets a copy of onSave and the captured
                                       // one stays usable.
                                       return new app::shared_views::SheetFrame(
                                           platform::ui::SheetSide::bottom,
                                           new PublishedSpectrumOrderManageSheet(items, onSave));
                                   });
}

}  // namespace library::pages

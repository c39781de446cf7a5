#pragma once

#include "library/pages/order_manage_sheet.h"
#include "library/state/spectrum_list_functions.h"

namespace library::pages {

namespace models = protocol::models;

// "管理顺序" of the author's drafts: each row's id is its entry id; the row of
// the browsed spectrum is marked. Closes with the SpectrumListReorderResult
// of a save that succeeded or met a conflict.
class SpectrumOrderManageSheet : public OrderManageSheet {
    Q_OBJECT

public:
    using OnSave = std::function<QCoro::Task<state::SpectrumListReorderResult>(std::vector<std::int64_t>)>;
    SpectrumOrderManageSheet(const std::vector<state::SpectrumEntry>& items, std::optional<std::int64_t> currentSpectrumId,
                             OnSave onSave, QWidget* parent = nullptr);
};

// "管理顺序" of the published spectra: the rows send their product ids (a row
// without one is shown, not sent). Closes with the
// PublishedSpectrumReorderResult of a save that succeeded or met a conflict.
class PublishedSpectrumOrderManageSheet : public OrderManageSheet {
    Q_OBJECT

public:
    using OnSave = std::function<QCoro::Task<state::PublishedSpectrumReorderResult>(std::vector<std::int64_t>)>;
    PublishedSpectrumOrderManageSheet(const std::vector<models::Ptr<models::AuthorSpectrumIndexItem>>& items,
                                      OnSave onSave, QWidget* parent = nullptr);
};

// Opens the drafts' sheet from the bottom, in its sheet frame; gives the
// SpectrumListReorderResult it closed with, or an invalid value.
[[nodiscard]] QCoro::Task<QVariant> showSpectrumOrderManageSheet(QWidget* context,
                                                                 std::vector<state::SpectrumEntry> items,
                                                                 std::optional<std::int64_t> currentSpectrumId,
                                                                 SpectrumOrderManageSheet::OnSave onSave);
// The published spectra's sheet, the same way.
[[nodiscard]] QCoro::Task<QVariant> showPublishedSpectrumOrderManageSheet(
    QWidget* context, std::vector<models::Ptr<models::AuthorSpectrumIndexItem>> items,
    PublishedSpectrumOrderManageSheet::OnSave onSave);

}  // namespace library::pages

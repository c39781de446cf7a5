#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "protocol/models/publishing.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TextField;
}

class QVBoxLayout;

namespace library::access {

class SearchSpectrumProductNotifier;
struct AccessSnapshot;

// "搜索题谱": the field, the hits with what each offers (enter, grant to
// oneself, wait for the opening, request, wait for the review), the request
// dialog, and a toast with a reload of the access state when an author
// approves one of the reader's requests.
class SearchSpectrumProductPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SearchSpectrumProductPage(platform::state::Container& container, QWidget* parent = nullptr);
    ~SearchSpectrumProductPage() override;

    [[nodiscard]] platform::ui::TextField* searchField() const { return field_; }
    void runSearch(const QString& text);

    // The request dialog: the message trimmed, or none for "取消".
    static QCoro::Task<std::optional<QString>> promptRequestMessage(QWidget* context, QString productName);

private:
    void update();
    // A hit's row as a line of `rows` (a layout, not a widget of its own:
    // the page holds hundreds of them).
    void addRow(QVBoxLayout* rows, const protocol::models::Ptr<protocol::models::SpectrumProductSearchResult>& hit,
                const AccessSnapshot& access);
    QCoro::Task<> onRequestAccess(protocol::models::Ptr<protocol::models::SpectrumProductSearchResult> hit);
    QCoro::Task<> onGrantToSelf(protocol::models::Ptr<protocol::models::SpectrumProductSearchResult> hit);
    [[nodiscard]] std::shared_ptr<SearchSpectrumProductNotifier> notifier() const;

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::TextField* field_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    std::optional<platform::state::Subscription> approvals_;
};

}  // namespace library::access

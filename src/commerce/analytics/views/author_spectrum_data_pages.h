#pragma once

#include "protocol/models/spectrum.h"

#include <QWidget>

#include <cstdint>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TabBar;
}

namespace commerce::analytics::views {

class SwappingBody;

// The route of one of the author's products: its data once the products
// have loaded, or why not.
class AuthorSpectrumDataRoute : public QWidget {
    Q_OBJECT

public:
    AuthorSpectrumDataRoute(platform::state::Container& container, std::int64_t spectrumProductId,
                            QWidget* parent = nullptr);
};

// One product's drill-down hot spots, readers' progress and overall mastery.
class AuthorSpectrumDataDetailView : public QWidget {
    Q_OBJECT

public:
    AuthorSpectrumDataDetailView(platform::state::Container& container,
                                 protocol::models::Ptr<protocol::models::SpectrumProduct> product,
                                 QWidget* parent = nullptr);
    [[nodiscard]] int tabIndex() const { return tab_; }
    void selectTab(int index);

private:
    [[nodiscard]] QWidget* tabBody(platform::state::ProviderWatcher& watcher);

    platform::state::Container& container_;
    protocol::models::Ptr<protocol::models::SpectrumProduct> product_;
    int tab_ = 0;
    platform::ui::TabBar* tabs_ = nullptr;
    SwappingBody* body_ = nullptr;
};

}  // namespace commerce::analytics::views

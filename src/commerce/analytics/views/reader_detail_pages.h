#pragma once

#include "app/router/screen_registry.h"
#include "protocol/models/analytics.h"
#include "protocol/models/people.h"

#include <QDateTime>
#include <QWidget>

#include <cstdint>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class PageHeader;
}

namespace commerce::analytics::views {

class MasteryViewSwitch;
class SwappingBody;

// The author looking at one reader of a product: the reader's summary,
// drill-downs, progress (a list or a coloured mind map) and a preview entry.
class AuthorSpectrumStudentDetailScreen : public QWidget {
    Q_OBJECT

public:
    AuthorSpectrumStudentDetailScreen(platform::state::Container& container,
                                      app::router::AuthorSpectrumStudentDetailArguments arguments,
                                      QWidget* parent = nullptr);
    [[nodiscard]] bool showsMindmap() const { return mindmap_; }
    void setShowsMindmap(bool mindmap);

private:
    [[nodiscard]] QWidget* build(platform::state::ProviderWatcher& watcher);

    platform::state::Container& container_;
    app::router::AuthorSpectrumStudentDetailArguments arguments_;
    bool mindmap_ = false;
    platform::ui::PageHeader* header_;
    MasteryViewSwitch* switch_ = nullptr;
    SwappingBody* body_;
};

// The four sections of a reader's detail; the reference time is taken once
// when it is built.
class ReaderLearningDetailBody : public QWidget {
    Q_OBJECT

public:
    ReaderLearningDetailBody(platform::state::Container& container,
                             protocol::models::Ptr<protocol::models::SpectrumStudentDetail> detail,
                             std::int64_t spectrumProductId, const QString& routeSpectrumName, bool mindmap,
                             QWidget* parent = nullptr);
};

// The reader's own learning spectrum of the route, once the reader's list
// has loaded.
class StudentSpectrumDataRoute : public QWidget {
    Q_OBJECT

public:
    StudentSpectrumDataRoute(platform::state::Container& container, std::int64_t accessId, QWidget* parent = nullptr);
};

// The reader's progress in one learning spectrum, as a list or a mind map.
class StudentSpectrumDataDetailView : public QWidget {
    Q_OBJECT

public:
    StudentSpectrumDataDetailView(platform::state::Container& container,
                                  protocol::models::Ptr<protocol::models::LearningSpectrum> learning,
                                  QWidget* parent = nullptr);
    [[nodiscard]] bool showsMindmap() const { return mindmap_; }
    void setShowsMindmap(bool mindmap);

private:
    [[nodiscard]] QWidget* build(platform::state::ProviderWatcher& watcher);

    platform::state::Container& container_;
    protocol::models::Ptr<protocol::models::LearningSpectrum> learning_;
    bool mindmap_ = false;
    SwappingBody* body_ = nullptr;
};

}  // namespace commerce::analytics::views

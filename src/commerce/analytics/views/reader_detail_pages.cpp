/*
 * Builds the detail pages for a reader's progress in a learning spectrum, one seen by the author
 * and one by the reader. In both, a screen keeps the header and the list-or-mind-map choice, while
 * a SwappingBody makes its content through build(), which watches a provider. Flipping the switch
 * stores the choice and asks the body to rebuild, so the choice outlives the widgets it replaces.
 * The reader's page is reached through a route widget that first finds the learning spectrum in
 * the reader's list. Presses on nodes go to the preview openers.
 */
#include "commerce/analytics/views/reader_detail_pages.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/drill_down_providers.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "commerce/analytics/views/node_preview_openers.h"
#include "commerce/analytics/views/reader_detail_views.h"
#include "commerce/analytics/views/review_status_views.h"
#include "commerce/analytics/views/swapping_body.h"
#include "platform/async/clock.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QPointer>
#include <QVBoxLayout>

namespace commerce::analytics::views {

namespace {

// A column of sections that scrolls, with the page's margins.
std::pair<platform::ui::ScrollArea*, QVBoxLayout*> scrollingColumn() {
    // The scroll area has no parent yet; the caller must put it in a layout and then add sections
    // to the returned column.
    auto* scroll = new platform::ui::ScrollArea;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(0);
    scroll->setWidget(content);
    return {scroll, column};
}

// The order of the texts is their priority, and the winner is returned trimmed: "  " followed by "
// Ann " gives "Ann". The fallback is returned as it is.
QString firstNonBlank(std::initializer_list<QString> texts, const QString& fallback) {
    for (const auto& text : texts)
        if (const auto trimmed = text.trimmed(); !trimmed.isEmpty()) return trimmed;
    return fallback;
}

// The progress of a reader's copy: the list or the coloured mind map.
QWidget* progressView(platform::state::Container& container, const models::Ptr<models::Spectrum>& spectrum,
                      const std::vector<models::Ptr<models::LearningStatus>>& statuses, const QDateTime& now,
                      bool mindmap, NodeCallback onNode) {
    // The spectrum must not be null, as the list reads its nodes directly. Both views get the same
    // statuses and reference time, so switching between them changes only the presentation.
    if (mindmap) return new ReviewStatusMindmap(&container, spectrum, statuses, now, std::move(onNode));
    return new ReviewStatusList(spectrum->nodes(), statuses, now, std::move(onNode));
}

}  // namespace

AuthorSpectrumStudentDetailScreen::AuthorSpectrumStudentDetailScreen(
    platform::state::Container& container, app::router::AuthorSpectrumStudentDetailArguments arguments, QWidget* parent)
    : QWidget(parent), container_(container), arguments_(std::move(arguments)) {
    auto* column = bareColumn(this, 0);
    // The name carried by the route gives the page a title before the detail has loaded. The
    // header must exist before the body, because build() writes to it.
    header_ = detailHeader(firstNonBlank({arguments_.displayName.value_or(QString())}, QStringLiteral("读者详情")));
    column->addWidget(header_);
    body_ = new SwappingBody(container_, [this](platform::state::ProviderWatcher& watcher) { return build(watcher); });
    column->addWidget(body_, 1);
}

void AuthorSpectrumStudentDetailScreen::setShowsMindmap(bool mindmap) {
    // Setting the current mode again returns early and saves a rebuild of the whole body.
    if (mindmap == mindmap_) return;
    mindmap_ = mindmap;
    body_->rebuild();
}

QWidget* AuthorSpectrumStudentDetailScreen::build(platform::state::ProviderWatcher& watcher) {
    const auto detail = watcher.watch(
        teacherStudentSpectrumDetailProvider({arguments_.spectrumProductId, arguments_.learningSpectrumId}));
    const auto* loaded = detail.valueOrNull();
    // Ready needs a value, a non-null pointer inside it and no load in progress. During a reload
    // that still holds the earlier value, the title therefore goes back to the route's name, or to
    // the fixed text if that is blank.
    const bool ready = loaded && *loaded && !detail.isLoading();
    header_->setTitle(firstNonBlank({ready ? (*loaded)->displayName() : QString(), arguments_.displayName.value_or(QString())},
                                    QStringLiteral("读者详情")));
    // The switch is added on the first ready build and then kept, since build() can run many times
    // and the header is not rebuilt with the body. Without the null test each run would add
    // another switch.
    if (ready && !switch_) {
        QPointer<AuthorSpectrumStudentDetailScreen> self(this);
        switch_ = new MasteryViewSwitch(mindmap_, [self](bool on) {
            if (self) self->setShowsMindmap(on);
        });
        switch_->setObjectName(QStringLiteral("mastery_view_switch"));
        header_->addTrailing(switch_);
    }
    return asyncView(
        detail, [] { return skeletonOf(QStringLiteral("teacher-student-detail-skeleton")); },
        [this](const models::Ptr<models::SpectrumStudentDetail>& value) -> QWidget* {
            // mindmap_ is read while the body is being built, so a rebuild after a flip produces
            // the other view.
            return new ReaderLearningDetailBody(container_, value, arguments_.spectrumProductId,
                                                arguments_.spectrumName.value_or(QString()), mindmap_);
        });
}

ReaderLearningDetailBody::ReaderLearningDetailBody(platform::state::Container& container,
                                                   models::Ptr<models::SpectrumStudentDetail> detail,
                                                   std::int64_t spectrumProductId, const QString& routeSpectrumName,
                                                   bool mindmap, QWidget* parent)
    : QWidget(parent) {
    const QDateTime now = platform::async::clock().currentDateTime();
    // The copy may be missing, or present without a spectrum. Both cases leave spectrum null, so
    // the sections below need to test only that, and a non-null spectrum implies a non-null copy.
    const auto copy = detail->learningSpectrum();
    const auto spectrum = copy ? copy->spectrum() : nullptr;
    QPointer<ReaderLearningDetailBody> self(this);
    // The callback holds copy by value, which keeps the data alive for as long as a section can
    // still call it. The container is held by reference and must outlive this widget.
    const NodeCallback openNode = [self, &container, spectrumProductId, copy](const NodePtr& node) {
        if (self && copy) openTeacherStudentNodePreview(self, container, spectrumProductId, *copy, node);
    };
    auto [scroll, column] = scrollingColumn();
    bareColumn(this, 0)->addWidget(scroll);

    column->addWidget(sectionTitle(QStringLiteral("读者摘要")));
    column->addSpacing(8);
    // The name in the loaded spectrum is preferred, then the one from the route, then a general
    // word, so the summary does not show a blank name.
    column->addWidget(new ReaderDetailHeader(
        *detail, firstNonBlank({spectrum ? spectrum->spectrumName() : QString(), routeSpectrumName}, QStringLiteral("题谱"))));
    column->addSpacing(24);

    column->addWidget(sectionTitle(QStringLiteral("下钻热点")));
    column->addSpacing(8);
    // Three outcomes are told apart: no spectrum is reported as broken data, missing statistics or
    // an empty edge list as nothing recorded yet, and otherwise the edges are listed.
    if (!spectrum) column->addWidget(sectionMessage(QStringLiteral("题谱数据异常")));
    else if (detail->drillStats() && !detail->drillStats()->edges().empty())
        column->addWidget(new DrillDownEdgeList(*spectrum, *detail->drillStats(), openNode));
    else column->addWidget(sectionMessage(QStringLiteral("暂无下钻热点数据")));
    column->addSpacing(24);

    column->addWidget(sectionTitle(QStringLiteral("节点进展与复习")));
    column->addSpacing(8);
    if (!spectrum) column->addWidget(sectionMessage(QStringLiteral("题谱数据异常")));
    else
        column->addWidget(progressView(container, spectrum, copy->learningStatuses().value_or(
                                                                   std::vector<models::Ptr<models::LearningStatus>>{}),
                                       now, mindmap, openNode));
    column->addSpacing(24);

    column->addWidget(sectionTitle(QStringLiteral("只读题谱内容预览")));
    column->addSpacing(8);
    const auto start = spectrum ? previewStartNode(*spectrum) : nullptr;
    std::function<void()> open;
    // open stays empty when there is no spectrum or no start node, and the entry is still added,
    // so the section keeps its place on the page.
    if (spectrum && start) open = [openNode, start] { openNode(start); };
    column->addWidget(new ReadOnlyPreviewEntry(spectrum.get(), start, std::move(open)));
    column->addStretch(1);
}

StudentSpectrumDataRoute::StudentSpectrumDataRoute(platform::state::Container& container, std::int64_t accessId,
                                                   QWidget* parent)
    : QWidget(parent) {
    bareColumn(this, 0)->addWidget(new SwappingBody(container, [&container, accessId](platform::state::ProviderWatcher& watcher) {
        // The list provider is watched inside the body's builder, so the lookup by access id runs
        // on the loaded list and not on whatever was there when the route was opened.
        return routeShell(
            watcher.watch(studentDataAccessesProvider), QStringLiteral("student-data-detail-route-skeleton"),
            [accessId](const LearningSpectrumList& list) -> models::Ptr<models::LearningSpectrum> {
                // Null entries are skipped, and an entry without an id cannot equal accessId. If
                // nothing matches, the null result tells routeShell that there is no such learning
                // spectrum.
                for (const auto& learning : list)
                    if (learning && learning->id() == accessId) return learning;
                return nullptr;
            },
            [&container](const models::Ptr<models::LearningSpectrum>& learning) -> QWidget* {
                return new StudentSpectrumDataDetailView(container, learning);
            });
    }));
}

StudentSpectrumDataDetailView::StudentSpectrumDataDetailView(platform::state::Container& container,
                                                             models::Ptr<models::LearningSpectrum> learning,
                                                             QWidget* parent)
    : QWidget(parent), container_(container), learning_(std::move(learning)) {
    auto* column = bareColumn(this, 0);
    // Both are needed further down: the header reads the spectrum's name, and build() dereferences
    // the id without testing it. Returning here leaves body_ null, so build() is not reached.
    if (!learning_->spectrum() || !learning_->id()) {
        column->addWidget(brokenDataPage());
        return;
    }
    auto* header = detailHeader(learning_->spectrum()->spectrumName());
    QPointer<StudentSpectrumDataDetailView> self(this);
    // The guarded pointer keeps a late callback from touching a view that is gone. The switch
    // starts from mindmap_, so it agrees with the first body.
    auto* toggle = new MasteryViewSwitch(mindmap_, [self](bool on) {
        if (self) self->setShowsMindmap(on);
    });
    toggle->setObjectName(QStringLiteral("mastery_view_switch"));
    header->addTrailing(toggle);
    column->addWidget(header);
    auto [scroll, inner] = scrollingColumn();
    auto* heading = new platform::ui::Label(QStringLiteral("节点进展与复习"), platform::ui::TextRole::titleMedium);
    heading->setWeight(600);
    inner->addWidget(heading);
    inner->addSpacing(12);
    body_ = new SwappingBody(container_, [this](platform::state::ProviderWatcher& watcher) { return build(watcher); });
    // Only the progress view sits in the swapping body. The header, switch and heading stay in
    // place when it is rebuilt, and the stretch below keeps short content at the top.
    inner->addWidget(body_);
    inner->addStretch(1);
    column->addWidget(scroll, 1);
}

void StudentSpectrumDataDetailView::setShowsMindmap(bool mindmap) {
    // body_ is null on the broken-data page, where there is nothing to switch.
    if (mindmap == mindmap_ || !body_) return;
    mindmap_ = mindmap;
    body_->rebuild();
}

QWidget* StudentSpectrumDataDetailView::build(platform::state::ProviderWatcher& watcher) {
    // The header names the spectrum of the route; the body shows the fresh copy.
    return asyncView(
        watcher.watch(studentDataLearningSpectrumProvider(*learning_->id())),
        [] { return skeletonOf(QStringLiteral("student-data-detail-skeleton")); },
        [this](const models::Ptr<models::LearningSpectrum>& loaded) -> QWidget* {
            // A fresh copy without a spectrum gives an empty widget, since progressView would
            // dereference the null spectrum.
            if (!loaded || !loaded->spectrum()) return new QWidget;
            QPointer<StudentSpectrumDataDetailView> self(this);
            // Holding loaded by value means a press opens the preview with the same copy that the
            // visible nodes were drawn from.
            const NodeCallback openNode = [self, loaded](const NodePtr& node) {
                if (self) openStudentNodePreview(self, self->container_, *loaded, node);
            };
            return progressView(container_, loaded->spectrum(),
                                loaded->learningStatuses().value_or(std::vector<models::Ptr<models::LearningStatus>>{}),
                                platform::async::clock().currentDateTime(), mindmap_, openNode);
        });
}

}  // namespace commerce::analytics::views

#pragma once

#include "app/state/provider_catalogue.h"
#include "learning/presentation/presentation_state.h"
#include "platform/geometry/transform4.h"
#include "platform/state/make_family.h"
#include "platform/state/notifier.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace app::server {
class ServerClient;
}

namespace learning {

using platform::geometry::Transform4;

// The controller of presentation mode for one of the author's spectra: the
// load with the lecture bookmark, node navigation with a drill stack (the
// latest navigation wins), problem switches, step reveal and the memory of
// reveal counts, problem indexes, flow transforms and lecture scroll
// offsets, which live only as long as the notifier.
//
// Navigations return tasks nobody waits for (the page starts them
// detached), so a failed hydration or index build reaches the unhandled
// error sink and leaves the state as it was.
class Presentation final : public platform::state::FamilyNotifier<PresentationState, std::int64_t> {
public:
    PresentationState build() override;

    [[nodiscard]] PresentationState current() const { return state(); }

    QCoro::Task<> loadInitialData();
    QCoro::Task<> selectNode(NodePtr node, bool pushOnStack = false);
    QCoro::Task<> drillInto(NodePtr node) { return selectNode(std::move(node), true); }
    QCoro::Task<> goBack();
    void selectProblem(int index);
    void closeCurrentNode();
    void revealNextSegment();
    void hideLastSegment();
    void setBlackboardMode(BlackboardMode mode);
    void applyAutomaticInputMethod(BlackboardInputMethod method);
    void setLandscape(bool value);

    void rememberBoardTransform(const Transform4& matrix);
    [[nodiscard]] std::optional<Transform4> rememberedBoardTransform() const;
    [[nodiscard]] std::optional<QString> currentMemoryKey() const;
    void rememberLectureScroll(double offset);
    [[nodiscard]] std::optional<double> rememberedLectureScroll() const;
    void clearViewMemory();

    [[nodiscard]] int navigationGeneration() const { return navigationGeneration_; }

private:
    [[nodiscard]] app::server::ServerClient& client() const;
    QCoro::Task<std::optional<Uuid>> loadBookmark();
    QCoro::Task<> saveBookmark(Uuid nodeId);
    QCoro::Task<NodePtr> hydrateNode(NodePtr node);
    // Steps shared by selectNode and goBack once the node is hydrated.
    void landNavigation(const NodePtr& shown, std::vector<Uuid> stack);

    void saveCurrentMemory();
    [[nodiscard]] int rememberedProblemIndex(const models::ServerNode& node) const;
    [[nodiscard]] FlowPtr flowForProblem(const NodePtr& node, int index) const;
    [[nodiscard]] int rememberedRevealCount(const NodePtr& node, const FlowPtr& flow, int index) const;
    void update(const std::function<void(PresentationState&)>& change);

    std::int64_t spectrumId_ = 0;
    QHash<QString, int> revealMemory_;
    QHash<QString, int> problemIndexMemory_;
    QHash<QString, Transform4> transformMemory_;
    // The last transform the flow view reported, with the memory key it was
    // reported under: a transform is only ever stored under its own board.
    std::optional<std::pair<QString, Transform4>> lastTransform_;
    QHash<QString, double> scrollMemory_;
    int navigationGeneration_ = 0;
};

inline const auto presentationProvider = platform::state::notifierFamily<Presentation>(
    QStringLiteral("presentationProvider"), app::state::catalogueOptions("presentationProvider"));

// The texts the page shows for a failed load.
inline constexpr char16_t kSpectrumUnavailableMessage[] = u"题谱不存在或暂无访问权限";
inline constexpr char16_t kLoadFailedMessage[] = u"讲课数据加载失败，请稍后重试";

}  // namespace learning

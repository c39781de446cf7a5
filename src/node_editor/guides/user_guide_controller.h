#pragma once

#include "platform/state/notifier.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::state {
class AuthIdentityWatcher;
}

namespace node_editor {

inline constexpr char kPasteBoardFirstOpenGuide[] = "author.guide.paste_board.first_open";
inline constexpr char kSectionEditorFirstEnterGuide[] = "author.guide.section_editor.first_enter";
inline constexpr char kProblemEditorFirstEnterGuide[] = "author.guide.problem_editor.first_enter";
inline constexpr char kSolutionFlowFirstEnterGuide[] = "author.guide.solution_flow.first_enter";
inline constexpr char kSolutionFlowInsertNextGuide[] = "author.guide.solution_flow.insert_next.first_click";

// The guide keys the controller knows; every other key counts as blank.
[[nodiscard]] const QStringList& knownGuideKeys();
// Trimmed, known and each once, in the given order.
[[nodiscard]] QStringList normalizeGuideKeys(const QStringList& keys);

// Which first-visit guides the signed-in author has completed, kept for one
// identity at a time (cleared on every identity change). It prefers a guide
// counted as completed to one shown twice: a failed query counts its keys
// as completed, and a mark counts at once, whatever the server answers. The
// state is a revision, bumped for every change watchers must see.
class UserGuideController : public platform::state::Notifier<int> {
public:
    UserGuideController();
    ~UserGuideController() override;

    int build() override;

    [[nodiscard]] bool isGuideCompleted(const QString& key) const;
    // True: the guide must not be shown (also for an unknown key or while
    // signed out); asks the server when nothing is known of the key.
    QCoro::Task<bool> resolveGuideCompleted(QString key);
    QCoro::Task<QMap<QString, bool>> queryGuideStates(QStringList keys);
    QCoro::Task<> markGuideCompleted(QString key);
    // The retry of a failed mark, once, after two seconds.
    QCoro::Task<> retryMarkGuideCompleted(QString key);
    void resetOnIdentityChange();

private:
    [[nodiscard]] bool signedIn() const;
    void bump() { setState(state() + 1); }

    QMap<QString, bool> guideStates_;
    QSet<QString> locallyCompletedKeys_;
    QSet<QString> marksInFlight_;
    std::optional<QString> identityKey_;
    std::unique_ptr<app::state::AuthIdentityWatcher> watcher_;
};

extern const platform::state::NotifierProvider<UserGuideController> userGuideControllerProvider;

// A request to open a help card by itself: positive while waiting, negated
// once taken; every request has a magnitude never seen before.
class GuideRequestCounter : public platform::state::Notifier<int> {
public:
    int build() override { return 0; }
    void bumpCounterState() { setState(std::abs(state()) + 1); }
    void negateCounterState() {
        if (state() > 0) setState(-state());
    }
};

extern const platform::state::NotifierProvider<GuideRequestCounter> problemEditorGuideRequestProvider;
extern const platform::state::NotifierProvider<GuideRequestCounter> sectionEditorGuideRequestProvider;
// The flow editor's: its title's guide card opens by itself on it.
extern const platform::state::NotifierProvider<GuideRequestCounter> flowEditorGuideRequestProvider;

}  // namespace node_editor

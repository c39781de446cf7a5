#pragma once

#include "spectrum_editor/session/highlights/node_sync_summary.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace node_editor {

// Which of the workspace's two commands can run now, from the spectrum's
// sync summary: saving writes the local cache, syncing uploads it; neither
// runs in the rollback mode, and no sync starts while one runs.
struct NodeDraftStatus {
    bool hasUnsavedDraft = false;
    bool needsLocalSave = false;
    bool needsRemoteSync = false;
    bool canSave = false;
    bool canSync = false;

    [[nodiscard]] static NodeDraftStatus of(const editor::NodeSyncSummary& summary, bool isSyncing,
                                            bool isRollbackMode);
    // Keyed by the field names.
    [[nodiscard]] QVariantMap toMap() const;
    // "有待确认草稿", "未保存", "已保存（未同步）" or "已同步", first that holds.
    [[nodiscard]] QString statusText() const;
    friend bool operator==(const NodeDraftStatus&, const NodeDraftStatus&) = default;
};

// The workspace's save and sync bar: the help link, "回溯" while the server
// is known to differ, "保存" and "同步" (run as the workspace commands
// "mindmap.save" and "mindmap.sync"); the full form adds the status text
// above them. Nothing at all where the route cannot save (errata).
class NodeSaveSyncBar : public QWidget {
    Q_OBJECT

public:
    NodeSaveSyncBar(platform::state::Container& container, bool compact, QWidget* parent = nullptr);

    [[nodiscard]] const NodeDraftStatus& status() const { return status_; }

private:
    void update();
    void build();

    platform::state::ProviderWatcher* watcher_ = nullptr;
    bool compact_;
    QWidget* body_ = nullptr;
    platform::ui::Label* statusLabel_ = nullptr;
    platform::ui::Button* rollback_ = nullptr;
    platform::ui::Button* save_ = nullptr;
    platform::ui::Button* sync_ = nullptr;
    NodeDraftStatus status_;
};

}  // namespace node_editor

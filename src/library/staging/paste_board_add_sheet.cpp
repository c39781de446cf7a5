/*
 * Builds the sheet that offers three ways to put a node into the staging library, and runs the
 * chosen one. The constructor hands present() to a watcher, so a change of the edit state replaces
 * the card and the tiles as a whole; busy_ lives outside that content and carries over to the new
 * tiles. A tap on a tile goes to run(), which blocks further actions, starts a detached task and
 * frees the tiles when it ends.
 */
#include "library/staging/paste_board_add_sheet.h"

#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/node_save_as.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace library::staging {

namespace ui = platform::ui;

namespace {

struct TileText {
    const char* title;
    const char* description;
    // Plain ASCII, since it is read as Latin-1 to become the tile's object name; the two texts
    // above are read as UTF-8.
    const char* key;
};
// The order matters: a tile's place here is the index run() branches on, 0 for the reference, 1
// for the copy, 2 for the edited copy.
constexpr TileText kTiles[] = {
    {"引用当前节点", "不复制内容，只把当前节点加入暂存库", "paste_board_add_reference"},
    {"另存为副本", "创建独立副本，之后修改互不影响", "paste_board_add_copy"},
    {"编辑后另存为副本", "先调整内容，再保存为副本并加入暂存库", "paste_board_add_edited_copy"},
};

QString kindText(editor::models::ServerNodeKind kind) {
    switch (kind) {
    case editor::models::ServerNodeKind::section:
        return QStringLiteral("精讲");
    case editor::models::ServerNodeKind::directory:
        return QStringLiteral("目录");
    case editor::models::ServerNodeKind::problem:
        // Falls to the return below, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("题型");
}

}  // namespace

PasteBoardAddSheet::PasteBoardAddSheet(platform::state::Container& container, editor::NodePtr node, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), node_(std::move(node)) {
    setObjectName(QStringLiteral("paste_board_add_sheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { present(); });
    // Comes last, because present() needs both the layout and watcher_ to be set.
    watcher_->refresh();
}

void PasteBoardAddSheet::paintEvent(QPaintEvent*) {
    // The sheet's own card, rounded at the top where it meets the page.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The shape reaches 16 pixels below the widget, so its lower rounded corners are cut off: a
    // sheet 300 high is painted with a shape 316 high.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(path, palette().color(QPalette::Window));
}

void PasteBoardAddSheet::present() {
    const auto edit = watcher_->watch(editor::editMindmapProvider);
    // Deferred deletion keeps the old widgets alive until the event loop runs again, so a rebuild
    // during a tile's own signal does not destroy its sender.
    if (content_) content_->deleteLater();
    content_ = new QWidget;
    layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!edit.hasValue()) {
        column->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::medium), 0, Qt::AlignCenter);
        // The old tiles go with the old content; setBusy() skips null entries.
        for (auto*& tile : tiles_) tile = nullptr;
        return;
    }
    auto* title = new ui::Label(QStringLiteral("加入暂存库"), ui::TextRole::titleMedium);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* hint = new ui::Label(QStringLiteral("选择加入方式"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    // The node's card: its title and kind; a tap opens its read-only preview.
    auto* cardGroup = new ui::TileGroup;
    // Only the first line of a title with line breaks fits the card.
    auto* cardTitle = new ui::Label(node_->title().section(u'\n', 0, 0));
    auto* cardKind = new ui::Label(kindText(node_->kind()), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    card_ = cardGroup->addTile(cardTitle, new ui::IconView(QStringLiteral("chevron_right")), cardKind);
    card_->setObjectName(QStringLiteral("paste_board_add_node_card"));
    card_->setClickable(true);
    // Copied into the click handler, so the preview works on the state this content was built
    // from; a newer state brings a new handler.
    const auto state = *edit.valueOrNull();
    connect(card_, &ui::ListTile::clicked, this, [this, state] {
        // 0 is passed when there is no spectrum or it has no id.
        const auto spectrumId = state.spectrum() ? state.spectrum()->id().value_or(0) : 0;
        platform::async::startDetached(
            editor::pushChildNodeEditorPage(this, {.args = editor::buildPreviewContentArgs(state, spectrumId, node_)}),
            QStringLiteral("PasteBoardAddSheet.preview"));
    });
    column->addSpacing(4);
    column->addWidget(cardGroup);
    column->addSpacing(8);
    auto* group = new ui::TileGroup;
    for (int i = 0; i < 3; ++i) {
        auto* label = new ui::Label(QString::fromUtf8(kTiles[i].title));
        auto* details = new ui::Label(QString::fromUtf8(kTiles[i].description), ui::TextRole::bodySmall,
                                      ui::ColorRole::mutedForeground);
        auto* tile = group->addTile(label, nullptr, details);
        tile->setObjectName(QString::fromLatin1(kTiles[i].key));
        tile->setClickable(true);
        // A rebuild can happen while an action runs, and the new tiles must then start disabled.
        tile->setEnabled(!busy_);
        connect(tile, &ui::ListTile::clicked, this, [this, i] { run(i); });
        tiles_[i] = tile;
    }
    column->addWidget(group);
}

void PasteBoardAddSheet::setBusy(bool busy) {
    busy_ = busy;
    for (auto* tile : tiles_)
        if (tile) tile->setEnabled(!busy);
}

void PasteBoardAddSheet::run(int index) {
    // Guards the action itself, whatever the tiles show: a second call while a task runs does
    // nothing.
    if (busy_) return;
    setBusy(true);
    QPointer<PasteBoardAddSheet> self(this);
    auto& container = container_;
    const auto node = node_;
    // The lambda captures nothing and takes all it needs as parameters: those are kept in the
    // coroutine's frame, while captures would die with the lambda object when run() returns. The
    // container is passed by reference and must outlive the task.
    auto task = [](QPointer<PasteBoardAddSheet> self, platform::state::Container& container, editor::NodePtr node,
                   int index) -> QCoro::Task<> {
        const QPointer<QWidget> context(self.data());
        const auto navigation = editor::PasteBoardHostNavigation::popUntilEditPage;
        try {
            if (index == 0)
                co_await editor::pasteBoardReference(container, node, context, context, navigation);
            else if (index == 1)
                (void)co_await editor::pasteBoardSaveAsCopy(container, node, context, context, navigation);
            else
                (void)co_await editor::pasteBoardSaveAsAfterEdit(context, container, node, context, navigation);
        } catch (...) {
            // The sheet may be destroyed while the action is awaited, hence the check. The tiles
            // are freed first, then the failure goes on to the detached task.
            if (self) self->setBusy(false);
            throw;
        }
        if (self) self->setBusy(false);
    };
    platform::async::startDetached(task(self, container, node, index), QStringLiteral("PasteBoardAddSheet.run"));
}

}  // namespace library::staging

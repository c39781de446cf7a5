/*
 * Builds the sheet that asks how to delete a node and the dialog that lists the references
 * blocking a deletion. In the sheet, clicks on the check boxes go to the branch-delete notifier
 * and a watcher copies the provider's state back into the boxes, so the provider holds the truth.
 * In the dialog, the index turns references into entries, and each entry becomes a tile whose
 * button opens the node holding the reference. The build functions return a plain widget and the
 * show functions put it in a modal. Work started by a button runs as a reported flow, with guarded
 * pointers to widgets that may be destroyed meanwhile.
 */
#include "spectrum_editor/views/staging/branch_delete_dialogs.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/plain_text.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// A check box with its label and, below, a muted description.
struct OptionRow {
    // The row goes into the caller's layout and owns the box through Qt's parent chain; the box is
    // handed out as well so that the caller can set and connect it.
    QWidget* row;
    ui::Checkbox* box;
};
OptionRow optionRow(const QString& label, const QString& description, const QString& name) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* box = new ui::Checkbox(label);
    box->setObjectName(name);
    column->addWidget(box);
    auto* text = new ui::Label(description, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    text->setContentsMargins(28, 0, 0, 0);
    column->addWidget(text);
    return {row, box};
}

// The sheet's rows follow the notifier: each option's change sets the other.
class BranchDeleteOptionsView : public QWidget {
public:
    BranchDeleteOptionsView(Container& container, bool showTrash) {
        setObjectName(QStringLiteral("branch-delete-options"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto reference = optionRow(QString::fromUtf16(editor::kReferenceToPasteBoardLabel),
                                   QStringLiteral("将节点移至暂存库，以便之后使用"),
                                   QStringLiteral("branch-delete-reference"));
        reference_ = reference.box;
        column->addWidget(reference.row);
        // Without the trash option trash_ stays null, which is why the watcher's callback and the
        // loop below test for it.
        if (showTrash) {
            auto trash = optionRow(QString::fromUtf16(editor::kBackupToTrashLabel),
                                   QStringLiteral("不再需要使用节点，直接移至垃圾箱"),
                                   QStringLiteral("branch-delete-trash"));
            trash_ = trash.box;
            column->addWidget(trash.row);
        }
        // The callback reads the provider through watcher_, so the first refresh() has to come
        // after the member is assigned.
        watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
            const auto options = watcher_->watch(editor::branchDeleteProvider);
            // In Qt setChecked does not emit clicked, so copying the state into the boxes does not
            // call the handlers below and cannot loop back to the notifier.
            reference_->setChecked(options.referenceToPasteBoard);
            if (trash_) trash_->setChecked(options.backupToTrash);
        });
        watcher_->refresh();
        // The handlers keep a plain pointer, so the container must outlive this view.
        Container* c = &container;
        for (ui::Checkbox* box : {reference_, trash_}) {
            if (!box) continue;
            box->setCheckable(true);
            connect(box, &QAbstractButton::clicked, this, [this, c, box](bool on) {
                auto notifier = c->read(editor::branchDeleteProvider.notifier());
                // Both boxes share this handler; the captured pointer tells which option was
                // clicked, and `on` is the box's state after the click.
                if (box == reference_)
                    notifier->setReferenceToPasteBoard(on);
                else
                    notifier->setBackupToTrash(on);
            });
        }
    }

private:
    platform::state::ProviderWatcher* watcher_;
    ui::Checkbox* reference_ = nullptr;
    ui::Checkbox* trash_ = nullptr;
};

}  // namespace

QWidget* buildBranchDeleteOptionsSheet(editor::BranchDeleteSheetRequest request) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("branch-delete-options-sheet"));
    sheet->setAutoFillBackground(true);
    sheet->setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    column->addWidget(new ui::Label(QStringLiteral("节点删除选项"), ui::TextRole::titleMedium));
    column->addWidget(new BranchDeleteOptionsView(*request.container, request.showTrashOption));
    auto* remove = new ui::Button(QStringLiteral("移除节点"), ui::ButtonVariant::destructive);
    remove->setObjectName(QStringLiteral("branch-delete-remove"));
    column->addWidget(remove);
    // The flag is shared, not a local copy, so that repeated clicks on the button all hand the
    // same one to startReportedFlowOnce.
    auto running = std::make_shared<bool>(false);
    QObject::connect(remove, &QAbstractButton::clicked, sheet, [sheet, onRemove = request.onRemove, running] {
        startReportedFlowOnce(sheet, QStringLiteral("BranchDeleteOptionsSheet"), running,
                              [onRemove](QPointer<QWidget> context) -> QCoro::Task<> {
                                  // An empty onRemove, or a context destroyed before the flow gets
                                  // here, makes the button do nothing.
                                  if (context && onRemove) co_await onRemove(context);
                              });
    });
    return sheet;
}

QCoro::Task<> showBranchDeleteOptionsSheet(editor::BranchDeleteSheetRequest request) {
    // The builder dereferences the container, so a request without one has to end here.
    if (!request.context || !request.container) co_return;
    QWidget* context = request.context;
    (void)co_await editor::showNamedBottomSheet([request] { return buildBranchDeleteOptionsSheet(request); }, context,
                                                editor::SheetSide::bottomToTop);
}

// Looks up the slot of each reference's parent id. The result can be shorter than the input: of
// three references, one null and one unknown to the index, a single entry remains. Two references
// with the same parent id give two entries, as duplicates are not merged.
std::vector<NodeReferenceEntry> nodeReferenceEntries(const editor::MindMapIndex& index,
                                                     const std::vector<editor::ContentRefPtr>& references) {
    std::vector<NodeReferenceEntry> entries;
    for (const auto& reference : references) {
        if (!reference) continue;
        if (const auto slot = index.findProblemSlot(reference->refParentId()))
            entries.push_back({.holder = slot->first, .problemIndex = slot->second});
    }
    return entries;
}

QString referencedProblemLabel(const editor::models::ServerNode& holder, int problemIndex) {
    const auto& problems = holder.problems();
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. The range test also covers an index that no longer fits the list: index 2 in a list
    // of two problems falls through to "题目 3", and index 0 with an empty name gives "题目 1".
    if (problemIndex >= 0 && std::size_t(problemIndex) < problems.size()) {
        const auto& name = problems[std::size_t(problemIndex)]->name();
        if (name && !name->isEmpty()) return *name;
    }
    return QStringLiteral("题目 ") + QString::number(problemIndex + 1);
}

// The request's node must be set, as its title is read at once.
QWidget* buildNodeReferencedElsewhereDialog(const editor::BlockingReferencesRequest& request) {
    auto* dialog = new ui::Dialog;
    dialog->setObjectName(QStringLiteral("node-referenced-elsewhere"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new app::shared_views::AppBackButton);
    header->addWidget(new ui::Label(QStringLiteral("无法删除节点"), ui::TextRole::titleMedium), 1);
    column->addLayout(header);
    // One sentence is spread over three widgets: the opening bracket, the node's title with its
    // formatting, and a label below that starts with the closing bracket. Changing one text means
    // checking the others.
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(new ui::Label(QStringLiteral("节点「")));
    line->addWidget(new RichTitleLine(request.node->title(), {.pixelSize = 14, .weight = 600, .maxLines = 2}), 1);
    column->addLayout(line);
    auto* rest = new ui::Label(QStringLiteral("」正在被以下位置引用，请先移除引用后再删除："));
    rest->setWordWrap(true);
    column->addWidget(rest);
    auto* group = new ui::TileGroup;
    group->setObjectName(QStringLiteral("node-reference-list"));
    // A null index gives an empty list, and the dialog still opens with its header and dismiss
    // action.
    const auto entries = request.index ? nodeReferenceEntries(*request.index, request.references)
                                       : std::vector<NodeReferenceEntry>{};
    Container* c = request.container;
    for (const auto& entry : entries) {
        // The title is stored as delta JSON. After conversion to plain text, simplified() folds
        // line breaks and runs of spaces into single spaces, so that the title fits the one line
        // allowed below.
        auto* tile = new ui::ListTile(content::format::deltaJsonToPlainText(entry.holder->title()).simplified(),
                                      referencedProblemLabel(*entry.holder, entry.problemIndex));
        tile->titleLabel()->setMaxLines(1);
        auto* edit = ui::Button::iconButton(QStringLiteral("edit"));
        edit->setObjectName(QStringLiteral("node-reference-edit"));
        tile->setTrailing(edit);
        group->addCustomTile(tile);
        // The editor opens over the page: the dialog closes first.
        const QPointer<QWidget> page(request.context);
        // The entry is captured by copy because the list it comes from is gone when the button is
        // clicked. The flow is tied to the page and not to the dialog, which closes partway
        // through it.
        QObject::connect(edit, &QAbstractButton::clicked, dialog, [dialog, c, entry, page] {
            const QPointer<QWidget> self(dialog);
            startReportedFlow(page, QStringLiteral("NodeReferencedElsewhereDialog.edit"),
                              [c, entry, self](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (!context) co_return;
                                  co_await editor::openReferencingNode(context, *c, entry.holder, entry.problemIndex,
                                                                       [self] {
                                                                           // The dialog may already be gone when the callback
                                                                           // runs; the guarded pointer is then null and there
                                                                           // is nothing to close.
                                                                           if (self) ui::closeModalOf(self);
                                                                       });
                              });
        });
    }
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(group);
    // A long list scrolls within this height instead of stretching the dialog.
    scroll->setMaximumHeight(300);
    column->addWidget(scroll);
    dialog->setBody(body);
    dialog->addDismissAction();
    return dialog;
}

QCoro::Task<> showNodeReferencedElsewhereDialog(editor::BlockingReferencesRequest request) {
    if (!request.context || !request.container) co_return;
    QWidget* context = request.context;
    ui::ModalOptions options;
    options.escapeCloses = false;
    (void)co_await app::dialogs::showAppModal([request] { return buildNodeReferencedElsewhereDialog(request); }, context,
                                              options);
}

}  // namespace workspace

#include "body_fixture.h"

#include "content/editor/node_editor_registry.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/children/child_node_insert_dialog.h"
#include "node_editor/children/child_node_manager_view.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/animated_size_box.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/session/children/child_body_references.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/views/mindmap/workspace/node_context_menu_overlay.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QTest>

#include <algorithm>

namespace {

using namespace node_body_testing;
using node_editor::body::ProblemNodeEditor;
using node_editor::body::SectionNodeEditor;
using node_editor::children::ChildNodeManagerView;
namespace rt = platform::richtext;

// The node references of a body, in document order, as (offset, id).
std::vector<std::pair<qint64, QString>> referencesIn(const rt::RichTextController& body) {
    std::vector<std::pair<qint64, QString>> found;
    qint64 offset = 0;
    for (const auto& op : body.document().ops()) {
        if (op.isEmbed())
            if (const auto id = editor::parseNodePastePayload(op.embed())) found.emplace_back(offset, *id);
        offset += op.length();
    }
    return found;
}

class ChildNodeInsertTest : public NodeBodyTest {
protected:
    // The first node of that kind with children in the seed.
    [[nodiscard]] NodePtr parentOfKind(models::ServerNodeKind kind) const {
        for (const auto& node : state().snapshot().nodes())
            if (node->kind() == kind && !node->childrenIds().empty()) return node;
        return nullptr;
    }
    // A section of the seed with children, else a directory.
    [[nodiscard]] NodePtr sectionWithChildren() const {
        const auto section = parentOfKind(models::ServerNodeKind::section);
        return section ? section : parentOfKind(models::ServerNodeKind::directory);
    }
    // Presses the field's "引入子节点" and waits for the dialog's manager.
    ChildNodeManagerView* openDialog(node_editor::body::BodyRichField* field) {
        field->editor()->setFocus();
        field->setToolbarShown(true);
        runFrames();
        auto* entry = field->toolbar() ? field->toolbar()->findChild<platform::ui::Button*>(
                                             QStringLiteral("node-rich-toolbar-child-nodes-entry"))
                                       : nullptr;
        if (!entry) return nullptr;
        QTest::mouseClick(entry, Qt::LeftButton);
        ChildNodeManagerView* view = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                auto* dialog = host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog"));
                view = dialog ? dialog->findChild<ChildNodeManagerView*>() : nullptr;
                return view != nullptr;
            },
            3000);
        return view;
    }
    // The seeded spectrum loaded, a section with children opened and its
    // body's dialog shown (null where a step failed).
    ChildNodeManagerView* openSectionsDialog() {
        (void)openLoaded();
        const auto parent = sectionWithChildren();
        auto* body = parent ? openBody<SectionNodeEditor>(parent) : nullptr;
        return body ? openDialog(body->bodyField()) : nullptr;
    }
    platform::ui::Button* buttonNamed(QWidget* in, const QString& name) const {
        return in ? in->findChild<platform::ui::Button*>(name) : nullptr;
    }
};

// A section introduces each child at the body's caret: "引入", then "已引入"
// with "定位" and "再次引入"; "定位" goes to the first reference and closes
// the dialog.
TEST_F(ChildNodeInsertTest, ASectionIntroducesAChildTwiceAndLocatesTheFirstReference) {
    (void)openLoaded();
    const auto parent = sectionWithChildren();
    ASSERT_TRUE(parent);
    auto* body = openBody<SectionNodeEditor>(parent);
    ASSERT_TRUE(body);
    const auto& controller = body->bodyController();
    const auto before = referencesIn(*controller);
    auto* view = openDialog(body->bodyField());
    ASSERT_TRUE(view);
    auto* dialog = host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog"));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("引入子节点"));
    EXPECT_TRUE(dialog->findChild<platform::ui::Label*>() != nullptr);
    // A child not referenced yet.
    QString childId;
    for (const auto& id : parent->childrenIds()) {
        const auto text = id.toString();
        if (std::none_of(before.begin(), before.end(), [&](const auto& ref) { return ref.second == text.toLower(); }) &&
            buttonNamed(view, QStringLiteral("child-node-introduce-") + text)) {
            childId = text;
            break;
        }
    }
    ASSERT_FALSE(childId.isEmpty()) << "every child of the seeded node is referenced already";
    // The caret at the start: the block goes there, the caret after it.
    controller->updateSelection(rt::Selection::collapsed(0));
    QTest::mouseClick(buttonNamed(view, QStringLiteral("child-node-introduce-") + childId), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttonNamed(view, QStringLiteral("child-node-locate-") + childId); }, 2000));
    auto refs = referencesIn(*controller);
    ASSERT_EQ(refs.size(), before.size() + 1);
    EXPECT_EQ(refs.front(), std::make_pair(qint64(0), childId.toLower()));
    EXPECT_EQ(controller->selection(), rt::Selection::collapsed(1));
    EXPECT_FALSE(buttonNamed(view, QStringLiteral("child-node-introduce-") + childId));

    // Again, at the end this time.
    controller->updateSelection(rt::Selection::collapsed(controller->length() - 1));
    QTest::mouseClick(buttonNamed(view, QStringLiteral("child-node-introduce-again-") + childId), Qt::LeftButton);
    runFrames();
    refs = referencesIn(*controller);
    EXPECT_EQ(std::count_if(refs.begin(), refs.end(), [&](const auto& ref) { return ref.second == childId.toLower(); }),
              2);

    // "定位": the first one, and the dialog goes.
    controller->updateSelection(rt::Selection::collapsed(controller->length() - 1));
    QTest::mouseClick(buttonNamed(view, QStringLiteral("child-node-locate-") + childId), Qt::LeftButton);
    EXPECT_EQ(controller->selection(), rt::Selection::collapsed(0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog")); }, 2000));
    // The page counts the references as its edit.
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    EXPECT_EQ(editPage->confirmState().semantics, node_editor::NodeEditorConfirmPressSemantics::commitSave);
}

// The stem's toolbar opens the same dialog over the problem node's children;
// its "新增子节点" offers the three kinds and the staging library, and a node
// taken from there is linked and referenced.
TEST_F(ChildNodeInsertTest, TheStemsDialogAddsATakenStagedNodeAndReferencesItAtTheCaret) {
    (void)openLoaded();
    auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* view = openDialog(body->editorAt(body->currentIndex())->stemField());
    ASSERT_TRUE(view);
    const auto rows = view->manager()->children();
    if (rows.empty()) {
        auto* empty = view->findChild<platform::ui::Label*>(QStringLiteral("child-node-manager-empty"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->text(), QStringLiteral("暂无子节点，新增后可引入到当前正文"));
    }
    // A node in the staging library, to take below.
    NodePtr staged;
    const auto& children = rows;
    const auto managed = firstProblemNode();
    for (const auto& node : state().snapshot().nodes())
        if (node->id() != managed->id() && node->kind() == models::ServerNodeKind::problem &&
            std::none_of(children.begin(), children.end(), [&](const auto& row) { return row.node->id() == node->id(); }))
            staged = node;
    ASSERT_TRUE(staged);
    (void)editor::addToPasteBoard(*container, staged);
    // The dialog's body moves to its new size (the list grows by a row).
    auto* sizeBox = host->findChild<platform::ui::AnimatedSizeBox*>();
    ASSERT_TRUE(sizeBox);
    auto* list = view->findChild<QWidget*>(QStringLiteral("child-node-manager-list"));
    const bool grows = !list || list->height() < ChildNodeManagerView::kCompactListHeight;
    const int heightBefore = sizeBox->height();
    auto* add = view->findChild<platform::ui::ListTile*>(QStringLiteral("child-node-add"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QWidget* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = host->findChild<QWidget*>(QStringLiteral("child-node-add-sheet"))) != nullptr; }, 2000));
    for (const auto* name : {"child-node-add-problem", "child-node-add-section", "child-node-add-directory",
                             "child-node-add-staged"})
        EXPECT_TRUE(sheet->findChild<platform::ui::ListTile*>(QString::fromLatin1(name))) << name;

    // Taken, it becomes the last child, is referenced at the stem's caret,
    // and its row says so at once.
    editor::workspaceViewSlots().pasteBoardPicker = [staged](QWidget*, platform::state::Container&)
        -> QCoro::Task<NodePtr> { co_return staged; };
    QTest::mouseClick(sheet->findChild<platform::ui::ListTile*>(QStringLiteral("child-node-add-staged")), Qt::LeftButton);
    const auto locate = QStringLiteral("child-node-locate-") + staged->id().toString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return buttonNamed(view, locate) != nullptr; }, 3000))
        << "the taken node's row still offers 引入";
    const auto stem = body->editorAt(body->currentIndex())->stemField()->controller();
    const auto refs = referencesIn(*stem);
    EXPECT_TRUE(std::any_of(refs.begin(), refs.end(),
                            [&](const auto& ref) { return ref.second == staged->id().toString().toLower(); }));
    const auto after = view->manager()->children();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().node->id(), staged->id());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sizeBox->isAnimating(); }, 2000));
    EXPECT_EQ(sizeBox->height(), sizeBox->targetSize().height());
    if (grows) EXPECT_GT(sizeBox->height(), heightBefore);
    platform::ui::closeModalOf(view);
    runFrames();
}

// A row's menu lies over the whole window, not inside the dialog: when the
// dialog goes (Escape, which the menu does not take), the menu goes with it
// instead of staying over the editor behind.
TEST_F(ChildNodeInsertTest, ARowsMenuGoesWithTheDialog) {
    auto& viewSlots = editor::workspaceViewSlots();
    const auto before = viewSlots.nodeContextMenu;
    viewSlots.nodeContextMenu = workspace::showNodeContextMenu;
    auto* view = openSectionsDialog();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->topModal() && host->topModal()->presence() >= 1; }, 2000));
    const auto rows = view->manager()->children();
    ASSERT_FALSE(rows.empty());
    auto* tile = view->findChild<QWidget*>(QStringLiteral("child-node-tile-") + rows.front().node->id().toString());
    ASSERT_TRUE(tile);
    QTest::mousePress(tile, Qt::RightButton, {}, QPoint(20, tile->height() / 2));
    workspace::NodeContextMenuOverlay* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            runFrames();
            menu = host->findChild<workspace::NodeContextMenuOverlay*>();
            return menu && menu->menu()->controller()->isOpen();
        },
        3000));
    const QPointer<workspace::NodeContextMenuOverlay> shown(menu);

    QTest::keyClick(host->topModal(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog")); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown; }, 2000)) << "the menu stayed after the dialog closed";
    viewSlots.nodeContextMenu = before;
}

// The registry holds the editor's scope while the dialog is open; it is
// released when it closes, also after a failure, and a newer scope taken
// meanwhile stays. The dialog goes with its editor.
TEST_F(ChildNodeInsertTest, TheRegistryScopeIsReleasedOnCloseAndOnFailureButANewerOneStays) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    content::editor::NodeEditorRegistry registry;
    auto body = rt::RichTextController::create(rt::Delta().insert(QStringLiteral("正文\n")));
    std::vector<QString> steps;
    const auto request = [&](QWidget* context) {
        return node_editor::children::ChildNodeInsertRequest{
            .context = context,
            .container = container.get(),
            .controller = body,
            .args = {.spectrumId = state().spectrum()->id().value_or(0), .node = node, .index = state().mindMapIndexPtr()},
            .index = state().mindMapIndexPtr(),
            .node = node,
            .registry = [&registry] { return &registry; },
            .scope = app::dialogs::AppFocusScope::contentEditor,
            .editorNodeKey = QStringLiteral("page-key"),
            .beforeOpen = [&] { steps.push_back(QStringLiteral("before")); },
            .onStart = [&] { steps.push_back(QStringLiteral("start:") + registry.pendingKey().value_or(QString())); },
            .afterClose = [&] { steps.push_back(QStringLiteral("after:") + registry.pendingKey().value_or(QString())); }};
    };

    auto shown = node_editor::children::showChildNodeInsertDialog(request(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 1; }, 2000));
    EXPECT_EQ(registry.pendingKey(), QStringLiteral("page-key"));
    platform::ui::closeModalOf(host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 2000));
    EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("before"), QStringLiteral("start:page-key"),
                                           QStringLiteral("after:")}));

    // A newer scope taken while the dialog is open keeps its data.
    steps.clear();
    auto again = node_editor::children::showChildNodeInsertDialog(request(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 1; }, 2000));
    (void)registry.requestPendingFocus(app::dialogs::AppFocusScope::sectionEditor, QStringLiteral("other"));
    platform::ui::closeModalOf(host->findChild<platform::ui::Dialog*>(QStringLiteral("child-node-insert-dialog")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isReady(); }, 2000));
    EXPECT_EQ(registry.pendingKey(), QStringLiteral("other"));

    // The editor that opened it goes: so does the dialog, with the clean-up.
    steps.clear();
    auto* field = new QWidget(page);
    auto closing = node_editor::children::showChildNodeInsertDialog(request(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 1; }, 2000));
    delete field;
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isReady(); }, 2000)) << "the dialog outlived its editor";
    EXPECT_EQ(steps.back(), QStringLiteral("after:"));

    // No overlay host around the context: the dialog cannot open, and the
    // clean-up still runs before the failure passes on.
    steps.clear();
    (void)registry.requestPendingFocus(app::dialogs::AppFocusScope::contentEditor, QStringLiteral("x"));
    QWidget orphan;
    auto failing = node_editor::children::showChildNodeInsertDialog(request(&orphan));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing.isReady(); }, 2000));
    EXPECT_ANY_THROW(testing_support::awaitTask(std::move(failing)));
    EXPECT_FALSE(registry.pendingKey().has_value());
    EXPECT_EQ(steps.back(), QStringLiteral("after:"));
    body->dispose();
}

// The dialog in both themes, for looking at: a section's children before and
// after one is introduced.
class ChildNodeInsertRenderTest : public ChildNodeInsertTest, public testing::WithParamInterface<platform::ui::Brightness> {
protected:
    void SetUp() override {
        ChildNodeInsertTest::SetUp();
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
        window->resize(1100, 800);
    }
    void render(const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(300);
        EXPECT_TRUE(testing_support::saveRender(
            *window, "child_node_insert_" + name + "_" +
                         (GetParam() == platform::ui::Brightness::light ? "light" : "dark")));
    }
};

TEST_P(ChildNodeInsertRenderTest, TheSectionsChildrenBeforeAndAfterOneIsIntroduced) {
    auto* view = openSectionsDialog();
    ASSERT_TRUE(view);
    render("section_children");
    const auto rows = view->manager()->children();
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
        if (auto* introduce = buttonNamed(view, QStringLiteral("child-node-introduce-") + row.node->id().toString())) {
            QTest::mouseClick(introduce, Qt::LeftButton);
            break;
        }
    runFrames();
    render("section_introduced");
    // "新增子节点" over it: a section is offered only the staging library.
    QTest::mouseClick(view->findChild<platform::ui::ListTile*>(QStringLiteral("child-node-add")), Qt::LeftButton);
    QWidget* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = host->findChild<QWidget*>(QStringLiteral("child-node-add-sheet"))) != nullptr; }, 2000));
    EXPECT_FALSE(sheet->findChild<platform::ui::ListTile*>(QStringLiteral("child-node-add-problem")));
    render("section_add_sheet");
    platform::ui::closeModalOf(sheet);
    runFrames();
    platform::ui::closeModalOf(view);
    runFrames();
}

INSTANTIATE_TEST_SUITE_P(Themes, ChildNodeInsertRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark),
                         [](const testing::TestParamInfo<platform::ui::Brightness>& info) {
                             return std::string(info.param == platform::ui::Brightness::light ? "light" : "dark");
                         });

}  // namespace

namespace {

using namespace node_body_testing;

// Outside any node edit page (no session to rebuild it), a row still turns
// to "已引入" as soon as its reference is in the body.
TEST_F(ChildNodeInsertTest, ARowFollowsTheBodyAlone) {
    (void)openLoaded();
    auto parent = parentOfKind(models::ServerNodeKind::problem);
    if (!parent) parent = sectionWithChildren();
    ASSERT_TRUE(parent);
    auto body = rt::RichTextController::create(rt::Delta().insert(QStringLiteral("正文\n")));
    auto shown = node_editor::children::showChildNodeInsertDialog(
        {.context = page,
         .container = container.get(),
         .controller = body,
         .args = {.spectrumId = state().spectrum()->id().value_or(0), .node = parent, .index = state().mindMapIndexPtr()},
         .index = state().mindMapIndexPtr(),
         .node = parent});
    ChildNodeManagerView* view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (view = host->findChild<ChildNodeManagerView*>()) != nullptr; }, 2000));
    const auto child = view->manager()->children().front().node;
    const QString id = child->id().toString();
    QTest::mouseClick(buttonNamed(view, QStringLiteral("child-node-introduce-") + id), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return buttonNamed(view, QStringLiteral("child-node-locate-") + id); }, 2000));
    platform::ui::closeModalOf(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 2000));
    body->dispose();
}

}  // namespace

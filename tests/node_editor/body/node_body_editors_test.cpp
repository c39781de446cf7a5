#include "body_fixture.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/page_context.h"
#include "content/format/canonical_delta.h"
#include "node_editor/body/problem_field_focus.h"
#include "platform/async/microtask.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/fields/compact_format_toolbar.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_bar.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "support/server/await_task.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using node_editor::body::BodyRichField;
using node_editor::body::ProblemContentEditor;
using node_editor::body::ProblemNodeEditor;
using node_editor::body::SectionNodeEditor;
namespace rt = platform::richtext;

// The first problem's answer as the page's content state holds it.
QString firstAnswerInContent(platform::state::Container& container, node_editor::NodeEditPage& page) {
    // The provider is keyed by the page's own arguments, so this reads the state that page works
    // on. Problem 0 is taken unchecked: the node must have at least one problem.
    const node_editor::EditContentKey key{page.inputs().args};
    return container.read(node_editor::editContentProvider(key)).value().problems[0]->content()->answer();
}

// Embeds add nothing to the result, so its offsets agree with the document's only up to the first
// embed.
QString plainOf(const rt::RichTextController& controller) {
    QString text;
    for (const auto& op : controller.document().ops())
        if (op.isText()) text += op.text();
    return text;
}

TEST_F(NodeBodyTest, AProblemNodeShowsOneTabPerProblemOverItsStemAndAnswer) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->tabBar()->count(), int(node->problems().size()));
    for (int i = 0; i < int(node->problems().size()); ++i) {
        auto* editor = body->editorAt(i);
        ASSERT_TRUE(editor) << i;
        // The fields edit the problem's editor state's own controllers.
        const auto state = container->read(node_editor::problemEditorProvider(
            {host->findChild<node_editor::NodeEditPage*>()->inputs().args,
             node_editor::problemKeyOf(node->problems()[i])}));
        ASSERT_TRUE(state.valueOrNull());
        // Compares the controllers themselves, not their text: a field with a copy would show the
        // same text but keep its edits from the page.
        EXPECT_EQ(editor->stemField()->controller(), state.valueOrNull()->contentController);
        EXPECT_EQ(editor->answerField()->controller(), state.valueOrNull()->answerController);
    }
    // The second argument is the zero-based index of the tab: an unnamed problem at 2 becomes "题目
    // 3", while a name is shown as it is, without a number.
    EXPECT_EQ(node_editor::body::problemTabLabel(node->problems()[0]->copyWith({.name = QString()}), 2),
              QStringLiteral("题目 3"));
    EXPECT_EQ(node_editor::body::problemTabLabel(node->problems()[0]->copyWith({.name = QStringLiteral("变式")}), 0),
              QStringLiteral("变式"));
}

TEST_F(NodeBodyTest, EditingTheStemAndAnotherProblemsAnswerMarksThePageAndConfirmSavesBoth) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    // The state before typing, so that the switch to commitSave below can be put down to the edit.
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
    typeAtEnd(body->editorAt(0)->stemField()->editor(), QStringLiteral("stem-edit"));
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    EXPECT_TRUE(notifier()->nodesEditedSinceSave.contains(node->id()));
    // With a single problem last is 0 and only the stem is edited and checked; the steps on a
    // second tab are skipped.
    const int last = int(node->problems().size()) - 1;
    if (last > 0) {
        QTest::mouseClick(body->tabBar()->tabButton(last), Qt::LeftButton);
        EXPECT_EQ(body->currentIndex(), last);
        typeAtEnd(body->editorAt(last)->answerField()->editor(), QStringLiteral("answer-edit"));
    }
    // The stem's edit was made on a tab that may no longer be the active one, so a single confirm
    // has to collect the edits of all tabs.
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    const auto saved = state().findNode(node->id());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->problems()[0]->content()->content().contains(QStringLiteral("stem-edit")));
    // Every embed of the stem is saved with it (a canonical form that drops
    // tables would lose them).
    const auto tablesIn = [](const QString& text) { return text.count(QStringLiteral("\"table\":")); };
    // Without a table in the original stem, the comparison below would hold as 0 == 0 and prove
    // nothing.
    ASSERT_GT(tablesIn(node->problems()[0]->content()->content()), 0);
    EXPECT_EQ(tablesIn(saved->problems()[0]->content()->content()), tablesIn(node->problems()[0]->content()->content()));
    if (last > 0) {
        EXPECT_TRUE(saved->problems()[last]->content()->answer().contains(QStringLiteral("answer-edit")));
        // The edit has to land on its own problem only, not on the first one as well.
        EXPECT_FALSE(saved->problems()[0]->content()->answer().contains(QStringLiteral("answer-edit")));
    }
}

// A stem typed in the editor and confirmed goes to the server at the next
// sync: the saved problem is marked for update, so the sync sends its
// content and the server answers with the content's new version.
TEST_F(NodeBodyTest, AConfirmedStemEditReachesTheServerAtTheNextSync) {
    (void)openLoaded();
    NodePtr node;
    // Goes up only for problem nodes that have problems, so the loop stops at the second of these.
    // With fewer than two, node stays null and the assertion after the loop fails.
    int seen = 0;
    for (const auto& candidate : state().snapshot().nodes())
        if (candidate->kind() == models::ServerNodeKind::problem && !candidate->problems().empty() && ++seen == 2) {
            node = candidate;
            break;
        }
    ASSERT_TRUE(node);
    // Kept from before the edit: after the sync the problem must have another contentId and name
    // this one as its previousContentId.
    const auto oldContentId = node->problems()[0]->contentId();
    ASSERT_TRUE(oldContentId);
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    typeAtEnd(body->editorAt(0)->stemField()->editor(), QStringLiteral("stem-for-server"));
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    // The sync sends what confirm has stored, so it must not start before the confirm is through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));

    auto service = container->read(editor::mindmapSaveServiceProvider.notifier());
    // The sync is awaited to its end, so the recorded requests and the updated state can be read
    // right after it.
    testing_support::awaitTask(service->sync(false, std::make_shared<app::dialogs::WidgetPageContext>(page.data())));
    const auto syncs = server.requestsTo(QStringLiteral("node"), QStringLiteral("sync"));
    ASSERT_EQ(syncs.size(), 1u);
    bool sent = false;
    // The edited content may share the request with others, so all new contents are searched for
    // the typed text.
    for (const auto& content : syncs[0].args["snapshot"]["newProblemContents"])
        sent = sent || QString::fromStdString(content["content"].get<std::string>()).contains(u"stem-for-server");
    EXPECT_TRUE(sent) << "the edited content is among the contents the sync sends";
    const auto synced = state().findNode(node->id());
    ASSERT_TRUE(synced);
    EXPECT_NE(synced->problems()[0]->contentId(), oldContentId) << "the server saved a new version of the content";
    EXPECT_EQ(synced->problems()[0]->previousContentId(), oldContentId);
    // Still set, this mark would have the content count as unsent although the server has already
    // answered with its new version.
    EXPECT_FALSE(synced->problems()[0]->needUpdate());
}

TEST_F(NodeBodyTest, UndoingTheStemEditLeavesThePageClean) {
    (void)openLoaded();
    auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    const auto& controller = body->editorAt(0)->stemField()->controller();
    const auto length = controller->document().length();
    controller->replace(0, 0, rt::Delta().insert(QStringLiteral("x")));
    runFrames();
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    // Takes the "x" out with an ordinary second edit, not through the undo history. The page gets
    // back to zeroWritePop only if it compares the content instead of noting that something has
    // changed.
    controller->replace(0, 1, rt::Delta());
    runFrames();
    EXPECT_EQ(controller->document().length(), length);
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
}

TEST_F(NodeBodyTest, TheToolbarFollowsTheFocusedFieldOfTheActiveProblem) {
    using app::dialogs::AppFocusScope;
    (void)openLoaded();
    auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* editor = body->editorAt(body->currentIndex());
    // Reads the provider anew on each call, as the active scope changes between the checks.
    const auto scope = [&] { return container->read(app::dialogs::activeScopeProvider); };
    // Something outside the editors that takes the focus (a popover, another pane).
    auto* sink = new QLineEdit(host);
    // A hidden widget does not get the focus, so it has to be shown. As a child of host it is
    // deleted along with it.
    sink->show();
    const auto editPageFocusSink = [sink] { return sink; };
    // Nothing focused: no toolbar.
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::none);
    // The toolbar may not have been built yet, so a null toolbar counts as hidden.
    EXPECT_FALSE(editor->stemField()->toolbar() && !editor->stemField()->toolbar()->isHidden());
    editor->stemField()->editor()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::contentEditor);
    ASSERT_TRUE(editor->stemField()->toolbar());
    EXPECT_FALSE(editor->stemField()->toolbar()->isHidden());
    EXPECT_EQ(scope().scope, AppFocusScope::contentEditor);
    EXPECT_EQ(scope().controller, editor->stemField()->controller());
    // The answer's toolbar does not exist until its field becomes the target, so there is nothing
    // yet that could be hidden.
    EXPECT_FALSE(editor->answerField()->toolbarWidget());
    editor->answerField()->editor()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->toolbarTarget(), ProblemContentEditor::Target::answer);
    EXPECT_EQ(scope().scope, AppFocusScope::answerEditor);
    // The stem's toolbar is hidden, not destroyed, when the target moves on, so it can be
    // dereferenced here.
    EXPECT_TRUE(editor->stemField()->toolbar()->isHidden());
    // The answer's own small toolbar, never the rich one.
    ASSERT_TRUE(editor->answerField()->compactToolbar());
    EXPECT_FALSE(editor->answerField()->compactToolbar()->isHidden());

    // A press on the stem's toolbar while something else takes the focus:
    // the stem stays the target, pinned for 300 ms, and gets the focus back
    // after the frame.
    editor->stemField()->editor()->setFocus();
    QCoreApplication::processEvents();
    QTest::mousePress(editor->stemField()->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(editor->stemField()->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    // Asserted before the focus moves, because the pin is what has to hold the target in the next
    // step.
    ASSERT_EQ(editor->fieldFocus()->pinnedScope(), AppFocusScope::contentEditor);
    editPageFocusSink()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::contentEditor) << "pinned";
    EXPECT_FALSE(editor->stemField()->toolbar()->isHidden());
    runFrames();
    EXPECT_TRUE(editor->stemField()->editor()->hasFocus()) << "the focus comes back after the frame";
    // 350 ms outlasts the 300 ms of the pin. Without the wait, the next change of focus would
    // still leave the stem as the target.
    QTest::qWait(350);
    EXPECT_FALSE(editor->fieldFocus()->pinnedScope()) << "the pin lapses after 300 ms";
    editPageFocusSink()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::none);
    EXPECT_TRUE(editor->stemField()->toolbar()->isHidden());
    EXPECT_EQ(scope().scope, AppFocusScope::none);

    // With the stem focused and the answer's popover open, the answer is the
    // target only while the active scope is the answer's.
    editor->stemField()->editor()->setFocus();
    QCoreApplication::processEvents();
    // The popover is only reported, not opened: the target changes to the answer while the
    // keyboard focus stays in the stem.
    editor->fieldFocus()->onToolbarPopoverChanged(true, AppFocusScope::answerEditor);
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::answerEditor);
    container->read(app::dialogs::activeScopeProvider.notifier())
        ->setActive(AppFocusScope::contentEditor, editor->stemField()->controller());
    // The popover is still reported as open here, so it is the change of the active scope alone
    // that gives the target back to the stem.
    EXPECT_EQ(editor->fieldFocus()->target(), AppFocusScope::contentEditor);
    editor->fieldFocus()->onToolbarPopoverChanged(false, AppFocusScope::answerEditor);
    // Longer than a pin can last, so the next block starts without one from the steps above.
    QTest::qWait(350);

    // An editor that stops being the active one lets the focus go after the
    // frame and shows no toolbar.
    editor->stemField()->editor()->setFocus();
    QCoreApplication::processEvents();
    body->setActive(false);
    // The toolbar goes at once and the focus only after the frame, so the two are checked on
    // either side of runFrames().
    EXPECT_TRUE(editor->stemField()->toolbar()->isHidden());
    runFrames();
    EXPECT_FALSE(editor->stemField()->editor()->hasFocus());
    EXPECT_NE(scope().scope, AppFocusScope::contentEditor);
}

// The answer is mirrored into the page's content and the problem's editor
// state on each change (the stem is not); an answer that is not in the
// canonical form is rewritten at once, its text and caret kept.
TEST_F(NodeBodyTest, TheAnswerIsMirroredCanonicallyAndTheStemIsNot) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    const node_editor::EditContentKey contentKey{editPage->inputs().args};
    // The content state is keyed by the page, the editor state by page and problem. An answer is
    // held in both, and the two copies have to agree.
    const node_editor::ProblemEditorKey problemKey{editPage->inputs().args, node_editor::problemKeyOf(node->problems()[0])};
    const auto contentAnswer = [&] { return firstAnswerInContent(*container, *editPage); };
    const auto stateAnswer = [&] {
        return container->read(node_editor::problemEditorProvider(problemKey)).value().problem->content()->answer();
    };
    const auto stemBefore = container->read(node_editor::editContentProvider(contentKey)).value().problems[0]->content()->content();

    typeAtEnd(body->editorAt(0)->answerField()->editor(), QStringLiteral("a1"));
    EXPECT_TRUE(contentAnswer().contains(u"a1"));
    EXPECT_TRUE(stateAnswer().contains(u"a1"));
    // The canonical form has to be a fixed point: formatting the mirrored answer once more must
    // change nothing.
    EXPECT_EQ(contentAnswer(), content::format::canonicalDeltaJson(contentAnswer(), content::format::MissingTemplateId::keepNull));
    typeAtEnd(body->editorAt(0)->stemField()->editor(), QStringLiteral("s1"));
    // The typed "s1" is in the stem's controller only; the content state still has the text from
    // before the typing.
    EXPECT_EQ(container->read(node_editor::editContentProvider(contentKey)).value().problems[0]->content()->content(),
              stemBefore);

    // A pasted colour and heading are not part of an answer.
    const auto& answer = body->editorAt(0)->answerField()->controller();
    // Replaces nothing at offset 0, so this is a pure insertion, with the caret left behind "红" at
    // offset 1. Bold is included to show that the rewrite takes out the colour and the heading but
    // not all formatting.
    answer->replace(0, 0,
                    rt::Delta()
                        .insert(QStringLiteral("红"), rt::Json::object({{"color", "#ff0000"}, {"bold", true}}))
                        .insert(QStringLiteral("\n"), rt::Json::object({{"header", 1}})),
                    rt::Selection::collapsed(1));
    // Read before the microtasks are drained, so this is the caret as it was ahead of the rewrite.
    const auto caret = answer->selection();
    platform::async::drainMicrotasks();
    const auto ops = answer->document().ops();
    ASSERT_FALSE(ops.empty());
    // The rewrite may take away attributes but no characters: the line break that carried the
    // heading has to stay.
    EXPECT_EQ(plainOf(*answer).left(2), QStringLiteral("红\n"));
    for (const auto& op : ops) {
        EXPECT_FALSE(op.attributes().contains("color"));
        EXPECT_FALSE(op.attributes().contains("header"));
    }
    EXPECT_TRUE(ops.front().attributes().value("bold", false));
    EXPECT_EQ(answer->selection(), caret) << "the caret stays where it was";
    // Only the beginning is compared, because the problem's own answer follows the pasted text.
    EXPECT_TRUE(contentAnswer().startsWith(QStringLiteral(R"([{"insert":"红","attributes":{"bold":true}})")))
        << contentAnswer().toStdString();
    EXPECT_EQ(contentAnswer(), stateAnswer());
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
}

// The answer's own Ctrl+Z takes back a paste together with its canonical
// rewrite, and Ctrl+Shift+Z brings both back; the mirrored text follows.
TEST_F(NodeBodyTest, TheAnswersUndoTakesBackAPasteWithItsRewriteAndRedoBringsItBack) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    const auto contentAnswer = [&] { return firstAnswerInContent(*container, *editPage); };
    auto* field = body->editorAt(0)->answerField();
    const auto& answer = field->controller();
    typeAtEnd(field->editor(), QStringLiteral("a1"));
    // The document before the paste. Together with pasted, taken after the rewrite, it is one of
    // the two states that undo and redo have to hit exactly.
    const auto typed = answer->document();
    const auto typedAnswer = contentAnswer();

    answer->replace(0, 0, rt::Delta().insert(QStringLiteral("红"), rt::Json::object({{"color", "#ff0000"}})),
                    rt::Selection::collapsed(1));
    platform::async::drainMicrotasks();
    const auto pasted = answer->document();
    ASSERT_EQ(plainOf(*answer).left(1), QStringLiteral("红"));
    // Makes sure that pasted holds the rewritten text; with the colour still in it, the redo would
    // be measured against the raw paste.
    ASSERT_FALSE(pasted.ops().front().attributes().contains("color"));

    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        field->editor()->setFocus();
        QTest::keyClick(field->editor(), Qt::Key_Z, modifiers);
        // Drained on both sides of the event loop: first what the key press has queued, then what
        // the processed events have queued in turn.
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
    };
    // A single press has to go back over two changes, the paste and its rewrite. Stopping after
    // the first would bring back "红" with its colour.
    press(Qt::ControlModifier);
    EXPECT_EQ(answer->document(), typed) << plainOf(*answer).toStdString();
    EXPECT_EQ(contentAnswer(), typedAnswer);
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(answer->document(), pasted) << plainOf(*answer).toStdString();
    EXPECT_TRUE(contentAnswer().startsWith(QStringLiteral(R"([{"insert":"红)"))) << contentAnswer().toStdString();
    // The first press takes off the paste that the redo brought back, the second goes one step
    // further to the typed "a1".
    press(Qt::ControlModifier);
    press(Qt::ControlModifier);
    EXPECT_FALSE(plainOf(*answer).contains(u"a1")) << "the typing is undone next";
}

TEST_F(NodeBodyTest, TypedTodoInTheStemIsRemovedAndOpensTheTodoDialog) {
    (void)openLoaded();
    auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    const auto before = plainOf(*stem->controller());
    typeAtEnd(stem->editor(), QStringLiteral("/todo"));
    // The trigger has left the text before the dialog is waited for, and comparing the whole text
    // shows that nothing else went with it.
    EXPECT_EQ(plainOf(*stem->controller()), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->window()->findChild<content::embeds::TodoEditDialog*>() != nullptr; },
                                3000));
    (void)platform::ui::closeModalOf(host->window()->findChild<content::embeds::TodoEditDialog*>());
    // Lets the closing of the dialog run its events while the fixture is still up.
    QCoreApplication::processEvents();
}

TEST(TodoTrigger, OnlyTheExactTextRightBeforeACollapsedCaretIsConsumed) {
    // The field left is the text expected after the call; for a trigger that is not consumed it
    // equals the input.
    struct Case {
        QString text;
        rt::Selection selection;
        bool consumed;
        QString left;
    };
    const Case cases[] = {
        {QStringLiteral("ab/todo\n"), rt::Selection::collapsed(7), true, QStringLiteral("ab\n")},
        {QStringLiteral("/todo\n"), rt::Selection::collapsed(5), true, QStringLiteral("\n")},
        {QStringLiteral("/TODO\n"), rt::Selection::collapsed(5), false, QStringLiteral("/TODO\n")},
        {QStringLiteral("/todo\n"), rt::Selection{0, 5}, false, QStringLiteral("/todo\n")},
        {QStringLiteral("todo\n"), rt::Selection::collapsed(4), false, QStringLiteral("todo\n")},
        {QStringLiteral("/todox\n"), rt::Selection::collapsed(6), false, QStringLiteral("/todox\n")},
    };
    for (const auto& c : cases) {
        auto controller = rt::RichTextController::create(rt::Delta().insert(c.text), c.selection);
        EXPECT_EQ(node_editor::body::consumeTodoTrigger(*controller), c.consumed) << c.text.toStdString();
        EXPECT_EQ(plainOf(*controller), c.left) << c.text.toStdString();
        // No page or provider looks after this controller, so the loop disposes of it itself.
        controller->dispose();
    }
}

TEST_F(NodeBodyTest, ASectionBodyEditsItsIntroAndConfirmSavesIt) {
    (void)openLoaded();
    const auto node = nodeOfKind(models::ServerNodeKind::section);
    ASSERT_TRUE(node);
    auto* body = openBody<SectionNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
    // The toolbar does not exist before the field is first used, so its absence is checked here
    // and not that it is hidden.
    EXPECT_FALSE(body->bodyField()->toolbar());
    typeAtEnd(body->bodyField()->editor(), QStringLiteral("intro-edit"));
    ASSERT_TRUE(body->bodyField()->toolbar());
    EXPECT_FALSE(body->bodyField()->toolbar()->isHidden());
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    // What the commit writes: the intro editor's text with the node's media
    // index, no problems, and the open to-dos counted (the seed has none).
    const auto built = editPage->buildEditedNode();
    EXPECT_TRUE(built->introBody().value_or(QString()).contains(QStringLiteral("intro-edit")));
    EXPECT_TRUE(built->problems().empty());
    // Compares only the number of index entries; a node without a list counts as having an empty
    // one.
    EXPECT_EQ(built->introBodyCosIndexes().value_or(std::vector<editor::CosIndexPtr>{}).size(),
              node->introBodyCosIndexes().value_or(std::vector<editor::CosIndexPtr>{}).size());
    EXPECT_EQ(built->todoCount(), 0);
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // Read from the stored state once the page is done, so the text has been through the commit
    // and not only through the editor.
    const auto saved = state().findNode(node->id())->introBody().value_or(QString());
    EXPECT_TRUE(saved.contains(QStringLiteral("intro-edit")));
    const auto tablesIn = [](const QString& text) { return text.count(QStringLiteral("\"table\":")); };
    // Equal counts would also come from a text without any table, so the next check asks for more
    // than zero.
    EXPECT_EQ(tablesIn(saved), tablesIn(node->introBody().value_or(QString())));
    EXPECT_GT(tablesIn(saved), 0);
}

}  // namespace

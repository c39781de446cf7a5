/*
 * Checks the tabs over a node's problems: first the rules for moving and deleting on plain lists,
 * then adding, moving, deleting, naming and scrolling in an open page. The rules are functions
 * that take a list and the shown index and give back an edit, or nothing when there is nothing to
 * do. The page tests press toolbar buttons or call the same operations with the page's key, then
 * compare the tabs, the list the page holds and the spectrum in edit. The node in the spectrum
 * takes over the page's list on confirm, whereas the flows of a deleted problem leave the spectrum
 * at once. Widgets follow the data with a delay, so the helpers run frames or wait before the
 * tests look.
 */
#include "body_fixture.h"

#include "app/shared_views/help_topic_card.h"
#include "content/toolbar/problem_name_dialog.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_tab_actions.h"
#include "node_editor/body/problem_tabs_toolbar.h"
#include "platform/core/failure.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using node_editor::body::ProblemNodeEditor;
using node_editor::body::ProblemTabsToolbar;
using editor::ProblemPtr;

// Names the problems by position, so that an order reads as a word: a count of 4 gives ABCD. They
// carry nothing but the name.
std::vector<ProblemPtr> namedProblems(int count) {
    std::vector<ProblemPtr> problems;
    for (int i = 0; i < count; ++i) problems.push_back(models::Problem::create({.name = QString(QChar(u'A' + i))}));
    return problems;
}

// A problem without a name shows as a question mark, so it can't drop out of the word unnoticed.
QString namesOf(const std::vector<ProblemPtr>& problems) {
    QString names;
    for (const auto& problem : problems) names += problem->name().value_or(QStringLiteral("?"));
    return names;
}

// Each row starts from ABCD. A move takes the problem out first and then puts it in at the target
// index of what is left: from 0 to 2 leaves BCD and gives BCAD. The index that comes back points
// at the problem shown before, so B, shown at 1, is now at 0.
TEST(ProblemListEdits, MoveAndDeleteKeepTheShownProblemByTheIndexRules) {
    struct Move {
        // current is the shown index before the move, and shown below is the one expected after
        // it.
        int current, from, to;
        QString order;
        int shown;
    };
    // In the fourth row C is shown at 2; D goes from 3 to the front and pushes C to 3. In the last
    // row the target 9 is cut to 3, the last place, and A is shown there.
    const Move moves[] = {
        {1, 1, 0, "BACD", 0},   // the current one moves with itself
        {1, 1, 2, "ACBD", 2},
        {1, 0, 2, "BCAD", 0},   // a < current <= b: one to the front
        {2, 3, 0, "DABC", 3},   // b <= current < a: one to the back
        {0, 2, 3, "ABDC", 0},   // elsewhere: unchanged
        {0, 0, 9, "BCDA", 3},   // the target is clamped
    };
    for (const auto& m : moves) {
        const auto edit = node_editor::body::problemsAfterMove(namedProblems(4), m.current, m.from, m.to);
        ASSERT_TRUE(edit) << m.from << "->" << m.to;
        EXPECT_EQ(namesOf(edit->problems), m.order) << m.from << "->" << m.to;
        EXPECT_EQ(edit->currentIndex, m.shown) << m.from << "->" << m.to;
    }
    // A move onto its own place, or within a list of one, gives no edit at all instead of an
    // unchanged list.
    EXPECT_FALSE(node_editor::body::problemsAfterMove(namedProblems(4), 0, 2, 2));
    EXPECT_FALSE(node_editor::body::problemsAfterMove(namedProblems(1), 0, 0, 1));
    // The source is not clamped as the target is: 3 is one past the end of three problems and
    // throws, with the argument's name in the message.
    try {
        (void)node_editor::body::problemsAfterMove(namedProblems(3), 0, 3, 0);
        ADD_FAILURE() << "no index error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("fromIndex"))) << error.message().toStdString();
    }

    struct Delete {
        // current is the shown index before the deletion, and index is the problem that goes.
        int current, index;
        QString left;
        int shown;
    };
    // In the second row B goes from 1 and C moves up into its place, so the index stays 1 while
    // the shown problem changes. In the third C is shown at 2; A goes, and C is found at 1.
    const Delete deletes[] = {
        {3, 3, "ABC", 2},  // the last one, current: the new last one
        {1, 1, "ACD", 1},  // the current one: the same position
        {2, 0, "BCD", 1},  // one before: the same problem stays shown
        {1, 3, "ABC", 1},  // one after: unchanged
    };
    for (const auto& d : deletes) {
        const auto edit = node_editor::body::problemsAfterDelete(namedProblems(4), d.current, d.index);
        ASSERT_TRUE(edit) << d.index;
        EXPECT_EQ(namesOf(edit->problems), d.left) << d.index;
        EXPECT_EQ(edit->currentIndex, d.shown) << d.index;
    }
    // The last problem is kept: the answer is no edit, not an empty list.
    EXPECT_FALSE(node_editor::body::problemsAfterDelete(namedProblems(1), 0, 0));
    // Two problems would allow a deletion, so it is the index alone that makes this call throw.
    try {
        (void)node_editor::body::problemsAfterDelete(namedProblems(2), 0, -1);
        ADD_FAILURE() << "no index error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("index"))) << error.message().toStdString();
    }
}

class ProblemTabsTest : public NodeBodyTest {
protected:
    ProblemNodeEditor* openFirstProblemNode() {
        (void)openLoaded();
        node = firstProblemNode();
        return openBody<ProblemNodeEditor>(node);
    }
    [[nodiscard]] node_editor::NodeEditPage* editPage() const { return host->findChild<node_editor::NodeEditPage*>(); }
    // Three problems whose names make a tab row far wider than a pane.
    ProblemNodeEditor* openProblemsWithLongNames() {
        auto* body = openFirstProblemNode();
        if (!body) return nullptr;
        ensureProblems(body, 3);
        const node_editor::EditContentKey key{editPage()->inputs().args};
        for (int i = 0; i < 3; ++i) {
            const auto problem = contentProblems()[i];
            // The problem is found by its slot key, and the list is read again at each turn
            // because the save before it replaced a problem. EXPECT is used since ASSERT returns
            // no value and can't stand in a method that has a result.
            EXPECT_TRUE(node_editor::body::saveProblemName(
                *container, key, editor::ProblemSlotIdentity::of(*problem).key, problem->name(),
                QStringLiteral("斜面上物块在水平拉力与滑动摩擦力共同作用下的受力分析%1").arg(i), [] {}));
        }
        return body;
    }
    [[nodiscard]] QStringList tabLabels(ProblemNodeEditor* body) const {
        QStringList labels;
        for (int i = 0; i < body->tabBar()->count(); ++i)
            labels << body->tabBar()->tabButton(i)->accessibleName();
        return labels;
    }
    // The list as the open page holds it, which runs ahead of the node in the spectrum until
    // confirm. It is empty while the content has not loaded, so index into it only once the page
    // is open.
    [[nodiscard]] std::vector<ProblemPtr> contentProblems() const {
        const auto value = container->read(node_editor::editContentProvider({editPage()->inputs().args}));
        return value.valueOrNull() ? value.valueOrNull()->problems : std::vector<ProblemPtr>{};
    }
    // Blank problems added until the node holds `count`.
    void ensureProblems(ProblemNodeEditor* body, int count) {
        while (body->problemCount() < count) node_editor::body::addProblem(*container, {editPage()->inputs().args});
        // The editors of tabs that are not shown may come later than their tabs. Without this wait
        // a test could take a null editor for the last problem.
        runFrames();
        ASSERT_TRUE(QTest::qWaitFor([&] { return body->editorAt(count - 1) != nullptr; }, 3000));
    }
    // The click only starts the save. The tests look up the saved node after opening is ready,
    // since before that the spectrum may still hold the old one.
    void confirmAndWait() {
        QTest::mouseClick(editPage()->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    }

    // The node as it was when the page opened. A save puts a new version in the spectrum, so the
    // tests look that one up by id and compare it with this.
    NodePtr node;
};

TEST_F(ProblemTabsTest, AddingAProblemShowsItsTabAndEditorAndConfirmSavesIt) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    const int before = body->problemCount();
    // Measured before the blank problem is added, at the same width as below, so that the two
    // heights can be compared.
    const int tallHeight = body->heightForWidth(800);
    // The page has to start without changes, or the commitSave expected further down would prove
    // nothing.
    ASSERT_EQ(editPage()->confirmState().semantics, NodeEditorConfirmPressSemantics::zeroWritePop);
    QTest::mouseClick(body->toolbar()->addButton(), Qt::LeftButton);
    runFrames();
    ASSERT_EQ(body->problemCount(), before + 1);
    EXPECT_EQ(body->tabBar()->count(), before + 1);
    // The new problem goes to the end and is shown at once: with two problems before, it gets
    // index 2 and the count becomes 3.
    EXPECT_EQ(body->currentIndex(), before);
    EXPECT_EQ(body->tabBar()->currentIndex(), before);
    // The node counts as edited from the moment the problem is added, not just from the confirm.
    EXPECT_TRUE(notifier()->nodesEditedSinceSave.contains(node->id()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->editorAt(before) != nullptr; }, 3000));
    // The blank problem's tab is as tall as its own editor, not as the long
    // stem of the problem before it (the confirm button would sit far below).
    EXPECT_LT(body->heightForWidth(800), tallHeight - 200);
    typeAtEnd(body->editorAt(before)->stemField()->editor(), QStringLiteral("new-stem"));
    EXPECT_EQ(editPage()->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    confirmAndWait();
    const auto saved = state().findNode(node->id());
    ASSERT_EQ(int(saved->problems().size()), before + 1);
    EXPECT_TRUE(saved->problems().back()->content()->content().contains(QStringLiteral("new-stem")));
}

TEST_F(ProblemTabsTest, MovingTheCurrentProblemKeepsItsEditorAndRelabelsTheTabs) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    ensureProblems(body, 3);
    body->selectProblem(0);
    // The same widget has to go along with its problem to the new index. An editor built again
    // there might show the same text, but it would fail the comparison of pointers below.
    auto* first = body->editorAt(0);
    // The first problem has nothing before it, so only the move back is open; once it stands at 1
    // of three, the move to the front opens as well.
    EXPECT_FALSE(body->toolbar()->moveFrontButton()->isEnabled());
    EXPECT_TRUE(body->toolbar()->moveBackButton()->isEnabled());
    QTest::mouseClick(body->toolbar()->moveBackButton(), Qt::LeftButton);
    runFrames();
    EXPECT_EQ(body->currentIndex(), 1);
    EXPECT_EQ(body->editorAt(1), first);
    EXPECT_TRUE(body->toolbar()->moveFrontButton()->isEnabled());
    // Unnamed problems are labelled by their new positions.
    const auto moved = contentProblems();
    for (int i = 0; i < int(moved.size()); ++i)
        EXPECT_EQ(tabLabels(body)[i], node_editor::body::problemTabLabel(moved[i], i));
    // node still has the order from before the move, so its problem 0 has to be the one now at 1.
    EXPECT_EQ(node_editor::problemKeyOf(moved[1]), node_editor::problemKeyOf(node->problems()[0]));
    EXPECT_EQ(editPage()->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);
    confirmAndWait();
    const auto saved = state().findNode(node->id());
    ASSERT_EQ(saved->problems().size(), 3u);
    EXPECT_EQ(saved->problems()[1]->contentId(), node->problems()[0]->contentId());
}

TEST_F(ProblemTabsTest, DeletingAsksFirstAndRemovesTheProblemWithItsFlowsInOneUndoableStep) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    ensureProblems(body, 3);
    const int before = body->problemCount();
    const int last = before - 1;
    // Removing the last one tests the fallback of the shown index: with three problems it goes
    // from 2 to 1.
    body->selectProblem(last);
    const auto removed = contentProblems()[last];
    const auto scopeId = *editor::ProblemSlotIdentity::contentIdOf(*removed);
    // A flow of the removed problem's scope, so that its removal shows.
    const auto flow = models::SolutionFlow::create({.scopeKind = models::SolutionFlowScopeKind::problem,
                                                    .scopeRefId = scopeId,
                                                    .segments = std::vector<models::Ptr<models::SolutionSegment>>{},
                                                    .edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{},
                                                    .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
    notifier()->mergeNodeSolutionFlows({flow}, node->id());
    // Both numbers are taken after the flow was merged in, so the merge does not count towards the
    // one step and the one flow of the deletion.
    const auto flowsBefore = state().snapshot().solutionFlows().size();
    const auto historyBefore = notifier()->history()->index();

    QTest::mouseClick(body->toolbar()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    // The cancelled dialog has to be gone before the second press, or the search for a dialog
    // below would find the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->findChild<platform::ui::Dialog*>(); }, 3000));
    runFrames();
    EXPECT_EQ(body->problemCount(), before);

    QTest::mouseClick(body->toolbar()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<platform::ui::Dialog*>() != nullptr; }, 3000));
    EXPECT_EQ(host->findChild<platform::ui::Dialog*>()->titleLabel()->text(), QStringLiteral("删除当前题目？"));
    ASSERT_TRUE(clickDialogButton(QStringLiteral("删除")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->problemCount() == before - 1; }, 3000));
    runFrames();
    EXPECT_EQ(body->currentIndex(), before - 2);
    EXPECT_EQ(body->tabBar()->count(), before - 1);
    EXPECT_EQ(state().snapshot().solutionFlows().size(), flowsBefore - 1);
    EXPECT_EQ(notifier()->history()->index(), historyBefore + 1);
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(node->id()));
    // Undo brings the flow back into the spectrum but leaves the page's own list alone: the
    // confirm after it still saves one problem fewer.
    notifier()->undo();
    EXPECT_EQ(state().snapshot().solutionFlows().size(), flowsBefore);
    confirmAndWait();
    EXPECT_EQ(int(state().findNode(node->id())->problems().size()), before - 1);
}

TEST_F(ProblemTabsTest, WithOneProblemTheLastCanNeverBeDeleted) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    while (body->problemCount() > 1) node_editor::body::deleteProblem(*container, {editPage()->inputs().args}, 0);
    runFrames();
    auto* toolbar = body->toolbar();
    // With one problem there is nowhere to move, so these two buttons go away. The delete button
    // stays in view, disabled, and its tooltip tells why.
    EXPECT_TRUE(toolbar->moveFrontButton()->isHidden());
    EXPECT_TRUE(toolbar->moveBackButton()->isHidden());
    EXPECT_FALSE(toolbar->deleteButton()->isEnabled());
    EXPECT_EQ(toolbar->deleteButton()->tooltip()->text(), QStringLiteral("至少保留一题"));
    // The operation refuses on its own too, so a call that does not come from the button can't
    // empty the node either.
    node_editor::body::deleteProblem(*container, {editPage()->inputs().args}, 0);
    EXPECT_EQ(body->problemCount(), 1);
}

TEST_F(ProblemTabsTest, InErrataModeOnlyTheNameButtonShowsAndTheListCannotChange) {
    useErrataCapabilities();
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    const int count = body->problemCount();
    auto* toolbar = body->toolbar();
    EXPECT_FALSE(toolbar->nameButton()->isHidden());
    // isHidden asks for the widget's own state, while isVisible would also be false because of a
    // parent that is not shown.
    for (auto* hidden : std::initializer_list<QWidget*>{toolbar->addButton(), toolbar->deleteButton(),
                                                        toolbar->moveFrontButton(), toolbar->moveBackButton(),
                                                        toolbar->tabsHelp()})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    const node_editor::EditContentKey key{editPage()->inputs().args};
    // These calls go round the hidden buttons: the operations check the mode themselves and leave
    // the list as it is.
    node_editor::body::addProblem(*container, key);
    node_editor::body::moveProblem(*container, key, 0, 1);
    node_editor::body::deleteProblem(*container, key, 0);
    EXPECT_EQ(body->problemCount(), count);
    // The count alone would miss a move, so the first problem has to be the same one too.
    EXPECT_EQ(node_editor::problemKeyOf(contentProblems()[0]), node_editor::problemKeyOf(node->problems()[0]));
}

TEST_F(ProblemTabsTest, TheNameDialogRenamesTheTabAndTrimmedOrGoneNamesChangeNothing) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    body->selectProblem(0);
    // Waits for the dialog to go before it returns, so that the next call finds its own dialog and
    // not this one. A failed ASSERT in here leaves only the lambda; the test itself goes on.
    const auto nameProblem = [&](const QString& text) {
        QTest::mouseClick(body->toolbar()->nameButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<content::toolbar::ProblemNameDialog*>(); }, 3000));
        auto* dialog = host->findChild<content::toolbar::ProblemNameDialog*>();
        dialog->form()->field()->setText(text);
        dialog->confirm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host->findChild<content::toolbar::ProblemNameDialog*>(); }, 3000));
        runFrames();
    };
    nameProblem(QStringLiteral("  变式一  "));
    EXPECT_EQ(tabLabels(body)[0], QStringLiteral("变式一"));
    EXPECT_EQ(contentProblems()[0]->name(), QStringLiteral("变式一"));
    EXPECT_EQ(editPage()->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);

    // The old name with spaces around it stores nothing.
    const auto before = contentProblems()[0];
    nameProblem(QStringLiteral(" 变式一 "));
    // This compares pointers: the very same object shows that nothing was written, where a copy
    // with equal content would fail.
    EXPECT_EQ(contentProblems()[0], before);

    // A name for a problem that went meanwhile only toasts.
    const node_editor::EditContentKey key{editPage()->inputs().args};
    // The caller learns of the missing problem twice, by the false result and by the callback.
    bool gone = false;
    EXPECT_FALSE(node_editor::body::saveProblemName(*container, key, QStringLiteral("id-gone"), std::nullopt,
                                                    QStringLiteral("x"), [&] { gone = true; }));
    EXPECT_TRUE(gone);
    EXPECT_EQ(contentProblems()[0], before);

    // An empty text takes the name away: no name is stored, not an empty one, and the tab falls
    // back to its position counted from 1.
    nameProblem(QString());
    EXPECT_EQ(tabLabels(body)[0], QStringLiteral("题目 1"));
    EXPECT_FALSE(contentProblems()[0]->name());
}

TEST_F(ProblemTabsTest, AProblemWithADirtyReferenceGetsTheRedDotAndItsHelp) {
    auto* body = openFirstProblemNode();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->toolbar()->dirtyHelp()->isHidden());
    const auto content = editor::ProblemSlotIdentity::contentOf(*node->problems()[0]);
    ASSERT_TRUE(content);
    // The reference hangs on the content id of the first problem, and its dirty flag is what
    // brings the dot. The id of the node it refers to is random, so it matches no node here.
    const auto ref = models::ProblemContentNodeRef::create(
        {.id = protocol::Uuid::v4(), .refParentId = *content, .refedNodeId = protocol::Uuid::v4(), .dirty = true});
    (void)notifier()->applyStructureEdit([&](const editor::EditMindmapState& current) {
        // The snapshot's list is not changed in place: a copy gets the new reference, and the edit
        // hands back the whole list.
        auto refs = current.snapshot().problemContentNodeRefs().vector();
        refs.push_back(ref);
        return std::optional(editor::StructureEdit{.problemContentNodeRefs = editor::SharedList(refs)});
    });
    runFrames();
    ASSERT_TRUE(body->tabBar()->badge(0));
    EXPECT_EQ(body->tabBar()->badge(0)->size(), QSize(8, 8));
    for (int i = 1; i < body->tabBar()->count(); ++i) EXPECT_FALSE(body->tabBar()->badge(i)) << i;
    EXPECT_FALSE(body->toolbar()->dirtyHelp()->isHidden());
}

}  // namespace

namespace {

TEST_F(ProblemTabsTest, LongProblemNamesScrollSidewaysAndNeverWidenTheEditorPastItsPane) {
    auto* body = openProblemsWithLongNames();
    ASSERT_TRUE(body);
    runFrames();
    ASSERT_EQ(body->tabBar()->count(), 3);
    // Three such tabs are far wider than a narrow pane; the editor is not.
    ASSERT_GT(body->tabBar()->sizeHint().width(), 900);
    // A layout does not go below this hint, so if the tabs' width went into it, long names would
    // push the editor past its pane.
    EXPECT_LT(body->minimumSizeHint().width(), 400);

    // The tab chosen scrolls into view.
    body->selectProblem(2);
    runFrames();
    auto* row = body->findChild<QScrollArea*>(QStringLiteral("problem-tabs-row"));
    ASSERT_TRUE(row);
    EXPECT_LT(row->viewport()->width(), body->tabBar()->width());
    auto* last = body->tabBar()->tabButton(2);
    // The tab's rectangle in the coordinates of the viewport. A left edge of 0 or more means the
    // tab's start is in view; its end may still be cut off, since one tab can be wider than the
    // pane.
    const QRect shown(last->mapTo(row->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(row->viewport()->rect().intersects(shown));
    EXPECT_GE(shown.left(), 0);
    EXPECT_GT(row->horizontalScrollBar()->value(), 0);
}

TEST_F(ProblemTabsTest, TheMouseWheelMovesLongTabsSidewaysAndStopsAtTheEnds) {
    auto* body = openProblemsWithLongNames();
    ASSERT_TRUE(body);
    runFrames();
    auto* row = body->findChild<QScrollArea*>(QStringLiteral("problem-tabs-row"));
    ASSERT_TRUE(row);
    auto* bar = row->horizontalScrollBar();
    // The row has to overflow, or the wheel would have nothing to move and the checks at the ends
    // would pass without scrolling.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);

    // One notch is 120, in Qt's unit of an eighth of a degree, so turn(-1) sends a vertical delta
    // of -120 and no horizontal one; any sideways move is the row's own doing. sendEvent returns
    // after the event is handled, so the bar can be read right away.
    const auto turn = [&](int notches) {
        const QPointF at(row->viewport()->width() / 2.0, row->viewport()->height() / 2.0);
        QWheelEvent wheel(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &wheel);
    };
    // Turning towards the user (a negative delta) moves on to the later tabs.
    turn(-1);
    const int afterOne = bar->value();
    EXPECT_GT(afterOne, 0);
    turn(1);
    EXPECT_EQ(bar->value(), 0);
    // At either end the row stays; the turn goes on to the page.
    turn(1);
    EXPECT_EQ(bar->value(), 0);
    // The limit of 200 notches makes a row that stops moving halfway fail the next check instead
    // of looping forever.
    for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) turn(-1);
    EXPECT_EQ(bar->value(), bar->maximum());
    turn(-1);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace

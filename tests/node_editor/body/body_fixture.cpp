/*
 * Gives body tests a node edit page whose body editors are registered, and helpers to open a node
 * and type into its fields. Setup builds the page first and then installs the tables and editors.
 * A test then calls openBody, which opens the node, waits for the page's content and casts its
 * body to the requested editor type. Helpers that change the page run frames before they return.
 */
#include "body_fixture.h"

#include "content/tables/install_content_tables.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "support/png_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace node_body_testing {

void NodeBodyTest::SetUp() {
    NodeEditPageTest::SetUp();
    content::tables::installContentTables();
    node_editor::body::installNodeBodyEditors();
}

void NodeBodyTest::TearDown() {
    NodeEditPageTest::TearDown();
    // The factory is registered through a free function and not held by the fixture, so an empty
    // one replaces it here.
    node_editor::registerNodeBodyEditorFactory({});
}

NodePtr NodeBodyTest::nodeOfKind(models::ServerNodeKind kind) const {
    for (const auto& node : state().snapshot().nodes())
        if (node->kind() == kind) return node;
    return nullptr;
}

template <class Body>
Body* NodeBodyTest::openBody(const NodePtr& node) {
    openNode(node);
    auto* editPage = awaitContent();
    if (!editPage) return nullptr;
    auto* body = qobject_cast<Body*>(editPage->bodyEditor());
    if constexpr (std::is_same_v<Body, node_editor::body::ProblemNodeEditor>) {
        if (body)
            (void)QTest::qWaitFor(
                [&] {
                    // With three problems, editorAt must be non-null for 0, 1 and 2. A timeout is
                    // ignored, so the body may come back with editors still absent.
                    for (int i = 0; i < int(node->problems().size()); ++i)
                        if (!body->editorAt(i)) return false;
                    return true;
                },
                3000);
    }
    runFrames();
    return body;
}

// The template's definition is visible only in this source file, so a further body type needs its
// own instantiation here to link.
template node_editor::body::ProblemNodeEditor* NodeBodyTest::openBody(const NodePtr&);
template node_editor::body::SectionNodeEditor* NodeBodyTest::openBody(const NodePtr&);

QByteArray NodeBodyTest::pngPicture(QSize size, QColor colour) {
    return testing_support::pngBytes(size.width(), size.height(), colour);
}

void NodeBodyTest::typeAtEnd(platform::richtext::RichTextEditor* editor, const QString& text) {
    editor->setFocus();
    auto cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    QTest::keyClicks(editor, text);
    runFrames();
}

}  // namespace node_body_testing

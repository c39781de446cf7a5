#pragma once

#include "page_fixture.h"

#include "node_editor/body/problem_node_editor.h"
#include "node_editor/body/section_node_editor.h"
#include "platform/richtext/rich_text_editor.h"

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace node_body_testing {

using namespace node_page_testing;

// The node edit page with the body editors registered.
class NodeBodyTest : public NodeEditPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] NodePtr nodeOfKind(models::ServerNodeKind kind) const;
    // Opens the node and waits for its body (and, for a problem node, for
    // every problem's editor).
    template <class Body>
    Body* openBody(const NodePtr& node);
    // A plain picture of that size and colour as PNG bytes.
    [[nodiscard]] static QByteArray pngPicture(QSize size, QColor colour);
    // Text typed at the end of a field's document, as the author would.
    void typeAtEnd(platform::richtext::RichTextEditor* editor, const QString& text);
};

}  // namespace node_body_testing

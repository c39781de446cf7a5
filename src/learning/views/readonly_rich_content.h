#pragma once

#include "learning/views/reader_nodes_embed_builder.h"
#include "platform/json/json.h"
#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace learning::views {

class ReadonlyDocumentView;

// A read-only controller of a stored text: a list of insert ops, or one
// inside {"ops": […]}; none for anything else and for an empty list (a
// document needs one op). Nothing is logged.
[[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> readonlyControllerFromStoredText(
    const QString& text);
// The same for an op list already decoded.
[[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> readonlyControllerFromOps(
    const platform::json::Json& ops);

struct ReadonlyRichContentInputs {
    QString text;
    std::int64_t learningSpectrumId = 0;
    bool allowDrill = true;
    // The server's address, which "/api/media/" paths resolve against.
    QString serverAddress;
    ReaderDrillAction onDrill;
};

// A stored content text as a reader sees it: every embed read-only, node
// references as drill chips, and copies that carry no storage address. A
// text that cannot be shown reads "内容暂时无法展示".
class ReadonlyRichContent : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReadonlyRichContent(ReadonlyRichContentInputs inputs, QWidget* parent = nullptr);
    ~ReadonlyRichContent() override;

    // Keeps the document (and the reading position) when the text is the same.
    void setInputs(ReadonlyRichContentInputs inputs);
    // Null while the text cannot be shown.
    [[nodiscard]] ReadonlyDocumentView* documentView() const { return document_; }

private:
    void rebuild();

    ReadonlyRichContentInputs inputs_;
    QWidget* shown_ = nullptr;
    ReadonlyDocumentView* document_ = nullptr;
};

}  // namespace learning::views

#pragma once

#include "content/embeds/todo_type_option.h"
#include "platform/richtext/embed_view.h"
#include "platform/state/subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace content::embeds {

// What the to-do chip reads from the program: the signed-in author and the
// loaded type options. The program's source watches userStateProvider and
// todoTypeOptionsProvider; tests give fixed answers.
class AuthorTodoSource {
public:
    virtual ~AuthorTodoSource() = default;
    [[nodiscard]] virtual std::optional<QString> signedInAuthorId() const = 0;
    [[nodiscard]] virtual std::vector<TodoTypeOption> typeOptions() const = 0;
    // Calls `changed` whenever typeOptions() may answer something new (the
    // types arrived or were edited) until the subscription closes; a fixed
    // source never does.
    [[nodiscard]] virtual platform::state::Subscription watchTypeOptions(std::function<void()> changed) const {
        (void)changed;
        return {};
    }
};

// The program's source: the signed-in author and the loaded to-do types of
// the container, read when a chip is built and again when the types change.
// The editors that draw it live inside the container's lifetime.
[[nodiscard]] std::shared_ptr<const AuthorTodoSource> containerTodoSource(platform::state::Container& container);

// The ligature of a to-do type icon name (trimmed, any case): the icons of
// the same meaning in the kit's font; "checklist" for a name outside the table.
[[nodiscard]] QString todoTypeIconLigature(const QString& name);
// The resolved to-do's icon.
[[nodiscard]] QString resolvedTodoIconLigature();

// A tap on a to-do in an editable editor: the editor, its controller, the
// embed's offset and its payload map.
using AuthorTodoEditCallback = std::function<void(QWidget* editor,
                                                  std::shared_ptr<platform::richtext::RichTextController> controller,
                                                  qint64 offset, const platform::json::Json& payload)>;

// The builder of "author_todo" embeds: the chip of authorTodoChipOf, empty
// (zero size) for a to-do the signed-in author may not see. A chip follows
// its source's types: one built before they arrived (the default type)
// takes its own type, name and colour once they do.
class AuthorTodoEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    AuthorTodoEmbedBuilder(std::shared_ptr<const AuthorTodoSource> source, AuthorTodoEditCallback onEdit = {});
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    std::shared_ptr<const AuthorTodoSource> source_;
    AuthorTodoEditCallback onEdit_;
};

// The to-do builder of the program's editable editors: the container's
// source, and a tap that opens the to-do dialog on the embed.
[[nodiscard]] std::shared_ptr<const AuthorTodoEmbedBuilder> editableAuthorTodoEmbedBuilder(
    platform::state::Container& container);

}  // namespace content::embeds

#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "platform/richtext/delta.h"
#include "platform/ui/themed.h"
#include "solution_flow/model/proposition_origin.h"
#include "solution_flow/model/proposition_picker.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QVBoxLayout;

namespace platform::richtext {
class RichTextController;
}
namespace platform::ui {
class Accordion;
class Animation;
class Button;
class ScrollArea;
class TextField;
}  // namespace platform::ui

// The clue picker (线索) over one flow: a search field over sections by
// source (the origin segment, the unplaced clues, the clues without a
// source). Inline in a field's toolbar a tap inserts the clue at the
// remembered caret, and clues already in the field carry a check mark; in
// the overlay's author panel the sections are an accordion, a tap traces
// the clue, rows carry locate, edit and delete, and a field below the list
// adds unplaced clues. The picker changes no data: every effect goes through
// the context's and its own callbacks.
namespace solution_flow::clues {

using content::toolbar::ClueRecord;
using content::toolbar::PropositionEditingContext;

enum class PropositionPickerLayout { dialog, toolbarInline };

struct PropositionPickerInputs {
    std::shared_ptr<const PropositionEditingContext> context;
    PropositionPickerLayout layout = PropositionPickerLayout::toolbarInline;
    // The field whose document shows which clues are in it already.
    std::shared_ptr<platform::richtext::RichTextController> controller;
    bool insertEnabled = false;
    std::function<void(const ClueRecord&)> onTrace;
    bool traceOnTap = false;
    std::optional<protocol::Uuid> focusedPropositionId;
    bool canCreate = false;
    std::function<void(const platform::richtext::Delta&)> onCreate;
};

// The clue ids (lower-case text) of the direct clue embeds in the field.
[[nodiscard]] QSet<QString> propositionIdsInController(const platform::richtext::RichTextController* controller);

// The empty body's text, or none when some section shows.
[[nodiscard]] std::optional<QString> propositionPickerEmptyText(PropositionPickerLayout layout, bool anyClue,
                                                                bool anySection);

class PropositionListPanel;

class PropositionPicker : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PropositionPicker(PropositionPickerInputs inputs, QWidget* parent = nullptr);
    ~PropositionPicker() override;

    [[nodiscard]] const PropositionPickerInputs& inputs() const { return inputs_; }
    [[nodiscard]] platform::ui::TextField* searchField() const { return search_; }
    [[nodiscard]] const std::vector<model::PropositionSourceGroup>& sections() const { return sections_; }
    [[nodiscard]] const std::vector<PropositionListPanel*>& panels() const { return panels_; }
    // The dialog layout's open section keys.
    [[nodiscard]] const std::set<QString>& openKeys() const { return openKeys_; }
    [[nodiscard]] platform::ui::Accordion* accordion() const { return accordion_; }
    [[nodiscard]] QWidget* emptyText() const { return empty_; }
    [[nodiscard]] platform::ui::ScrollArea* list() const { return scroll_; }
    // Rebuilds the sections (the field's marks follow its text).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildSections();
    void revealFocused();
    void submitQuickAdd();

    PropositionPickerInputs inputs_;
    QString query_;
    std::vector<model::PropositionSourceGroup> sections_;
    std::vector<QString> sectionKeys_;
    std::set<QString> openKeys_;
    platform::ui::TextField* search_ = nullptr;
    QWidget* searchRow_ = nullptr;
    platform::ui::ScrollArea* scroll_ = nullptr;
    QWidget* listHolder_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    platform::ui::Accordion* accordion_ = nullptr;
    QWidget* empty_ = nullptr;
    std::vector<PropositionListPanel*> panels_;
    platform::ui::TextField* quickAdd_ = nullptr;
    platform::ui::Button* quickAddSubmit_ = nullptr;
    std::unique_ptr<platform::ui::Animation> reveal_;
    int revealFrom_ = 0;
    int revealTo_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One section's clue rows; the note "暂无出现位置" sits under at most one.
class PropositionListPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `origins` answers every row's origin segment; the picker builds it once
    // for all its sections (none: the panel builds its own).
    PropositionListPanel(const PropositionPickerInputs& inputs, model::PropositionSourceGroup group,
                         const QSet<QString>& inText, std::optional<protocol::Uuid> originResolverFallback,
                         QWidget* parent = nullptr,
                         std::shared_ptr<const model::PropositionOriginResolver> origins = nullptr);
    [[nodiscard]] const model::PropositionSourceGroup& group() const { return group_; }
    [[nodiscard]] const std::optional<protocol::Uuid>& noteClueId() const { return noteClueId_; }
    // The rows by clue id text.
    [[nodiscard]] QWidget* row(const QString& clueId) const;
    [[nodiscard]] QWidget* header() const { return header_; }
    [[nodiscard]] bool isOpen() const { return open_; }
    void setOpen(bool open);

signals:
    void openToggled(bool open);

protected:
    // The rows' card colours come from the theme.
    void themeChanged() override {
        if (rowColumn_ && rowsBuilt_) rebuildRows();
    }

private:
    void traceOrNote(const ClueRecord& clue);
    void rebuildRows();

    PropositionPickerInputs inputs_;
    model::PropositionSourceGroup group_;
    QSet<QString> inText_;
    std::optional<protocol::Uuid> fallback_;
    std::shared_ptr<const model::PropositionOriginResolver> origins_;
    std::optional<protocol::Uuid> noteClueId_;
    QWidget* header_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowColumn_ = nullptr;
    std::map<QString, QWidget*> rowById_;
    bool open_ = true;
    bool rowsBuilt_ = false;
};

}  // namespace solution_flow::clues

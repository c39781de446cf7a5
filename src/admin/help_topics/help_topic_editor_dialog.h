#pragma once

#include "admin/help_topics/admin_help_topic_video_notifier.h"
#include "admin/help_topics/help_link_drafts.h"
#include "platform/ui/dialog.h"

#include <QPointer>

#include <memory>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform::ui {
class Button;
class Label;
class PopoverMenu;
class Switch;
class TextArea;
class TextField;
}  // namespace platform::ui

namespace admin {

// The card of one channel's draft: its switch and removal in the header,
// and the four fields, every change of which writes all four into the
// draft it edits.
class HelpLinkChannelCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpLinkChannelCard(std::shared_ptr<HelpLinkDraft> draft, bool first, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<HelpLinkDraft>& draft() const { return draft_; }

signals:
    void removeRequested(HelpLinkChannel channel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void writeFields();

    std::shared_ptr<HelpLinkDraft> draft_;
    platform::ui::TextField* label_;
    platform::ui::TextField* url_;
    platform::ui::TextField* fallback_;
    platform::ui::TextField* order_;
};

// Creates or edits one help topic and closes with the checked request (or
// nothing when cancelled). It makes no server call.
class HelpTopicEditorDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    // `refill`: a request that failed to save, which the fields start from.
    HelpTopicEditorDialog(HelpTopicPtr topic, HelpTopicRequestPtr refill = nullptr, QWidget* parent = nullptr);

    // Runs the save check; closes with the request when it passes.
    void save();
    [[nodiscard]] std::vector<HelpLinkDraft> drafts() const;
    [[nodiscard]] QString errorText() const;
    // Room for a link's address on one line; a narrower window narrows it.
    [[nodiscard]] QSize sizeHint() const override;

private:
    void addChannel(HelpLinkChannel channel);
    void removeChannel(HelpLinkChannel channel);
    void rebuildCards();
    void rebuildAddMenu();

    HelpTopicPtr topic_;
    platform::ui::Label* error_;
    platform::ui::TextField* key_;
    platform::ui::TextField* title_;
    platform::ui::TextArea* description_;
    platform::ui::TextField* order_;
    platform::ui::Switch* enabled_;
    platform::ui::Button* addButton_;
    QPointer<platform::ui::PopoverMenu> addMenu_;
    platform::ui::Label* emptyNote_;
    QVBoxLayout* cards_;
    std::vector<std::shared_ptr<HelpLinkDraft>> drafts_;
    std::vector<HelpLinkChannelCard*> cardViews_;
};

// Opens the editor over `context`; the request, or null when cancelled.
[[nodiscard]] QCoro::Task<HelpTopicRequestPtr> openHelpTopicEditor(QWidget* context, HelpTopicPtr topic,
                                                                   HelpTopicRequestPtr refill);

}  // namespace admin

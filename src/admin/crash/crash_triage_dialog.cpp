/*
 * Asks how a crash should be reported and hands the answer back through the modal's closing value.
 * The tag chips keep `tags_` current as they are toggled, while the decision and notes are read
 * from their widgets only when `result()` is called. Submitting wraps that result in a QVariant,
 * which `askCrashTriage` unwraps for its caller.
 */
#include "admin/crash/crash_triage_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "platform/ui/text_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace admin {

namespace {

namespace models = protocol::models;
using platform::ui::Button;
using platform::ui::ButtonVariant;

}  // namespace

// `tags_` starts with the same tag whose chip is checked below; the two must agree, because the
// chip's first check happens before its handler is connected.
CrashTriageDialog::CrashTriageDialog(QWidget* parent)
    : Dialog(QStringLiteral("上报代码员"), QString(), parent), tags_{models::FeedbackTagType::bug} {
    setObjectName(QStringLiteral("admin-crash-triage-dialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new platform::ui::Label(QStringLiteral("整理决策"), platform::ui::TextRole::label));
    decision_ = new platform::ui::Select;
    decision_->setObjectName(QStringLiteral("admin-crash-triage-decision"));
    std::vector<platform::ui::Select::Option> options;
    for (const auto decision : {models::TriageDecision::report, models::TriageDecision::review2, models::TriageDecision::archive})
        options.push_back({QVariant::fromValue(static_cast<int>(decision)), models::label(decision)});
    decision_->setOptions(std::move(options));
    // Options carry the enum as an int, so the preset value is an int too and `result()` casts it
    // back.
    decision_->setValue(static_cast<int>(models::TriageDecision::report));
    column->addWidget(decision_);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const auto tag : {models::FeedbackTagType::bug, models::FeedbackTagType::enhancement, models::FeedbackTagType::feature}) {
        auto* chip = new Button(models::label(tag), ButtonVariant::outline);
        chip->setObjectName(QStringLiteral("admin-crash-triage-tag-") + protocol::enumName(tag));
        chip->setCheckable(true);
        const auto paint = [chip](bool on) { chip->setVariant(on ? ButtonVariant::primary : ButtonVariant::outline); };
        chip->setChecked(tag == models::FeedbackTagType::bug);
        // Painted by hand, since `toggled` is not connected yet.
        paint(chip->isChecked());
        connect(chip, &QAbstractButton::toggled, this, [this, tag, paint](bool on) {
            paint(on);
            // New tags go to the end, so order follows the clicks: from {bug}, checking feature,
            // then unchecking and rechecking bug gives {feature, bug}. The lookup keeps a tag from
            // being added twice or erased when absent.
            const auto found = std::find(tags_.begin(), tags_.end(), tag);
            if (on && found == tags_.end()) tags_.push_back(tag);
            if (!on && found != tags_.end()) tags_.erase(found);
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    notes_ = new platform::ui::TextArea(1, 5);
    notes_->setObjectName(QStringLiteral("admin-crash-triage-notes"));
    notes_->setPlaceholderText(QStringLiteral("附加说明（可选）"));
    column->addWidget(notes_);
    setBody(body);

    addCloseAction(QStringLiteral("取消"), ButtonVariant::outline);
    auto* submit = new Button(QStringLiteral("提交"), ButtonVariant::primary);
    submit->setObjectName(QStringLiteral("admin-crash-triage-submit"));
    connect(submit, &QAbstractButton::clicked, this, [this] {
        // A double click closes once: the second press finds the route gone.
        if (submitted_) return;
        // Set before closing, so a further click returns early and no second result is passed on.
        submitted_ = true;
        platform::ui::closeModalOf(this, QVariant::fromValue(result()));
    });
    addAction(submit);
}

CrashTriageResult CrashTriageDialog::result() const {
    CrashTriageResult result;
    result.decision = static_cast<models::TriageDecision>(decision_->value().toInt());
    result.tags = tags_;
    // Notes of spaces alone trim to empty and leave `extraNotes` unset.
    const QString notes = notes_->text().trimmed();
    if (!notes.isEmpty()) result.extraNotes = notes;
    return result;
}

QCoro::Task<std::optional<CrashTriageResult>> askCrashTriage(QWidget* context) {
    const QVariant answer =
        co_await app::dialogs::showAppDialog([]() -> QWidget* { return new CrashTriageDialog; }, context);
    // Closing without a result leaves a QVariant that does not convert, which becomes none. The
    // conversion relies on the metatype declared for `CrashTriageResult` in the header.
    if (!answer.canConvert<CrashTriageResult>()) co_return std::nullopt;
    co_return answer.value<CrashTriageResult>();
}

}  // namespace admin

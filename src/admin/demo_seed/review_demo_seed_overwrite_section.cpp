#include "admin/demo_seed/review_demo_seed_overwrite_section.h"

#include "admin/demo_seed/demo_seed_lines.h"
#include "admin/panels/console_form.h"
#include "admin/panels/mono_text_panel.h"
#include "community/feedback/busy_button.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"

#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::DemoDeployMode;

bool isPublished(DemoDeployMode mode) { return mode == DemoDeployMode::publishedProductOnly; }

const protocol::models::ReviewDemoSeedExistingMatch* matchWithId(
    const protocol::models::AdminReviewDemoSeedPreviewResult& preview, std::optional<std::int64_t> id) {
    if (!id) return nullptr;
    for (const auto& match : preview.existingMatches())
        if (match->spectrumId() == *id) return match.get();
    return nullptr;
}

}  // namespace

ReviewDemoSeedOverwriteSection::ReviewDemoSeedOverwriteSection(DemoDeployMode mode, QWidget* parent)
    : QWidget(parent), mode_(mode) {
    const bool published = isPublished(mode);
    if (published) setObjectName(QStringLiteral("admin.reviewDemoSeed.publishedOverwriteSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    column->addWidget(consoleHeading(published ? QStringLiteral("覆写已发布示例") : QStringLiteral("覆写已有示例草稿")));
    column->addSpacing(8);
    auto* note = new platform::ui::Label(
        published ? QStringLiteral("将选定已发布示例恢复为标准 fixture 内容，保留 spectrumId / spectrumProductId；若目标账号已自授权学习，"
                                   "覆写后会重建 learningSpectrumId。若返回 thirdPartyAccessAnomaly* 或 verificationFailedAfterWrite，"
                                   "须先 repair 或人工确认，勿盲目重试。须先填写下方 reason；production 仍须确认 token。")
                  : QStringLiteral("将选定题谱恢复为标准 fixture 内容，保留 spectrumId / editSpectrumId。须先填写下方 reason；"
                                   "production 仍须确认 token。"),
        platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(12);
    singleTarget_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium);
    singleTarget_->setObjectName(QStringLiteral("admin-review-overwrite-single-target"));
    singleTarget_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(singleTarget_);
    dropdownBox_ = new QWidget;
    auto* dropdown = new QVBoxLayout(dropdownBox_);
    dropdown->setContentsMargins(0, 0, 0, 0);
    dropdown->setSpacing(8);
    targetSelect_ = new platform::ui::Select;
    targetSelect_->setObjectName(published ? QStringLiteral("admin.reviewDemoSeed.publishedOverwriteSpectrumField")
                                           : QStringLiteral("admin.reviewDemoSeed.overwriteSpectrumField"));
    dropdown->addWidget(labelled(QStringLiteral("选择要覆写的 spectrumId"), targetSelect_));
    chosenSummary_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium);
    chosenSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dropdown->addWidget(chosenSummary_);
    column->addWidget(dropdownBox_);
    column->addSpacing(12);
    button_ = new community::feedback::BusyButton(published ? QStringLiteral("覆写已发布示例") : QStringLiteral("覆写此示例"));
    button_->setObjectName(published ? QStringLiteral("admin.reviewDemoSeed.publishedOverwriteButton")
                                     : QStringLiteral("admin.reviewDemoSeed.overwriteButton"));
    column->addWidget(button_, 0, Qt::AlignLeft);
    error_ = errorLine(QStringLiteral("admin-review-overwrite-error"));
    column->addSpacing(8);
    column->addWidget(error_);
    column->addSpacing(12);
    result_ = new MonoTextPanel;
    result_->setObjectName(published ? QStringLiteral("admin.reviewDemoSeed.publishedOverwriteResultPanel")
                                     : QStringLiteral("admin.reviewDemoSeed.overwriteResultPanel"));
    column->addWidget(result_);
    connect(targetSelect_, &platform::ui::Select::chosen, this,
            [this](const QVariant& value) { emit targetChosen(value.toLongLong()); });
    connect(button_, &QAbstractButton::clicked, this, &ReviewDemoSeedOverwriteSection::overwritePressed);
    hide();
}

void ReviewDemoSeedOverwriteSection::update(const State& state) {
    const auto* preview = state.preview;
    const bool shown = preview && preview->deployMode() == mode_ && preview->hasExistingMatch() &&
                       !preview->existingMatches().empty();
    setVisible(shown);
    if (!shown) return;
    const auto& matches = preview->existingMatches();
    const bool published = isPublished(mode_);
    const bool locked = state.overwriting || state.applying || state.previewing;
    if (matches.size() == 1) {
        singleTarget_->setText(published ? matchSummaryText(*matches.front())
                                         : QStringLiteral("目标 spectrumId: ") + QString::number(matches.front()->spectrumId()));
        singleTarget_->show();
        dropdownBox_->hide();
    } else {
        singleTarget_->hide();
        dropdownBox_->show();
        std::vector<std::int64_t> ids;
        for (const auto& match : matches) ids.push_back(match->spectrumId());
        if (ids != shownIds_) {
            std::vector<platform::ui::Select::Option> entries;
            for (const auto& match : matches) {
                QString text = QString::number(match->spectrumId());
                if (published && match->spectrumProductId())
                    text += QStringLiteral(" (product=") + QString::number(*match->spectrumProductId()) + u')';
                if (!published && match->editSpectrumId())
                    text += QStringLiteral(" (edit=") + QString::number(*match->editSpectrumId()) + u')';
                entries.push_back({QVariant::fromValue<qlonglong>(match->spectrumId()), text});
            }
            targetSelect_->setOptions(std::move(entries));
            shownIds_ = std::move(ids);
        }
        targetSelect_->setValue(state.target ? QVariant::fromValue<qlonglong>(*state.target) : QVariant());
        targetSelect_->setEnabled(!locked);
        const auto* chosen = matchWithId(*preview, state.target);
        chosenSummary_->setVisible(published && chosen);
        if (published && chosen) chosenSummary_->setText(matchSummaryText(*chosen));
    }
    button_->setBusy(state.overwriting);
    button_->setEnabled(!locked && !state.pending && state.target.has_value());
    error_->setText(state.error.value_or(QString()));
    error_->setVisible(state.error.has_value());
    result_->setText(state.resultText);
}

}  // namespace admin

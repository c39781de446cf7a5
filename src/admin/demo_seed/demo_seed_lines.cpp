#include "admin/demo_seed/demo_seed_lines.h"

#include "admin/panels/panel_lines.h"
#include "protocol/wire_enum.h"

namespace admin {

namespace {

using protocol::models::DemoDeployMode;

}  // namespace

QString namedDeployModeLabel(DemoDeployMode mode) {
    return mode == DemoDeployMode::draftOnly ? QStringLiteral("draftOnly — 仅草稿")
                                             : QStringLiteral("publishedProductOnly — 发布产品（学习需自授权）");
}

QString reviewDeployModeLabel(DemoDeployMode mode) {
    return mode == DemoDeployMode::draftOnly ? QStringLiteral("draftOnly — 仅草稿")
                                             : QStringLiteral("publishedProductOnly — 代发布产品（学习需自授权）");
}

QString dedupePolicyLabel(protocol::models::ReviewDemoSeedDedupePolicy policy) {
    return policy == protocol::models::ReviewDemoSeedDedupePolicy::skipIfExists
               ? QStringLiteral("skipIfExists — 已有合格 demo 时跳过（推荐）")
               : QStringLiteral("forceNew — 强制新建一份资产");
}

QString dedupeActionText(const std::optional<protocol::models::ReviewDemoSeedDedupeAction>& action) {
    if (!action) return QStringLiteral("(未执行 dedupe 动作)");
    return *action == protocol::models::ReviewDemoSeedDedupeAction::skipped
               ? QStringLiteral("skipped — 已跳过写库，返回已有 ID")
               : QStringLiteral("created — 已新建 demo 资产");
}

QString namedSeedResultText(const protocol::models::AdminNamedDemoSpectrumSeedResult* result,
                            const std::optional<QString>& error) {
    PanelLines lines;
    if (error) lines.add("错误：", *error);
    if (!result) return lines.text();
    lines.add("success: ", result->success())
        .add("deployMode: ", protocol::enumName(result->deployMode()))
        .add("fixtureKey: ", result->fixtureKey())
        .addIf("spectrumId: ", result->spectrumId())
        .addIf("editSpectrumId: ", result->editSpectrumId())
        .addIf("authorClientHint: ", result->authorClientHint())
        .addIf("authorClientHintNote: ", result->authorClientHintNote())
        .addIf("spectrumProductId: ", result->spectrumProductId())
        .addIf("learningSpectrumId: ", result->learningSpectrumId())
        .addIf("accessId: ", result->accessId())
        .addIf("learningClientHint: ", result->learningClientHint())
        .addIf("studentDataClientHint: ", result->studentDataClientHint())
        .addIf("errorCode: ", result->errorCode())
        .addIf("errorMessage: ", result->errorMessage());
    if (const auto& errors = result->verificationErrors(); errors && !errors->empty()) {
        lines.line(QStringLiteral("verificationErrors:"));
        for (const auto& each : *errors) lines.add("  - ", each);
    }
    if (result->success() && result->deployMode() == DemoDeployMode::publishedProductOnly) {
        lines.line(QString())
            .line(QStringLiteral("下一步（学习态录制）："))
            .line(QStringLiteral("  1. 打开作者端已发布题谱菜单"))
            .line(QStringLiteral("  2. 点击「免费授予作者本人」为当前账号开通学习权限"))
            .line(QStringLiteral("  3. 将 LearningSpectrum.id 写入 prepare JSON 的 accessId 字段（与 learningSpectrumId 同值），再注入 plan"))
            .line(QStringLiteral("（本页不会自动创建学习入口）"));
    }
    return lines.text();
}

QString reviewPreviewText(const protocol::models::AdminReviewDemoSeedPreviewResult& preview) {
    PanelLines lines;
    lines.add("auditPassed: ", preview.auditPassed())
        .add("targetPhone: ", preview.targetPhone())
        .add("targetAuthUserId: ",
             preview.targetAuthUserId() ? preview.targetAuthUserId()->toString() : QStringLiteral("(缺失)"))
        .add("needsAccountCreate: ", preview.needsAccountCreate())
        .add("rejectsAdminAccount: ", preview.rejectsAdminAccount())
        .add("hasExistingMatch: ", preview.hasExistingMatch())
        .add("readyForDraftSeed: ", preview.readyForDraftSeed())
        .add("readyForPublishedProductOnly: ", preview.readyForPublishedProductOnly())
        .addIf("dedupeHint: ", preview.dedupeHint());
    if (!preview.existingMatches().empty()) {
        lines.line(QStringLiteral("existingMatches:"));
        for (const auto& match : preview.existingMatches()) {
            lines.add("  - ", match->matchSummary().value_or(QStringLiteral("spectrumId=") +
                                                             QString::number(match->spectrumId())));
            lines.addIf("    author: ", match->authorClientHint()).addIf("    learning: ", match->learningClientHint());
        }
    }
    lines.addIf("blockReason: ", preview.blockReason());
    if (!preview.warnings().empty()) {
        lines.line(QStringLiteral("warnings:"));
        for (const auto& warning : preview.warnings()) lines.add("  - ", warning);
    }
    lines.addIf("note: ", preview.note());
    return lines.text();
}

QString reviewApplyResultText(const protocol::models::AdminReviewDemoSeedApplyResult& result) {
    return PanelLines()
        .add("success: ", result.success())
        .add("applied: ", result.applied())
        .add("dedupePolicy: ", protocol::enumName(result.dedupePolicy()))
        .add("dedupeAction: ", dedupeActionText(result.dedupeAction()))
        .add("targetPhone: ", result.targetPhone())
        .add("reason: ", result.reason())
        .addIf("spectrumId: ", result.spectrumId())
        .addIf("spectrumProductId: ", result.spectrumProductId())
        .addIf("learningSpectrumId: ", result.learningSpectrumId())
        .addIf("guardReason: ", result.guardReason())
        .add("repeatApplyWarning: ", result.repeatApplyWarning())
        .addIf("note: ", result.note())
        .text();
}

QString draftOverwriteResultText(const protocol::models::DemoSeedDraftOverwriteResult& result) {
    return PanelLines()
        .add("success: ", result.success())
        .addOrNull("spectrumId: ", result.spectrumId())
        .addOrNull("editSpectrumId: ", result.editSpectrumId())
        .addOrNull("fixtureKey: ", result.fixtureKey())
        .addIf("message: ", result.message())
        .addIf("errorCode: ", result.errorCode())
        .text();
}

QString publishedOverwriteResultText(const protocol::models::DemoSeedOverwriteResult& result) {
    PanelLines lines;
    lines.add("success: ", result.success())
        .addOrNull("spectrumId: ", result.spectrumId())
        .addOrNull("editSpectrumId: ", result.editSpectrumId())
        .addIf("spectrumProductId: ", result.spectrumProductId());
    if (result.learningSpectrumId())
        lines.add("learningSpectrumId: ", *result.learningSpectrumId());
    else
        lines.line(QStringLiteral("learningSpectrumId: (未自授权或未重建)"));
    return lines.addIf("fixtureKey: ", result.fixtureKey())
        .addIf("message: ", result.message())
        .addIf("errorCode: ", result.errorCode())
        .text();
}

QString matchSummaryText(const protocol::models::ReviewDemoSeedExistingMatch& match) {
    PanelLines lines;
    lines.add("spectrumId: ", match.spectrumId()).addIf("spectrumProductId: ", match.spectrumProductId());
    if (!match.learningSpectrumId()) return lines.line(QStringLiteral("自授权: 未自授权")).text();
    QString granted = QStringLiteral("自授权: 已自授权 learningSpectrumId=") + QString::number(*match.learningSpectrumId());
    if (match.learningClientHint()) granted += QStringLiteral(" (") + *match.learningClientHint() + u')';
    return lines.line(granted).text();
}

bool reviewApplyGateOpen(const protocol::models::AdminReviewDemoSeedPreviewResult* preview, bool ensureAccount) {
    if (!preview || preview->rejectsAdminAccount() || !preview->fixtureKeySupported() ||
        !preview->deployModeSupported() || preview->blockReason())
        return false;
    if (preview->needsAccountCreate()) return ensureAccount;
    return preview->deployMode() == DemoDeployMode::publishedProductOnly ? preview->readyForPublishedProductOnly()
                                                                          : preview->readyForDraftSeed();
}

}  // namespace admin

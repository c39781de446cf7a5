/*
 * Picks the title, text and buttons of a notice from the reader's level, the refused call's error,
 * the mode and the scene. The rules run from specific to general and end in an unconditional one,
 * so any combination yields a notice. Two small helpers build the one-button and two-button forms.
 */
#include "learning/page/restriction_notice.h"

namespace learning::page {

using protocol::models::DegradeLevel;
using protocol::models::ErrorType;
using protocol::models::LearningMode;

namespace {

const QString kUnderstood = QStringLiteral("我知道了");

RestrictionNotice single(const char* title, const char* message, const QString& primary = kUnderstood) {
    return {QString::fromUtf8(title), QString::fromUtf8(message), primary, std::nullopt};
}

// The review button is the primary one and takes the shared label constant, so the label reported
// for a press can be compared with it.
RestrictionNotice withReview(const char* title, const char* message) {
    return {QString::fromUtf8(title), QString::fromUtf8(message), QString::fromUtf8(kGoToReviewLabel), kUnderstood};
}

}  // namespace

RestrictionNotice restrictionNoticeFor(DegradeLevel level, std::optional<ErrorType> errorType, LearningMode mode,
                                       RestrictionScene scene) {
    // An absent error compares unequal, so it counts as not being about credits.
    const bool insufficientCredits = errorType == ErrorType::InsufficientCreditsError;
    if (level == DegradeLevel::locked) return single("账号受限", "账号已锁定，请完成身份核验后继续。");
    if (level == DegradeLevel::banned) return single("账号受限", "账号已封禁，请联系客服。");
    if (scene == RestrictionScene::banner)
        return single("学习受限", "系统检测到学习行为异常，部分功能已受限。前往复习模式完成到期任务可恢复学习能力。",
                      QString::fromUtf8(kGoToReviewLabel));
    // No notice in this branch offers the review button, since the reader is already in review
    // mode.
    if (mode == LearningMode::review) {
        if (insufficientCredits) return single("学习信用不足", "请仔细阅读并自行推导，认真复习可逐步恢复学习信用。");
        if (level == DegradeLevel::depthLimit) return single("下钻受限", "当前下钻功能受限，请先完成复习任务。");
        return single("操作受限", "当前操作暂时不可用，请继续完成复习任务。");
    }
    if (insufficientCredits)
        return withReview("学习信用不足", "您的学习信用已不足以执行此操作。前往复习模式完成到期任务可恢复学习信用。");
    // Both conditions are needed: depthLimit with blockedShowAnswer falls through to the general
    // text below.
    if (scene == RestrictionScene::blockedDrillDown && level == DegradeLevel::depthLimit)
        return withReview("探索受限", "当前下钻功能受限。前往复习模式完成到期任务可恢复探索能力。");
    return withReview("操作受限", "当前操作暂时不可用。前往复习模式完成到期任务可恢复学习能力。");
}

}  // namespace learning::page

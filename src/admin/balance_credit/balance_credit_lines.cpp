/*
 * Turns the amount field into a number, decides whether a preview may be applied, and writes the
 * server's answers as plain "name: value" lines. The functions hold no state and work only on
 * their arguments. Optional fields without a value mostly yield no line, so the length of a
 * panel's text varies with the answer.
 */
#include "admin/balance_credit/balance_credit_lines.h"

#include <QStringList>

#include <limits>

namespace admin {

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Both overloads skip an absent value but keep a present one, even an empty string or a 0.
void addIf(QStringList& lines, const char* label, const std::optional<QString>& value) {
    if (value) lines << QString::fromLatin1(label) + *value;
}

void addIf(QStringList& lines, const char* label, const std::optional<std::int64_t>& value) {
    if (value) lines << QString::fromLatin1(label) + QString::number(*value);
}

}  // namespace

std::optional<std::int64_t> readCreditAmount(const QString& text) {
    QString digits = text.trimmed();
    // Only one sign is removed, and blanks are not trimmed again: "+5" gives 5, while "++5" and "+
    // 5" fail at the digit check.
    if (digits.startsWith(u'+')) digits.remove(0, 1);
    if (digits.isEmpty()) return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        // A plain range test, because QChar::isDigit() would also accept the decimal digits of
        // other scripts.
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. The largest value is
        // 9223372036854775807: after 922337203685477580 a 7 still fits, but for an 8 the limit
        // drops to 922337203685477579 and the text is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // Catches "0" and "000". A minus sign has already failed as a non-digit.
    if (value < 1) return std::nullopt;
    return value;
}

bool canApplyCredit(const protocol::models::Ptr<protocol::models::AdminUserBalanceCreditPreviewResult>& preview) {
    // The order matters: the pointer is tested before it is used, and the id before it is
    // dereferenced.
    return preview && preview->auditPassed() && preview->grantRequestId() && !preview->grantRequestId()->isEmpty();
}

QString creditPreviewText(const protocol::models::AdminUserBalanceCreditPreviewResult& preview) {
    QStringList lines;
    lines << QStringLiteral("auditPassed: ") + yesNo(preview.auditPassed());
    // This line appears even without a value, so a missing target account is visible to the
    // operator.
    lines << QStringLiteral("targetAuthUserId: ") +
                 (preview.targetAuthUserId() ? preview.targetAuthUserId()->toString() : QStringLiteral("(缺失)"));
    addIf(lines, "userName: ", preview.userName());
    addIf(lines, "maskedPhone: ", preview.maskedPhone());
    addIf(lines, "currentBalance: ", preview.currentBalance());
    addIf(lines, "currentCommercialBalance: ", preview.currentCommercialBalance());
    addIf(lines, "currentPromotionalBalance: ", preview.currentPromotionalBalance());
    lines << QStringLiteral("amount: ") + QString::number(preview.amount());
    addIf(lines, "projectedBalanceAfter: ", preview.projectedBalanceAfter());
    addIf(lines, "grantRequestId: ", preview.grantRequestId());
    addIf(lines, "blockReason: ", preview.blockReason());
    return lines.join(u'\n');
}

QString creditResultText(const protocol::models::AdminUserBalanceCreditApplyResult& result) {
    QStringList lines;
    lines << QStringLiteral("success: ") + yesNo(result.success());
    lines << QStringLiteral("applied: ") + yesNo(result.applied());
    lines << QStringLiteral("idempotentReplay: ") + yesNo(result.idempotentReplay());
    lines << QStringLiteral("confirmedProduction: ") + yesNo(result.confirmedProduction());
    lines << QStringLiteral("amount: ") + QString::number(result.amount());
    lines << QStringLiteral("reason: ") + result.reason();
    addIf(lines, "balanceBefore: ", result.balanceBefore());
    addIf(lines, "balanceAfter: ", result.balanceAfter());
    addIf(lines, "transactionId: ", result.transactionId());
    addIf(lines, "blockReason: ", result.blockReason());
    return lines.join(u'\n');
}

}  // namespace admin

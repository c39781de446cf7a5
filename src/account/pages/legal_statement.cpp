/*
 * Reads the legal statement's values from a bundled JSON resource and turns them into the dialog's
 * text. A resource that cannot be opened or parsed gives a struct of empty strings, and the text
 * builder then drops the lines that depend on them. The year is passed in, so the text follows
 * from its arguments alone.
 */
#include "account/pages/legal_statement.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace account::pages {

LegalStatementValues bundledLegalStatement() {
    QFile file(QStringLiteral(":/account_pages/legal_statement.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A flat object of texts only; the key order does not matter here.
    const auto object = QJsonDocument::fromJson(file.readAll()).object();
    // A missing key or a value that is not a string gives an empty string, as does one of blanks
    // only.
    const auto text = [&](const char* key) { return object.value(QLatin1String(key)).toString().trimmed(); };
    return {text("registeredName"),  text("registrationCode"),     text("websiteFiling"), text("mobileAppFiling"),
            text("productName"),     text("publicSecurityFiling"), text("lookupSites")};
}

QString legalStatementText(const LegalStatementValues& values, int year) {
    QStringList lines;
    const auto line = [&](const QString& label, const QString& value) {
        if (!value.isEmpty()) lines << label + value;
    };
    line(QStringLiteral("开发主体："), values.registeredName);
    line(QStringLiteral("统一社会信用代码："), values.registrationCode);
    if (!values.registeredName.isEmpty())
        lines << QStringLiteral("版权所有 © ") + QString::number(year) + u' ' + values.registeredName;
    // The blank line, this heading and the education line below stay even when all values are
    // empty.
    lines << QString() << QStringLiteral("备案信息");
    line(QStringLiteral("网站 ICP 备案："), values.websiteFiling);
    // Filing "A1" with product "B" ends the line in "A1（B）"; a product name without a filing is
    // not shown.
    if (!values.mobileAppFiling.isEmpty()) {
        lines << QStringLiteral("移动应用 ICP 备案：") + values.mobileAppFiling +
                     (values.productName.isEmpty() ? QString() : QStringLiteral("（") + values.productName + u'）');
    }
    line(QStringLiteral("公安联网备案："), values.publicSecurityFiling);
    lines << QStringLiteral("教育 App 备案：申请中（核发后公示）");
    line(QStringLiteral("查询："), values.lookupSites);
    return lines.join(u'\n');
}

}  // namespace account::pages

/*
 * Turns one access request into the texts of a list row and tells whether it is still waiting for
 * a decision. The functions read the request they are given and keep no state, so a missing
 * viewer, product or message is settled here and the view needs no checks of its own.
 */
#include "commerce/access/access_request_rows.h"

#include "account/user_display_name.h"
#include "protocol/models/spectrum.h"

namespace commerce::access {

bool isPendingAccessRequest(const models::SpectrumAccessRequest& request) {
    return request.status() == models::AccessRequestStatus::pending;
}

QString accessRequestTitle(const models::SpectrumAccessRequest& request) {
    const auto& viewer = request.viewer();
    return account::userDisplayName(viewer ? viewer->user() : nullptr);
}

namespace {

QString spectrumNameOf(const models::SpectrumAccessRequest& request) {
    const auto& product = request.spectrumProduct();
    // The spectrum's own name wins, then the product's name, then a fixed placeholder. An empty
    // name counts as missing, so a product whose spectrum has an empty name still shows the
    // product's name.
    if (product && product->spectrum() && !product->spectrum()->spectrumName().isEmpty())
        return product->spectrum()->spectrumName();
    if (product && !product->name().isEmpty()) return product->name();
    return QStringLiteral("未命名题谱");
}

}  // namespace

QString accessRequestSubtitle(const models::SpectrumAccessRequest& request) {
    QString text = QStringLiteral("题谱: ") + spectrumNameOf(request) + QStringLiteral("\n申请时间: ") +
                   request.requestedAt().toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The reader's words as they wrote them, spaces included.
    if (request.message() && !request.message()->isEmpty()) text += QStringLiteral("\n留言: ") + *request.message();
    return text;
}

}  // namespace commerce::access

#include "app/shared_views/shared_view_factories.h"

#include "app/shared_views/small_shared_views.h"
#include "platform/json/json.h"

#include <QDebug>
#include <QVBoxLayout>

namespace app::shared_views {

SharedViewFactories& sharedViewFactories() {
    // Built on the first call and the same object afterwards, so a slot filled through one
    // reference is seen through all others.
    static SharedViewFactories factories;
    return factories;
}

QWidget* orEmptySlot(QWidget* view, const char* slotName) {
    if (view != nullptr) {
        return view;
    }
    qDebug().noquote() << QStringLiteral("[SharedViews] no view registered for %1").arg(QString::fromLatin1(slotName));
    // The box has no parent; the caller takes it over as it would the real view.
    auto* empty = new QWidget();
    empty->setObjectName(QStringLiteral("empty-slot-") + QString::fromLatin1(slotName));
    return empty;
}

QWidget* pageOrComingSoon(const PageSlot& slot, platform::state::Container& container, const QString& title,
                          const char* slotName) {
    if (slot) return slot(container);
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("coming-soon-") + QString::fromLatin1(slotName));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(new EmptyStateView({.title = title, .description = QString::fromUtf8(kComesLaterText)}), 0,
                      Qt::AlignHCenter);
    column->addStretch();
    return page;
}

bool hasRenderableDeltaContent(const QString& deltaJson) {
    // A registered owner decides alone, and its exceptions reach the caller because the call
    // stands outside the try block.
    if (const auto& owner = sharedViewFactories().hasRenderableDeltaContent) {
        return owner(deltaJson);
    }
    try {
        const auto ops = platform::json::parse(deltaJson.toUtf8());
        if (!ops.is_array()) {
            return false;
        }
        // One hit is enough: [{"insert":"\n"}] trims to nothing and gives false, while
        // [{"insert":"\n"},{"insert":{"image":"a"}}] gives true at the second operation.
        for (const auto& op : ops) {
            if (!op.is_object() || !op.contains("insert")) {
                continue;
            }
            const auto& insert = op["insert"];
            if (insert.is_object()) {
                return true;
            }
            if (insert.is_string() && !QString::fromStdString(insert.get<std::string>()).trimmed().isEmpty()) {
                return true;
            }
        }
    } catch (...) {
        // Text that cannot be parsed counts as having no content.
        return false;
    }
    return false;
}

}  // namespace app::shared_views

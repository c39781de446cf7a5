#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace app::shared_views {

// Whether the first-use manifesto dialog is shown: one process-wide value,
// false at start, set by the account pages around that dialog.
class FirstUseManifesto : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] static FirstUseManifesto& instance();

    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool visible);

signals:
    void visibleChanged(bool visible);

private:
    using QObject::QObject;
    bool visible_ = false;
};

[[nodiscard]] bool firstUseManifestoVisible();
void setFirstUseManifestoVisible(bool visible);

// Finishes at once while the manifesto is hidden, else when it next hides.
// Never fails.
[[nodiscard]] QCoro::Task<> waitForFirstUseManifestoClosed();

}  // namespace app::shared_views

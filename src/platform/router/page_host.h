#pragma once

#include "platform/router/router.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

class QStackedLayout;
class QStackedWidget;

namespace platform::router {

// Shows the router's stack of pages: the top page is visible, the pages
// under it stay built (with their state) until they leave the stack. A
// page's widget is built the first time it comes to the top. Pages under a
// shell route sit inside that shell's frame, which is kept while the top
// page stays under the same shell.
//
// Widgets that leave the stack are hidden at once and deleted later, so a
// page may navigate from inside its own event handlers.
class PageHost : public QWidget {
    Q_OBJECT

public:
    explicit PageHost(Router* router, QWidget* parent = nullptr);
    ~PageHost() override;

    [[nodiscard]] Router* router() const { return router_; }
    // The widget of the top page (nullptr only while the host is empty).
    [[nodiscard]] QWidget* currentPage() const;
    // The widget kept for a page of the stack, if it was built.
    [[nodiscard]] QWidget* pageWidget(std::uint64_t key) const;

    // The router of the nearest page host around `widget`, or nullptr.
    [[nodiscard]] static Router* routerOf(const QWidget* widget);

    // The page of the nearest page host that `widget` sits in.
    struct HostedPage {
        Router* router = nullptr;
        std::uint64_t key = 0;
    };
    [[nodiscard]] static std::optional<HostedPage> hostedPageOf(const QWidget* widget);
    // The page widget that `widget` sits in (the widget itself for a page),
    // or nullptr outside any page.
    [[nodiscard]] static QWidget* pageWidgetOf(QWidget* widget);
    // Whether `widget` sits in the router's top page; a widget outside any
    // page counts as current.
    [[nodiscard]] static bool isInCurrentPage(const QWidget* widget);

private:
    struct ShellFrame {
        QPointer<QWidget> frame;
        QPointer<QStackedWidget> stack;
    };

    void sync();
    QWidget* buildPage(const PageEntry& entry);
    QWidget* buildFailurePage(const PageEntry& entry, const QString& reason);
    void discard(QWidget* widget);

    QPointer<Router> router_;
    QStackedLayout* layout_ = nullptr;
    std::map<std::uint64_t, QPointer<QWidget>> pages_;
    std::map<const Route*, ShellFrame> shells_;
};

}  // namespace platform::router

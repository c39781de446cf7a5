#pragma once

#include <QPointer>

class QWidget;

namespace workspace {

// Blurs the router page around a view (sigma 5) for as long as it lives:
// the page behind the node panel sheet. Outside a page nothing is blurred.
class PageBlur {
public:
    explicit PageBlur(QWidget* context);
    ~PageBlur();
    PageBlur(const PageBlur&) = delete;
    PageBlur& operator=(const PageBlur&) = delete;

private:
    QPointer<QWidget> page_;
};

}  // namespace workspace

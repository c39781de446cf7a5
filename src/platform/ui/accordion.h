#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <set>
#include <vector>

class QVBoxLayout;

namespace platform::ui {

class IconView;
class Label;

// One section of an accordion: a header row (a title and a chevron at its
// end that points down while open) over a body shown only while open.
class AccordionSection : public Themed<QWidget> {
    Q_OBJECT

public:
    AccordionSection(const QString& title, QWidget* body, QWidget* parent = nullptr);

    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return open_; }
    // A muted line under the title; none when empty.
    void setSubtitle(const QString& subtitle);
    [[nodiscard]] Label* subtitleLabel() const { return subtitle_; }
    [[nodiscard]] QWidget* header() const { return header_; }
    [[nodiscard]] QWidget* body() const { return body_; }

signals:
    // The header was pressed (or activated with the keyboard).
    void toggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header_;
    Label* title_;
    Label* subtitle_;
    IconView* chevron_;
    QWidget* body_;
    bool open_ = false;
};

// A column of sections whose open set the accordion keeps: pressing a
// header opens or closes that section (several may be open at once).
class Accordion : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Accordion(QWidget* parent = nullptr);

    // The accordion takes the body; the section's index.
    int addSection(const QString& title, QWidget* body);
    void setOpenSections(std::set<int> open);
    [[nodiscard]] const std::set<int>& openSections() const { return open_; }
    [[nodiscard]] AccordionSection* section(int index) const { return sections_.at(std::size_t(index)); }
    [[nodiscard]] int count() const { return int(sections_.size()); }

signals:
    void openSectionsChanged();

private:
    QVBoxLayout* column_;
    std::vector<AccordionSection*> sections_;
    std::set<int> open_;
};

}  // namespace platform::ui

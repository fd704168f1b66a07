#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

// Tabs over a stack of pages, with a fixed frame: every page gets the control's width less 4
// pixels each side and its height less the 24-pixel tab strip and 4 pixels below.
class PageControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 4;
    static constexpr int kTabStrip = 24;

    PageControl(QWidget* parent, const QString& name);

    // A new page with the given object name and tab caption.
    QWidget* addPage(const QString& name, const QString& caption);
    void setCurrentIndex(int index);
    int currentIndex() const;
    // Shows or hides a page's tab; a hidden page that was in front gives way to the first one.
    void setPageVisible(int index, bool visible);
    // The next tab that is shown, after the current one, round to the first.
    void showNextPage();
    // A widget in the free corner right of the tabs, as tall as the tab strip.
    void setCornerWidget(QWidget* w);

signals:
    void currentChanged(int from, int to);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTabBar* bar_;
    QStackedWidget* stack_;
    QWidget* corner_ = nullptr;
    int current_ = 0;
};

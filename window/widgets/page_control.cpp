/*
 * Keeps a tab bar and a stack of pages in step, so that choosing a tab brings the page with the
 * same index to the front. A change of page goes through the bar: its signal switches the stack
 * and is passed on together with the index that was current before. Places are set by hand in
 * resizeEvent, which other methods call directly with a null event when the bar's width or the
 * corner changes, and paintEvent draws the frame around the pages.
 */
#include "page_control.h"

#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <utility>

PageControl::PageControl(QWidget* parent, const QString& name)
    : QWidget(parent), bar_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    setObjectName(name);
    bar_->setObjectName(name + "_tabs");
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    stack_->setObjectName(name + "_pages");
    // The tab bar's scroll buttons stay hidden while both tabs fit, but assistive technology
    // still lists them.
    const std::pair<const char*, const char*> scrollNames[] = {
        {"ScrollLeftButton", "Прокрутить вкладки влево"},
        {"ScrollRightButton", "Прокрутить вкладки вправо"}};
    for (auto [object, text] : scrollNames) {
        if (auto* b = bar_->findChild<QToolButton*>(QLatin1String(object))) {
            b->setAccessibleName(QString::fromUtf8(text));
        }
    }
    // The bar is the source of truth; current_ merely remembers the previous index for the signal.
    // It starts at 0, so the first tab added is reported as a change from 0 to 0.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        stack_->setCurrentIndex(index);
        const int from = std::exchange(current_, index);
        emit currentChanged(from, index);
    });
}

QWidget* PageControl::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget(stack_);
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    // The page goes into the stack before its tab goes into the bar: the first tab becomes current
    // at once, and the handler then needs page 0 to exist.
    stack_->addWidget(page);
    // On screen, all the room there is while the tabs are laid out anew, so that they fit
    // without the scroll buttons, which would otherwise be moved for nothing.
    if (isVisible()) {
        bar_->resize(width() - 4, bar_->height());
    }
    bar_->addTab(caption);
    if (isVisible()) {
        resizeEvent(nullptr);
    }
    return page;
}

void PageControl::setCurrentIndex(int index) {
    bar_->setCurrentIndex(index);
}

int PageControl::currentIndex() const {
    return bar_->currentIndex();
}

void PageControl::setPageVisible(int index, bool visible) {
    if (!visible && bar_->currentIndex() == index) {
        bar_->setCurrentIndex(0);
    }
    bar_->resize(width() - 4, bar_->height());
    bar_->setTabVisible(index, visible);
    resizeEvent(nullptr);
    update();
}

void PageControl::showNextPage() {
    for (int step = 1; step < bar_->count(); ++step) {
        // Wraps round: with 3 tabs and the last one current, step 1 gives (2 + 1) % 3 = 0. If no
        // other tab is shown, nothing changes.
        const int index = (bar_->currentIndex() + step) % bar_->count();
        if (bar_->isTabVisible(index)) {
            bar_->setCurrentIndex(index);
            return;
        }
    }
}

void PageControl::setCornerWidget(QWidget* w) {
    corner_ = w;
    w->setParent(this);
    w->show();
    resizeEvent(nullptr);
}

void PageControl::resizeEvent(QResizeEvent*) {
    const int barHeight = kTabStrip - 2;
    bar_->setGeometry(2, 0, qMin(bar_->sizeHint().width(), width() - 4), barHeight);
    stack_->setGeometry(kSide, kTabStrip, width() - 2 * kSide, height() - kTabStrip - kSide);
    if (corner_) {
        const int w = corner_->sizeHint().width();
        corner_->setGeometry(width() - w - 2, 0, w, barHeight);
    }
}

void PageControl::paintEvent(QPaintEvent*) {
    // The frame around the pages, drawn the way the style draws a tab widget's pane.
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = QRect(0, kTabStrip - 2, width(), height() - kTabStrip + 2);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = bar_->size();
    opt.tabBarRect = bar_->geometry();
    // tabRect is in the bar's coordinates, while the style draws in this control's.
    opt.selectedTabRect = bar_->tabRect(bar_->currentIndex()).translated(bar_->pos());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

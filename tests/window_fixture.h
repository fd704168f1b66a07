#pragma once

// What the window tests share: a window on a seeded generator, and ways to find its controls and
// read what they show.
#include "adapters.h"
#include "palette.h"
#include "panel.h"
#include "random.h"
#include "text_label.h"
#include "tform1.h"

#include <QPushButton>
#include <QTest>
#include <memory>

// A colour of the demonstration as the window draws it.
inline QColor Shown(rowswap::TColor c) {
    return ToQColor(c, QPalette());
}

class WindowFixture {
protected:
    std::unique_ptr<rowswap::MersenneRandom> random_;
    std::unique_ptr<TForm1> form_;

    void OpenWindow(std::uint64_t seed) {
        random_ = std::make_unique<rowswap::MersenneRandom>(seed);
        form_ = std::make_unique<TForm1>(*random_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    template <typename T> T* get(const char* name) {
        T* w = form_->findChild<T*>(QString::fromUtf8(name));
        if (!w) {
            qWarning("no control %s", name);
        }
        return w;
    }
    QList<TextLabel*> codeLabels() {
        return get<Panel>("CodePanel")->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
    }
    // The highlighted listing line, 0 for none.
    int highlighted() {
        int found = 0;
        const auto labels = codeLabels();
        for (int k = 0; k < labels.size(); ++k) {
            if (labels[k]->background() == Shown(rowswap::clYellow)) {
                found = k + 1;
            }
        }
        return found;
    }
    // Steps by hand until the step engine stands at `state`.
    void RunUntil(int state) {
        for (int k = 0; k < 1000 && form_->demonstration().GetNextStep() != state; ++k) {
            form_->bbNextClick();
        }
    }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // Start, Next, Stop, Auto, Pause: which are enabled.
    QList<bool> buttonRow() {
        QList<bool> row;
        for (const char* name : {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"}) {
            row << get<QPushButton>(name)->isEnabled();
        }
        return row;
    }
};

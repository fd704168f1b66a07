#pragma once

#include "adapters.h"
#include "announcer.h"
#include "demonstration.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class Panel;
class PageControl;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TextLabel;

// The program's one window: the demonstration tab (listing, memory view, screen, buttons) and a
// tab with the sample's text to copy. Every control carries its name as its object name, so
// findChild finds it. The window hosts the demonstration engine; the buttons and the timer are
// wired to its handlers, and it owns no demonstration logic of its own.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The random generator is the program's one generator, seeded once when the program starts.
    explicit TForm1(rowswap::IRandom& random, QWidget* parent = nullptr);
    ~TForm1() override;

    rowswap::Demonstration& demonstration() { return *demo_; }

    // Event handlers, wired to the buttons and the timer.
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();
    void bbAutoClick();
    void bbPauseAutoClick();
    void Timer1Timer();

    static constexpr int kClientWidth = 987;
    static constexpr int kClientHeight = 672;

private:
    void CreateControls();   // the window's contents, as the form lays them out
    void CreateMemoryView(); // the array cells, the variables and their labels
    void CreateButtons();
    void CreateShortcuts();
    void DescribeForAssistiveTechnology();
    void FormCreate(); // builds the listing view and enters the idle state
    // Runs one of the engine's handlers, then tells assistive technology what the step did.
    void Forward(void (rowswap::Demonstration::*handler)());

    TextLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int w, int h, const QFont& font);
    Panel* AddValuePanel(QWidget* parent, const QString& name, int x, int y);

    PageControl* PageControl1 = nullptr;
    Panel* Panel6 = nullptr;
    Panel* Panel8 = nullptr;
    Panel* NPanel = nullptr;
    Panel* CodePanel = nullptr;
    Panel* Panel2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPlainTextEdit* mOut = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* bbStart = nullptr;
    QPushButton* bbNext = nullptr;
    QPushButton* bbStop = nullptr;
    QPushButton* bbAuto = nullptr;
    QPushButton* bbPauseAuto = nullptr;
    Panel* z_i = nullptr;
    Panel* z_j = nullptr;
    Panel* z_k = nullptr;
    QTimer* Timer1 = nullptr;

    std::unique_ptr<Announcer> announcer_;

    // The engine's view of the controls.
    std::vector<std::unique_ptr<LabelAdapter>> codeLabels_;
    std::array<std::unique_ptr<PanelAdapter>, 15> cells_;
    std::unique_ptr<PanelAdapter> zi_, zj_, zk_;
    std::unique_ptr<ScreenAdapter> screen_;
    std::unique_ptr<ButtonAdapter> start_, next_, stop_, auto_, pause_;
    std::unique_ptr<TimerAdapter> timer_;

    rowswap::IRandom& random_;
    std::unique_ptr<rowswap::Demonstration> demo_;
};

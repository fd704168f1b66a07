// Start-up: the listing view is built line by line from the copy tab's memo, which holds the
// sample's text as the engine has it (listing.h, the one place the text is written).
#include "tform1.h"

#include "dock_layout.h"
#include "panel.h"
#include "program_listing.h"
#include "text_label.h"

#include <QPlainTextEdit>
#include <QTextBlock>

void TForm1::FormCreate() {
    const QTextDocument* text = Memo1->document();
    const int n = text->blockCount();
    const QFont font = ListingFont();
    auto* codeLayout = static_cast<DockLayout*>(CodePanel->layout());
    auto* numberLayout = static_cast<DockLayout*>(NPanel->layout());

    std::vector<rowswap::ILabel*> listing;
    codeLabels_.clear();
    int lineHeight = 0;
    for (int k = 0; k < n; ++k) {
        auto* code = new TextLabel(CodePanel, QString(), text->findBlockByNumber(k).text());
        code->setFont(font);
        code->setBackground(Qt::white);
        codeLayout->addDocked(code, DockLayout::Dock::Top);
        codeLabels_.push_back(std::make_unique<LabelAdapter>(code, &currentLine_));
        listing.push_back(codeLabels_.back().get());

        auto* number = new TextLabel(NPanel, QString(), QString::number(k + 1));
        number->setFont(code->font());
        number->setTextColor(ToQColor(rowswap::kLineNumberColour, palette()));
        number->setAlignment(Qt::AlignRight);
        number->setBackground(Qt::white);
        numberLayout->addDocked(number, DockLayout::Dock::Top);

        lineHeight = code->sizeHint().height();
    }
    session_->BindListing(std::move(listing));

    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            auto* cell = findChild<Panel*>(QStringLiteral("za%1%2").arg(r).arg(c));
            auto& adapter = cells_[rowswap::Grid<int>::Index(r, c)];
            adapter =
                std::make_unique<PanelAdapter>(cell, QStringLiteral("A[%1, %2]").arg(r).arg(c));
            session_->BindCell(r, c, *adapter);
        }
    }

    Panel8->setFixedHeight(n * lineHeight + 20);
    session_->StartUp();
}

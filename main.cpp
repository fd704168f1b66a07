#include "appearance.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rowswap"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    ChooseStyle(argc, argv);

    // The one random generator, seeded from the clock once; runs continue its sequence.
    rowswap::MersenneRandom random = rowswap::MersenneRandom::FromClock();

    TForm1 form(random);
    form.show();
    return app.exec();
}

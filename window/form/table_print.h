#pragma once

#include <QPageLayout>
#include <QString>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class TraceTableModel;

// The trace table laid out on paper: the title, the task and the program's text on the first
// page, then the table, its header repeated at the top of every page. It is fitted to the page
// width, on a landscape page when that fits better, and made smaller down to a size still read
// at a desk; a table wider still goes on in bands of columns, each with the step, the line and
// the statement again. A blank worksheet keeps the step numbers only, its cells at least 12 mm
// wide and 8 mm high for writing in by hand, and is never made smaller: it goes on in bands.
struct TablePrint {
    const TraceTableModel* model = nullptr; // every row made; its rows and columns as printed
    QString title;                          // the program file's name
    QString task;                           // «Задание: …», or empty
    bool blank = false;
};

struct PrintLayout {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double scale = 1;        // of the table's text and cells
    int bands = 1;           // sets of columns, one after another
    double tableWidthMm = 0; // the widest band as printed
    double pageWidthMm = 0;  // the room across the page, inside its margins
    double cellWidthMm = 0;  // the narrowest value cell as printed
    double rowHeightMm = 0;  // a row as printed
    int pages = 0;           // about as many as it takes; after Print, as many as it took
};

// Chooses the orientation and the size for the device's paper (A4 unless set otherwise) and
// sets its orientation.
PrintLayout LayOut(QPagedPaintDevice& device, const TablePrint& what);
// Paints the pages onto the device, laid out by LayOut first: pages `fromPage` to `toPage`
// (counted from 1, 0 for the last), all of them unless asked; false when the painter could not
// begin (a printer that is not there). A printer that makes a PDF file has a long table drawn
// into it in parts at once, as WritePdf does.
bool Print(QPagedPaintDevice& device, const TablePrint& what, PrintLayout& layout, int fromPage = 1,
           int toPage = 0);
// Writes the table as a PDF document on A4 paper, `title` in its description; a long table is
// drawn in parts at once, one for each processor, and the parts joined page for page. False
// when it could not be written.
bool WritePdf(QIODevice& out, const TablePrint& what, const QString& title);

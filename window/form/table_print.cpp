#include "table_print.h"

#include "trace_table.h"
#include "trace_table_model.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

using namespace rowswap::pascal;

namespace {

// The table's text at full size, and the smallest it is made to fit the page: still read at a
// desk.
constexpr double kTablePoints = 9;
constexpr double kSmallest = 0.7;
constexpr double kMarginMm = 10;
constexpr double kPaddingMm = 1.2;  // beside a cell's text
constexpr double kFooterMm = 6;     // the page's number under the table
constexpr double kStatementMm = 70; // a statement longer than this is cut with «…»
constexpr double kPrintedMm = 60;   // and printed text
constexpr double kBlankCellMm = 12; // a blank worksheet's cells, for writing in by hand
constexpr double kBlankRowMm = 8;   // and its rows
constexpr double kBlankStatementMm = 50;

struct Column {
    QString group; // an array's or a routine's name over its cells, or empty
    QString label;
    int model = -1;     // the model's column, or -1 for the condition's answer
    bool left = false;  // the statement and the printed text
    double widthMm = 0; // at full size
};

// The table's columns as printed, and each row's texts.
struct Table {
    std::vector<Column> columns;
    std::size_t fixed = 0; // the columns every band begins with
    int rows = 0;
    bool groups = false; // a header in two tiers
    // The rows' texts, each distinct one kept once: row r's filled cells are cells[first[r]]
    // up to cells[first[r + 1]], each a printed column and its text's place in `texts`.
    std::vector<QString> texts;
    std::vector<std::uint32_t> first;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;
};

QFont TableFont(double scale) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kTablePoints * scale);
    return font;
}

double MmPerPixel(const QPaintDevice& device) {
    return 25.4 / device.logicalDpiX();
}

// The rows' texts without the model's colours: the values of a step row straight from the
// recording, which is what most of a long table is.
class RowTexts {
public:
    RowTexts(const TraceTableModel& model, const Table& table, bool blank)
        : model_(model), table_(table), blank_(blank) {}
    // The texts of row r, by printed column; Filled() names the ones not empty.
    const std::vector<QString>& Row(int r) {
        texts_.resize(table_.columns.size());
        for (const std::size_t c : filled_) {
            texts_[c].clear();
        }
        filled_.clear();
        const auto put = [&](std::size_t c, QString text) {
            if (!text.isEmpty()) {
                texts_[c] = std::move(text);
                filled_.push_back(c);
            }
        };
        const int printed = model_.columnCount() - 1;
        const std::size_t last = table_.columns.size() - 1;
        for (std::size_t c = 0; c < table_.fixed; ++c) {
            const Column& column = table_.columns[c];
            if (blank_ && column.model != TraceTableModel::kStepColumn) {
                continue;
            }
            put(c, column.model < 0 ? model_.ConditionText(r) : model_.CellText(r, column.model));
        }
        if (blank_) {
            return texts_;
        }
        put(last, model_.CellText(r, printed).replace(QLatin1Char('\n'), QStringLiteral("↵")));
        if (model_.Folded()) {
            for (std::size_t c = table_.fixed; c < last; ++c) {
                put(c, model_.CellText(r, table_.columns[c].model));
            }
        } else {
            ValuesByColumn(*model_.program(), *model_.trace(), model_.table(),
                           static_cast<std::size_t>(r), values_);
            for (const auto& [column, text] : values_) {
                put(table_.fixed + static_cast<std::size_t>(column),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }
        }
        return texts_;
    }
    const std::vector<std::size_t>& Filled() const { return filled_; }

private:
    const TraceTableModel& model_;
    const Table& table_;
    bool blank_;
    std::vector<QString> texts_;
    std::vector<std::size_t> filled_;
    std::vector<std::pair<int, std::string>> values_;
};

Table MakeTable(const TablePrint& what, const QPaintDevice& device) {
    const TraceTableModel& model = *what.model;
    Table t;
    t.rows = model.rowCount();
    const auto add = [&](int column, QString label, bool left) {
        Column c;
        c.model = column;
        c.label = std::move(label);
        c.left = left;
        if (column >= TraceTableModel::kFirstValueColumn && column + 1 < model.columnCount()) {
            c.group =
                model.headerData(column, Qt::Horizontal, TraceTableModel::kGroupRole).toString();
            t.groups = t.groups || !c.group.isEmpty();
        }
        t.columns.push_back(c);
    };
    const auto header = [&](int column) {
        return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    add(TraceTableModel::kStepColumn, header(TraceTableModel::kStepColumn), false);
    add(TraceTableModel::kLineColumn, header(TraceTableModel::kLineColumn), false);
    add(TraceTableModel::kStatementColumn, header(TraceTableModel::kStatementColumn), true);
    if (model.table().HasConditions()) {
        add(-1, QStringLiteral("Условие"), false);
    }
    if (!model.program()->loops.empty()) {
        add(TraceTableModel::kPassColumn, header(TraceTableModel::kPassColumn), false);
    }
    t.fixed = t.columns.size();
    for (int c = TraceTableModel::kFirstValueColumn; c + 1 < model.columnCount(); ++c) {
        add(c, header(c), false);
    }
    add(model.columnCount() - 1, header(model.columnCount() - 1), true);

    // Widths at full size: the header's text and the longest text of each column.
    const double mm = MmPerPixel(device);
    QFont bold = TableFont(1);
    bold.setBold(true);
    const QFontMetricsF body(TableFont(1), &device);
    const QFontMetricsF heads(bold, &device);
    std::vector<QString> longest(t.columns.size());
    {
        RowTexts texts(model, t, what.blank);
        QHash<QString, std::uint32_t> known;
        t.first.reserve(static_cast<std::size_t>(t.rows) + 1);
        for (int r = 0; r < t.rows; ++r) {
            t.first.push_back(static_cast<std::uint32_t>(t.cells.size()));
            const std::vector<QString>& row = texts.Row(r);
            for (const std::size_t c : texts.Filled()) {
                if (!what.blank && row[c].size() > longest[c].size()) {
                    longest[c] = row[c];
                }
                auto id = known.constFind(row[c]);
                if (id == known.constEnd()) {
                    id = known.insert(row[c], static_cast<std::uint32_t>(t.texts.size()));
                    t.texts.push_back(row[c]);
                }
                t.cells.emplace_back(static_cast<std::uint32_t>(c), id.value());
            }
        }
        t.first.push_back(static_cast<std::uint32_t>(t.cells.size()));
    }
    if (what.blank) {
        longest[0] = QString::number(t.rows);
    }
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        Column& column = t.columns[c];
        const double text = std::max(heads.horizontalAdvance(column.label),
                                     body.horizontalAdvance(longest[c]) * 1.05) *
                            mm;
        column.widthMm = text + 2 * kPaddingMm;
        const bool statement = column.model == TraceTableModel::kStatementColumn;
        const bool printed = column.model == model.columnCount() - 1;
        if (statement) {
            column.widthMm = std::min(column.widthMm, kStatementMm);
        }
        if (printed) {
            column.widthMm = std::min(column.widthMm, kPrintedMm);
        }
        if (what.blank) {
            column.widthMm = std::max(column.widthMm, statement ? kBlankStatementMm
                                                      : printed ? 2 * kBlankCellMm
                                                                : kBlankCellMm);
        }
    }
    return t;
}

// Sets of columns that fit `room`, each a whole row of the table: the first with the step, the
// line, the statement and the rest before the values, the others with the step and the line.
constexpr std::size_t kLaterFixed = 2;

std::vector<std::vector<std::size_t>> Bands(const Table& t, double room) {
    std::vector<std::vector<std::size_t>> bands;
    double used = room + 1;
    for (std::size_t c = t.fixed; c < t.columns.size(); ++c) {
        if (used + t.columns[c].widthMm > room &&
            (bands.empty() || bands.back().size() > (bands.size() == 1 ? t.fixed : kLaterFixed))) {
            bands.emplace_back();
            used = 0;
            for (std::size_t f = 0; f < (bands.size() == 1 ? t.fixed : kLaterFixed); ++f) {
                bands.back().push_back(f);
                used += t.columns[f].widthMm;
            }
        }
        bands.back().push_back(c);
        used += t.columns[c].widthMm;
    }
    return bands;
}

double BandWidth(const Table& t, const std::vector<std::size_t>& band) {
    double width = 0;
    for (const std::size_t c : band) {
        width += t.columns[c].widthMm;
    }
    return width;
}

struct Fit {
    QPageLayout::Orientation orientation;
    double scale;
    std::vector<std::vector<std::size_t>> bands;
    double room;
};

Fit Choose(const Table& t, const QPagedPaintDevice& device, bool blank) {
    std::vector<std::size_t> all;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        all.push_back(c);
    }
    const double whole = BandWidth(t, all);
    QPageLayout layout = device.pageLayout();
    Fit best{QPageLayout::Portrait, 0, {}, 0};
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        layout.setOrientation(orientation);
        const double room = layout.paintRect(QPageLayout::Millimeter).width();
        Fit fit{orientation, 1, {all}, room};
        if (whole > room) {
            fit.scale = blank ? 1 : std::max(kSmallest, room / whole);
            fit.bands = Bands(t, room / fit.scale);
        }
        // Fewer bands first, then the larger print; portrait when both are the same.
        if (best.bands.empty() || fit.bands.size() < best.bands.size() ||
            (fit.bands.size() == best.bands.size() && fit.scale > best.scale + 1e-9)) {
            best = fit;
        }
    }
    return best;
}

} // namespace

namespace {

struct Plan {
    Table table;
    Fit fit;
    PrintLayout layout;
    QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
};

void SetMargins(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                          QPageLayout::Millimeter);
}

Plan MakePlan(QPagedPaintDevice& device, const TablePrint& what) {
    SetMargins(device);
    Plan plan{MakeTable(what, device), {}, {}};
    const Table& t = plan.table;
    plan.fit = Choose(t, device, what.blank);
    const Fit& fit = plan.fit;
    device.setPageOrientation(fit.orientation);
    PrintLayout& layout = plan.layout;
    layout.orientation = fit.orientation;
    layout.scale = fit.scale;
    layout.bands = static_cast<int>(fit.bands.size());
    layout.pageWidthMm = fit.room;
    layout.cellWidthMm = 1e9;
    for (const auto& band : fit.bands) {
        layout.tableWidthMm = std::max(layout.tableWidthMm, BandWidth(t, band) * fit.scale);
    }
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        layout.cellWidthMm = std::min(layout.cellWidthMm, t.columns[c].widthMm * fit.scale);
    }
    const QFontMetricsF body(TableFont(fit.scale), &device);
    layout.rowHeightMm = body.height() * MmPerPixel(device) + 2 * kPaddingMm * fit.scale;
    if (what.blank) {
        layout.rowHeightMm = std::max(layout.rowHeightMm, kBlankRowMm);
    }
    // About as many pages as it will take: the first with the program, then each band's rows.
    QFont bold = TableFont(fit.scale);
    bold.setBold(true);
    const double tier =
        QFontMetricsF(bold, &device).height() * MmPerPixel(device) + 2 * kPaddingMm * fit.scale;
    const double room = device.pageLayout().paintRect(QPageLayout::Millimeter).height() -
                        kFooterMm - tier * (t.groups ? 2 : 1);
    const int perPage = std::max(1, static_cast<int>(room / layout.rowHeightMm));
    layout.pages = 1 + layout.bands * ((t.rows + perPage - 1) / perPage);
    return plan;
}

// The texts of a page's cells, each laid out once for a width, cut with «…» where it is wider,
// and drawn from their glyphs: the same values and statements come again and again, and
// shaping them anew for each of a hundred thousand rows would take most of the time. A page's
// glyphs go to the device in one run for each font, at whole device pixels (a 600 dpi PDF's
// are 0.04 mm): a text drawn cell by cell would weigh the file down with as much again in
// commands around it. Spaces draw nothing and are left out.
class Glyphs {
public:
    Glyphs(const QFont& font, QPaintDevice& device)
        : font_(font), metrics_(font, &device), device_(device) {}
    // The text in a cell, `padding` in from its sides, centred across or put on the left, and
    // in the middle of its height; cut to the room unless `whole`. `id` tells the text from
    // the others drawn here.
    void Add(const QString& text, std::uint32_t id, const QRectF& cell, double padding,
             Qt::Alignment align, bool whole = false) {
        const double room = cell.width() - 2 * padding;
        const double y = cell.top() + (cell.height() - metrics_.height()) / 2;
        // A number that fits goes straight from its digits, as Digits() would put it: the
        // most of a long table's texts, each but once, kept nowhere.
        if (digits_ == Yes && IsNumber(text)) {
            double width = 0;
            for (const QChar c : text) {
                width += advances_[static_cast<std::size_t>(c.unicode() - '0')];
            }
            if (width <= (whole ? 1e9 : room)) {
                const double x =
                    cell.left() + padding + (align & Qt::AlignLeft ? 0 : (room - width) / 2);
                Run& run = runs_[digitFont_];
                const double baseline = Round(y + baseline_);
                double at = 0;
                for (const QChar c : text) {
                    const auto d = static_cast<std::size_t>(c.unicode() - '0');
                    run.glyphs.push_back(digitGlyphs_[d]);
                    run.positions.push_back(QPointF(Round(x + at), baseline));
                    at += advances_[d];
                }
                return;
            }
        }
        const Shown& shown = Find(text, id, whole ? 1e9 : room);
        const double x =
            cell.left() + padding + (align & Qt::AlignLeft ? 0 : (room - shown.width) / 2);
        for (const Piece& piece : shown.pieces) {
            Run& run = runs_[piece.font];
            for (std::size_t g = 0; g < piece.glyphs.size(); ++g) {
                run.glyphs.push_back(piece.glyphs[g]);
                run.positions.push_back(
                    QPointF(Round(x + piece.positions[g].x()), Round(y + piece.positions[g].y())));
            }
        }
    }
    // std::round, halves away from nought, without a call into the library for each glyph.
    static double Round(double v) {
        if (!(std::abs(v) < 1e15)) {
            return std::round(v);
        }
        const auto whole = static_cast<double>(static_cast<std::int64_t>(v));
        const double rest = v - whole; // exact
        return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
    }
    // Draws what was added since the last time, with the painter's pen.
    void Draw(QPainter& painter) {
        for (std::size_t f = 0; f < runs_.size(); ++f) {
            Run& run = runs_[f];
            if (run.glyphs.isEmpty()) {
                continue;
            }
            QGlyphRun glyphs;
            glyphs.setRawFont(fonts_[f]);
            glyphs.setGlyphIndexes(run.glyphs);
            glyphs.setPositions(run.positions);
            painter.drawGlyphRun(QPointF(0, 0), glyphs);
            run.glyphs.clear();
            run.positions.clear();
        }
    }

private:
    struct Piece {
        std::size_t font = 0;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
    };
    struct Shown {
        std::vector<Piece> pieces;
        double width = 0;
    };
    struct Run {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    const Shown& Find(const QString& text, std::uint32_t id, double room) {
        const std::uint64_t key =
            (std::uint64_t{id} << 32) | static_cast<std::uint32_t>(std::min(room, 1e9));
        const auto found = shown_.find(key);
        if (found != shown_.end()) {
            return found->second;
        }
        std::optional<Shown> shown = Digits(text);
        if (!shown || shown->width > room) {
            shown = Shape(metrics_.horizontalAdvance(text) > room
                              ? metrics_.elidedText(text, Qt::ElideRight, room)
                              : text);
        }
        return shown_.emplace(key, std::move(*shown)).first->second;
    }
    Shown Shape(const QString& text) {
        QTextLayout layout(text, font_, &device_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        Shown shown;
        shown.width = line.naturalTextWidth();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            Piece piece;
            piece.font = FontIndex(run.rawFont());
            const quint32 space = run.rawFont().glyphIndexesForString(QStringLiteral(" ")).value(0);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                if (glyphs[g] != space) {
                    piece.glyphs.push_back(glyphs[g]);
                    piece.positions.push_back(positions[g]);
                }
            }
            shown.pieces.push_back(std::move(piece));
        }
        return shown;
    }
    // A number of digits only put together from its digits' glyphs, as most of a long table's
    // different texts are (the steps' numbers): when the font sets digits side by side, with no
    // kerning between them, as shaping a few numbers shows the first time.
    static bool IsNumber(const QString& text) {
        return !text.isEmpty() && text.size() <= 18 &&
               std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    }
    std::optional<Shown> Digits(const QString& text) {
        if (!IsNumber(text)) {
            return std::nullopt;
        }
        if (digits_ == Unknown) {
            digits_ = No;
            const Shown all = Shape(QStringLiteral("0123456789"));
            if (all.pieces.size() != 1 || all.pieces[0].glyphs.size() != 10) {
                return std::nullopt;
            }
            const Piece& piece = all.pieces[0];
            digitFont_ = piece.font;
            baseline_ = piece.positions[0].y();
            for (std::size_t d = 0; d < 10; ++d) {
                digitGlyphs_[d] = piece.glyphs[d];
                advances_[d] =
                    (d + 1 < 10 ? piece.positions[d + 1].x() : all.width) - piece.positions[d].x();
            }
            digits_ = Yes;
            for (const char* digits : {"9876543210", "1100", "7711", "40414243", "9190", "1"}) {
                const QString sample = QString::fromLatin1(digits);
                const Shown shaped = Shape(sample);
                const std::optional<Shown> put = Digits(sample);
                bool same = put && shaped.pieces.size() == 1 &&
                            shaped.pieces[0].font == put->pieces[0].font &&
                            shaped.pieces[0].glyphs == put->pieces[0].glyphs &&
                            std::abs(shaped.width - put->width) < 1e-6;
                for (std::size_t g = 0; same && g < shaped.pieces[0].positions.size(); ++g) {
                    const QPointF off = shaped.pieces[0].positions[g] - put->pieces[0].positions[g];
                    same = std::abs(off.x()) < 1e-6 && std::abs(off.y()) < 1e-6;
                }
                if (!same) {
                    digits_ = No;
                    return std::nullopt;
                }
            }
        }
        if (digits_ != Yes) {
            return std::nullopt;
        }
        Shown shown;
        Piece piece;
        piece.font = digitFont_;
        for (const QChar c : text) {
            const auto d = static_cast<std::size_t>(c.unicode() - '0');
            piece.glyphs.push_back(digitGlyphs_[d]);
            piece.positions.emplace_back(shown.width, baseline_);
            shown.width += advances_[d];
        }
        shown.pieces.push_back(std::move(piece));
        return shown;
    }
    std::size_t FontIndex(const QRawFont& font) {
        for (std::size_t f = 0; f < fonts_.size(); ++f) {
            if (fonts_[f] == font) {
                return f;
            }
        }
        fonts_.push_back(font);
        runs_.emplace_back();
        return fonts_.size() - 1;
    }

    QFont font_;
    QFontMetricsF metrics_;
    QPaintDevice& device_;
    std::unordered_map<std::uint64_t, Shown> shown_;
    enum { Unknown, Yes, No } digits_ = Unknown;
    std::size_t digitFont_ = 0;
    double baseline_ = 0;
    std::array<quint32, 10> digitGlyphs_{};
    std::array<double, 10> advances_{};
    std::vector<QRawFont> fonts_;
    std::vector<Run> runs_; // by font
};

// Goes through the pages as laid out and draws pages `from` to `to` (counted from 1) on the
// device, the first of them on its first page; with no painter, only counts them. Returns the
// number of pages the whole table takes.
int Paint(QPagedPaintDevice& device, const TablePrint& what, const Plan& plan, QPainter* painter,
          int from, int to) {
    const Table& t = plan.table;
    const Fit& fit = plan.fit;
    const auto tableFont = [&](double scale) {
        QFont font = plan.general;
        font.setPointSizeF(kTablePoints * scale);
        return font;
    };
    const double px = 1 / MmPerPixel(device); // device pixels per millimetre
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const double width = page.width(), height = page.height() - kFooterMm;
    const auto at = [&](double mm) { return mm * px; };
    // The grid at whole device pixels, as the glyphs: 0.04 mm on a PDF page, and shorter in it.
    const auto dot = [&](double mm) { return Glyphs::Round(mm * px); };
    int pageNumber = 1;
    bool shown = painter && from <= 1 && 1 <= to; // the page now laid out is drawn
    bool begun = shown;                           // the device has its first page
    const QFont small = [&] {
        QFont f = tableFont(1);
        f.setPointSizeF(8);
        return f;
    }();
    const auto footer = [&] {
        if (shown) {
            painter->setFont(small);
            painter->setPen(Qt::black);
            painter->drawText(QRectF(0, at(height), at(width), at(kFooterMm)),
                              Qt::AlignRight | Qt::AlignBottom,
                              QStringLiteral("%1 — страница %2").arg(what.title).arg(pageNumber));
        }
    };
    const auto newPage = [&] {
        footer();
        ++pageNumber;
        shown = painter && from <= pageNumber && pageNumber <= to;
        if (shown && begun) {
            device.newPage();
        }
        begun = begun || shown;
    };

    // The first page: the title, the task and the program's text.
    double y = 0;
    QFont title = tableFont(1);
    title.setPointSizeF(14);
    title.setBold(true);
    const QString heading = (what.blank ? QStringLiteral("Таблица трассировки (заполнить): %1")
                                        : QStringLiteral("Таблица трассировки: %1"))
                                .arg(what.title);
    const QFontMetricsF titleMetrics(title, &device);
    if (shown) {
        painter->setFont(title);
        painter->drawText(QPointF(0, at(y) + titleMetrics.ascent()), heading);
    }
    y += titleMetrics.height() / px + 2;
    if (!what.task.isEmpty()) {
        QFont task = tableFont(1);
        task.setPointSizeF(11);
        const QRectF room(0, at(y), at(width), at(height - y));
        const QRectF used =
            QFontMetricsF(task, &device).boundingRect(room, Qt::TextWordWrap, what.task);
        if (shown) {
            painter->setFont(task);
            painter->drawText(room, Qt::TextWordWrap, what.task);
        }
        y += used.height() / px + 2;
    }
    QFont mono = plan.fixed;
    mono.setPointSizeF(9);
    const QFontMetricsF monoMetrics(mono, &device);
    const Program& program = *what.model->program();
    const int digits = static_cast<int>(QString::number(program.lines.size()).size());
    for (std::size_t l = 0; l < program.lines.size(); ++l) {
        if (y + monoMetrics.height() / px > height) {
            newPage();
            y = 0;
        }
        if (shown) {
            const QString line = QStringLiteral("%1  %2")
                                     .arg(l + 1, digits)
                                     .arg(QString::fromStdString(program.lines[l]));
            painter->setFont(mono);
            painter->drawText(QPointF(0, at(y) + monoMetrics.ascent()), line);
        }
        y += monoMetrics.height() / px;
    }
    y += 4;

    // The table, band by band, its header on every page.
    const double s = fit.scale;
    const QFont body = tableFont(s);
    QFont bold = body;
    bold.setBold(true);
    const double rowMm = plan.layout.rowHeightMm;
    const double tierMm = QFontMetricsF(bold, &device).height() / px + 2 * kPaddingMm * s;
    const double headerMm = tierMm * (t.groups ? 2 : 1);
    const QPen grid(QColor(80, 80, 80), 0);
    Glyphs bodyGlyphs(body, device);
    Glyphs headGlyphs(bold, device);
    QHash<QString, std::uint32_t> headIds;
    const double padding = kPaddingMm * s;
    std::vector<QRectF> heads;
    std::vector<QLineF> lines;
    std::vector<int> slot(t.columns.size());
    for (std::size_t b = 0; b < fit.bands.size(); ++b) {
        const std::vector<std::size_t>& columns = fit.bands[b];
        std::vector<double> left(columns.size() + 1, 0);
        std::fill(slot.begin(), slot.end(), -1);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            left[i + 1] = left[i] + t.columns[columns[i]].widthMm * s;
            slot[columns[i]] = static_cast<int>(i);
        }
        int row = 0;
        while (row < t.rows || (row == 0 && t.rows == 0)) {
            if (b > 0 || row > 0 || y + headerMm + 3 * rowMm > height) {
                if (y > 0) {
                    newPage();
                }
                y = 0;
            }
            const double bodyTop = y + headerMm;
            const int fits = std::max(1, static_cast<int>((height - bodyTop) / rowMm));
            const int last = std::min(t.rows, row + fits);
            if (!shown) {
                y += headerMm + (last - row) * rowMm;
                row = last;
                if (t.rows == 0) {
                    break;
                }
                continue;
            }
            // The header: array names over their cells, the rest over both tiers.
            heads.clear();
            const auto head = [&](double x0, double x1, double top, double h, const QString& text) {
                heads.emplace_back(QPointF(dot(x0), dot(top)), QPointF(dot(x1), dot(top + h)));
                auto id = headIds.constFind(text);
                if (id == headIds.constEnd()) {
                    id = headIds.insert(text, static_cast<std::uint32_t>(headIds.size()));
                }
                headGlyphs.Add(text, id.value(), heads.back(), 0, Qt::AlignCenter, true);
            };
            for (std::size_t i = 0; i < columns.size();) {
                const Column& c = t.columns[columns[i]];
                if (c.group.isEmpty() || !t.groups) {
                    head(left[i], left[i + 1], y, headerMm, c.label);
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < columns.size() && t.columns[columns[end]].group == c.group) {
                    head(left[end], left[end + 1], y + tierMm, tierMm,
                         t.columns[columns[end]].label);
                    ++end;
                }
                head(left[i], left[end], y, tierMm, c.group);
                i = end;
            }
            painter->setPen(grid);
            painter->setBrush(QColor(235, 235, 235));
            painter->drawRects(heads.data(), static_cast<int>(heads.size()));
            painter->setBrush(Qt::NoBrush);
            headGlyphs.Draw(*painter);
            y += headerMm;
            // The rows that fit.
            const double top = y;
            for (int r = row; r < last; ++r) {
                const auto rowIndex = static_cast<std::size_t>(r);
                for (std::uint32_t k = t.first[rowIndex]; k < t.first[rowIndex + 1]; ++k) {
                    const auto [column, id] = t.cells[k];
                    const int i = slot[column];
                    if (i < 0) {
                        continue;
                    }
                    const auto n = static_cast<std::size_t>(i);
                    bodyGlyphs.Add(t.texts[id], id,
                                   QRectF(at(left[n]), at(y), at(left[n + 1] - left[n]), at(rowMm)),
                                   at(padding),
                                   t.columns[column].left ? Qt::AlignLeft : Qt::AlignHCenter);
                }
                y += rowMm;
            }
            painter->setPen(Qt::black);
            bodyGlyphs.Draw(*painter);
            // The grid in long lines: one per row and one per column.
            lines.clear();
            for (int r = row; r <= last; ++r) {
                const double ly = dot(top + (r - row) * rowMm);
                lines.emplace_back(QPointF(0, ly), QPointF(dot(left.back()), ly));
            }
            for (const double x : left) {
                lines.emplace_back(QPointF(dot(x), dot(top)), QPointF(dot(x), dot(y)));
            }
            painter->setPen(grid);
            painter->drawLines(lines.data(), static_cast<int>(lines.size()));
            row = last;
            if (t.rows == 0) {
                break;
            }
        }
    }
    footer();
    return pageNumber;
}

// A PDF document as QPdfWriter writes it: its objects, where each begins and ends, and the
// ones that hold it together.
struct PdfFile {
    struct Object {
        int number = 0;
        qsizetype begin = 0, end = 0;
    };
    std::vector<Object> objects; // in the order written
    int root = 0, info = 0, pages = 0;
    std::vector<int> kids; // the pages, in order
    int count = 0;         // the largest object number
};

// The number just before " 0 R" or " 0 obj" at `at`, or -1.
int NumberAt(QByteArrayView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    bool ok = false;
    const int n = end > at ? text.sliced(at, end - at).toInt(&ok) : -1;
    return ok ? n : -1;
}

// The object numbers that `key` (such as "/Root") is followed by, as references.
std::vector<int> ReferencesAfter(QByteArrayView text, QByteArrayView key) {
    std::vector<int> found;
    qsizetype at = text.indexOf(key);
    if (at < 0) {
        return found;
    }
    at += key.size();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '[')) {
        ++at;
    }
    while (at < text.size()) {
        const int n = NumberAt(text, at);
        if (n < 0 || !text.sliced(at).startsWith(QByteArray::number(n) + " 0 R")) {
            break;
        }
        found.push_back(n);
        at += QByteArray::number(n).size() + 4;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) {
            ++at;
        }
        if (key != "/Kids") {
            break;
        }
    }
    return found;
}

std::optional<PdfFile> ReadPdf(const QByteArray& pdf) {
    PdfFile file;
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype xref = NumberAt(pdf, start + 10);
    if (xref <= 0 || xref >= pdf.size() || !QByteArrayView(pdf).sliced(xref).startsWith("xref\n")) {
        return std::nullopt;
    }
    qsizetype at = pdf.indexOf('\n', xref + 5) + 1; // past "0 N"
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    if (at <= 0 || trailer < 0) {
        return std::nullopt;
    }
    for (int n = 0; at + 18 <= trailer; ++n) {
        const QByteArrayView entry = QByteArrayView(pdf).sliced(at, 18);
        if (n > 0 && entry.endsWith('n')) {
            file.objects.push_back({n, entry.first(10).toLongLong(), 0});
            file.count = n;
        }
        at = pdf.indexOf('\n', at) + 1;
        if (at <= 0) {
            break;
        }
    }
    std::sort(file.objects.begin(), file.objects.end(),
              [](const auto& a, const auto& b) { return a.begin < b.begin; });
    for (std::size_t o = 0; o < file.objects.size(); ++o) {
        file.objects[o].end = o + 1 < file.objects.size() ? file.objects[o + 1].begin : xref;
        const PdfFile::Object& object = file.objects[o];
        if (object.begin <= 0 || object.end <= object.begin ||
            NumberAt(pdf, object.begin) != object.number ||
            !QByteArrayView(pdf)
                 .sliced(object.begin)
                 .startsWith(QByteArray::number(object.number) + " 0 obj")) {
            return std::nullopt;
        }
    }
    const QByteArrayView tail = QByteArrayView(pdf).sliced(trailer);
    const std::vector<int> root = ReferencesAfter(tail, "/Root");
    const std::vector<int> info = ReferencesAfter(tail, "/Info");
    if (root.empty()) {
        return std::nullopt;
    }
    file.root = root[0];
    file.info = info.empty() ? 0 : info[0];
    const auto body = [&](int number) -> QByteArrayView {
        for (const PdfFile::Object& object : file.objects) {
            if (object.number == number) {
                return QByteArrayView(pdf).sliced(object.begin, object.end - object.begin);
            }
        }
        return {};
    };
    const std::vector<int> pages = ReferencesAfter(body(file.root), "/Pages");
    if (pages.empty()) {
        return std::nullopt;
    }
    file.pages = pages[0];
    file.kids = ReferencesAfter(body(file.pages), "/Kids");
    return file;
}

// `text` with its references to objects renumbered.
QByteArray Renumbered(QByteArrayView text, const std::vector<int>& to) {
    QByteArray out;
    out.reserve(text.size() + 16);
    qsizetype at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c >= '0' && c <= '9' &&
            (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n' || text[at - 1] == '[')) {
            const int n = NumberAt(text, at);
            const QByteArray digits = QByteArray::number(n);
            if (n >= 0 && static_cast<std::size_t>(n) < to.size() && to[n] > 0 &&
                text.sliced(at + digits.size()).startsWith(" 0 R")) {
                out += QByteArray::number(to[n]);
                at += digits.size();
                continue;
            }
        }
        out += c;
        ++at;
    }
    return out;
}

// A dictionary's fonts named as the subsets of a part, with a tag of six capital letters that
// tells them from the same fonts in the other parts.
QByteArray Tagged(QByteArray dictionary, std::size_t part) {
    QByteArray tag = "RWSAAA+";
    tag[4] = static_cast<char>('A' + part / 26 % 26);
    tag[5] = static_cast<char>('A' + part % 26);
    for (const QByteArrayView key :
         {QByteArrayView("/BaseFont /"), QByteArrayView("/FontName /")}) {
        for (qsizetype at = dictionary.indexOf(key); at >= 0;
             at = dictionary.indexOf(key, at + key.size())) {
            const qsizetype name = at + key.size();
            const QByteArrayView old = QByteArrayView(dictionary)
                                           .sliced(name)
                                           .first(std::min<qsizetype>(7, dictionary.size() - name));
            const bool tagged = old.size() == 7 && old[6] == '+' &&
                                std::all_of(old.begin(), old.begin() + 6,
                                            [](char c) { return c >= 'A' && c <= 'Z'; });
            dictionary.replace(name, tagged ? 7 : 0, tag);
        }
    }
    return dictionary;
}

// The parts, each a document of some of the pages, made one document: the first part's
// catalogue and description with the pages of all of them in turn.
// Nothing is written when a part is not as QPdfWriter writes it.
enum class Joined { Written, Unread, NotWritten };

Joined JoinPdf(const std::vector<QByteArray>& parts, QIODevice& out) {
    std::vector<PdfFile> files;
    for (const QByteArray& part : parts) {
        std::optional<PdfFile> file = ReadPdf(part);
        if (!file || file->objects.empty()) {
            return Joined::Unread;
        }
        files.push_back(std::move(*file));
    }
    // New numbers: the first part keeps its own, the others follow without their catalogue,
    // description and page tree.
    std::vector<std::vector<int>> to(files.size());
    int next = files[0].count + 1;
    for (std::size_t p = 0; p < files.size(); ++p) {
        to[p].assign(static_cast<std::size_t>(files[p].count) + 1, 0);
        for (const PdfFile::Object& object : files[p].objects) {
            const int n = object.number;
            if (p == 0) {
                to[p][n] = n;
            } else if (n == files[p].pages) {
                to[p][n] = files[0].pages;
            } else if (n != files[p].root && n != files[p].info) {
                to[p][n] = next++;
            }
        }
    }
    std::vector<qint64> offsets(static_cast<std::size_t>(next), -1);
    qint64 written = 0;
    bool ok = true;
    const auto write = [&](QByteArrayView bytes) {
        ok = ok && out.write(bytes.data(), bytes.size()) == bytes.size();
        written += bytes.size();
    };
    write(QByteArrayView(parts[0]).first(files[0].objects.front().begin));
    for (std::size_t p = 0; p < files.size(); ++p) {
        const QByteArrayView part(parts[p]);
        for (const PdfFile::Object& object : files[p].objects) {
            const int n = to[p][object.number];
            if (n <= 0 || (p > 0 && object.number == files[p].pages)) {
                continue;
            }
            offsets[static_cast<std::size_t>(n)] = written;
            const QByteArrayView text = part.sliced(object.begin, object.end - object.begin);
            if (p == 0 && object.number == files[0].pages) {
                // The page tree of every part's pages.
                QByteArray tree = QByteArray::number(n) + " 0 obj\n<<\n/Type /Pages\n/Kids\n[\n";
                int count = 0;
                for (std::size_t q = 0; q < files.size(); ++q) {
                    for (const int kid : files[q].kids) {
                        tree += QByteArray::number(to[q][kid]) + " 0 R\n";
                        ++count;
                    }
                }
                tree += "]\n/Count " + QByteArray::number(count) + "\n>>\nendobj\n";
                write(tree);
                continue;
            }
            if (p == 0) {
                write(text);
                continue;
            }
            // The dictionary renumbered, a stream after it as it is.
            const qsizetype stream = text.indexOf(">>\nstream\n");
            const QByteArrayView dictionary = stream < 0 ? text : text.first(stream);
            const qsizetype header = dictionary.indexOf(" 0 obj");
            write(QByteArray::number(n));
            // Each part's fonts hold the glyphs its pages use: they are told apart by name, as
            // subsets are, lest a reader take one for the other.
            write(Tagged(Renumbered(dictionary.sliced(header), to[p]), p));
            if (stream >= 0) {
                write(text.sliced(stream));
            }
        }
    }
    const qint64 xref = written;
    QByteArray table = "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    for (int n = 1; n < next; ++n) {
        const qint64 at = offsets[static_cast<std::size_t>(n)];
        table += at < 0 ? QByteArray("0000000000 65535 f \n")
                        : QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    table += "trailer\n<<\n/Size " + QByteArray::number(next);
    if (files[0].info > 0) {
        table += "\n/Info " + QByteArray::number(files[0].info) + " 0 R";
    }
    table += "\n/Root " + QByteArray::number(files[0].root) + " 0 R\n>>\nstartxref\n" +
             QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    return ok ? Joined::Written : Joined::NotWritten;
}

// A long table is drawn in parts at once, each of this many pages at least, on as many threads
// as there are processors, up to a few.
constexpr int kPagesInPart = 64;
constexpr int kMostWorkers = 8;

void SetUp(QPdfWriter& pdf, const QString& title) {
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("rowswap"));
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
}

// Draws pages `from` to `to` of the plan in parts at once, each part a document of its own
// made by `makeWriter` (the same paper, resolution and description as the plan's device), and
// joins them onto `out`. Nothing when the pages are too few to share out or there is one
// processor: then, and when a part could not be drawn or read back, they are to be drawn in
// one go.
enum class InParts { Written, NotWritten, InOneGo };

InParts DrawInParts(const TablePrint& what, const Plan& plan, int from, int to,
                    const std::function<void(QPdfWriter&)>& makeWriter,
                    const std::function<QIODevice*()>& open) {
    const int workers = std::min(std::max(1, QThread::idealThreadCount()), kMostWorkers);
    const int pages = to - from + 1;
    // Parts a few times as many as the threads, so that one with the statements' pages, which
    // take longer, does not keep the rest waiting.
    const int parts = std::min(workers * 4, pages / kPagesInPart);
    if (workers <= 1 || parts <= 1) {
        return InParts::InOneGo;
    }
    // The parts drawn on threads from the plan made here: the model is read here only.
    std::vector<QByteArray> bytes(static_cast<std::size_t>(parts));
    std::vector<char> drawn(static_cast<std::size_t>(parts), 0);
    std::atomic<int> next = 0;
    const auto work = [&] {
        for (int p = next++; p < parts; p = next++) {
            QBuffer buffer(&bytes[static_cast<std::size_t>(p)]);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            makeWriter(pdf);
            QPainter painter;
            if (!painter.begin(&pdf)) {
                return;
            }
            Paint(pdf, what, plan, &painter, from + p * pages / parts,
                  from + (p + 1) * pages / parts - 1);
            drawn[static_cast<std::size_t>(p)] = painter.end();
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < std::min(workers, parts); ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones there are share the parts
        }
    }
    if (threads.empty()) {
        work();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) {
        return InParts::InOneGo;
    }
    for (const QByteArray& part : bytes) {
        if (!ReadPdf(part)) {
            return InParts::InOneGo; // another Qt's way of writing: drawn again, in one go
        }
    }
    QIODevice* out = open();
    if (!out) {
        return InParts::NotWritten;
    }
    switch (JoinPdf(bytes, *out)) {
    case Joined::Written:
        return InParts::Written;
    case Joined::Unread:
        return InParts::InOneGo;
    case Joined::NotWritten:
        break;
    }
    return InParts::NotWritten;
}

// A printer that makes a PDF file of its own, as Qt's print engine writes it, with nothing
// asked of it that a QPdfWriter would not do the same (one copy, in colour, the fonts embedded,
// no PDF/A with its one description of the whole document): its pages can be drawn in parts at
// once into that file. Not while it shows a preview, whose engine is another.
QPrinter* PdfFilePrinter(QPagedPaintDevice& device) {
    auto* printer = dynamic_cast<QPrinter*>(&device);
    if (!printer || printer->outputFormat() != QPrinter::PdfFormat ||
        printer->outputFileName().isEmpty() || printer->printerState() != QPrinter::Idle ||
        !printer->paintEngine() || printer->paintEngine()->type() != QPaintEngine::Pdf ||
        printer->copyCount() != 1 || printer->pageOrder() != QPrinter::FirstPageFirst ||
        printer->colorMode() != QPrinter::Color || printer->fullPage() ||
        !printer->fontEmbeddingEnabled() || printer->pdfVersion() == QPrinter::PdfVersion_A1b) {
        return nullptr;
    }
    return printer;
}

} // namespace

PrintLayout LayOut(QPagedPaintDevice& device, const TablePrint& what) {
    return MakePlan(device, what).layout;
}

bool Print(QPagedPaintDevice& device, const TablePrint& what, PrintLayout& layout, int fromPage,
           int toPage) {
    const Plan plan = MakePlan(device, what);
    layout = plan.layout;
    const int from = std::max(1, fromPage);
    const int to = toPage > 0 ? toPage : std::numeric_limits<int>::max();
    if (QPrinter* printer = PdfFilePrinter(device)) {
        const int pages = Paint(device, what, plan, nullptr, 0, 0);
        QFile file(printer->outputFileName());
        // Read here, not on the threads: a printer is no object to share.
        const QString title = printer->docName(), creator = printer->creator();
        const QPagedPaintDevice::PdfVersion version = printer->pdfVersion();
        const int resolution = printer->resolution();
        const QPageLayout paper = printer->pageLayout();
        const auto makeWriter = [&](QPdfWriter& pdf) {
            pdf.setTitle(title);
            pdf.setCreator(creator);
            pdf.setPdfVersion(version);
            pdf.setResolution(resolution);
            pdf.setPageLayout(paper);
        };
        const auto open = [&]() -> QIODevice* {
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) ? &file : nullptr;
        };
        switch (DrawInParts(what, plan, from, std::min(to, pages), makeWriter, open)) {
        case InParts::Written:
            layout.pages = pages;
            return file.flush();
        case InParts::NotWritten:
            return false;
        case InParts::InOneGo:
            break;
        }
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    layout.pages = Paint(device, what, plan, &painter, from, to);
    painter.end();
    return true;
}

bool WritePdf(QIODevice& out, const TablePrint& what, const QString& title) {
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter probe(&nowhere);
    SetUp(probe, title);
    const Plan plan = MakePlan(probe, what);
    const int pages = Paint(probe, what, plan, nullptr, 0, 0);
    const auto makeWriter = [&](QPdfWriter& pdf) {
        SetUp(pdf, title);
        SetMargins(pdf);
        pdf.setPageOrientation(plan.fit.orientation);
    };
    switch (DrawInParts(what, plan, 1, pages, makeWriter, [&] { return &out; })) {
    case InParts::Written:
        return true;
    case InParts::NotWritten:
        return false;
    case InParts::InOneGo:
        break;
    }
    // In one go from the same plan: the model is not read again.
    QPdfWriter pdf(&out);
    makeWriter(pdf);
    QPainter painter;
    if (!painter.begin(&pdf)) {
        return false;
    }
    Paint(pdf, what, plan, &painter, 1, std::numeric_limits<int>::max());
    return painter.end();
}

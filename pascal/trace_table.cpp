#include "trace_table.h"

#include "operations.h"

#include <algorithm>
#include <ostream>

namespace rowswap::pascal {

namespace {

// The byte where character `column` (from 1) of a UTF-8 line begins; the line's size past its
// end.
std::size_t ByteOfColumn(std::string_view line, int column) {
    int seen = 0;
    for (std::size_t b = 0; b < line.size(); ++b) {
        if ((static_cast<unsigned char>(line[b]) & 0xC0) != 0x80) {
            if (++seen == column) {
                return b;
            }
        }
    }
    return line.size();
}

void AppendSimplified(std::string& out, std::string_view text) {
    bool blank = !out.empty();
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) {
            out += ' ';
        }
        blank = false;
        out += c;
    }
}

} // namespace

TraceTable::TraceTable(const Program& program, const Trace& trace) {
    std::vector<bool> written(program.cellCount, false);
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        for (const Access& w : trace.Writes(k)) {
            written[w.cell] = true;
        }
    }
    columnOf_.assign(program.cellCount, -1);
    // Cells are numbered in the order of the declarations, arrays in row order.
    for (std::uint32_t cell = 0; cell < program.cellCount; ++cell) {
        if (written[cell]) {
            columnOf_[cell] = static_cast<int>(cells_.size());
            cells_.push_back(cell);
        }
    }
}

std::vector<std::string> TableHeader(const Program& program, const TraceTable& table) {
    std::vector<std::string> header = {"Шаг", "Строка", "Оператор"};
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        header.push_back(program.CellName(table.CellOf(c)));
    }
    header.push_back("Вывод");
    return header;
}

std::string TableValueText(ValueType type, Value value) {
    std::string text = ValueText(type, value);
    if (type == ValueType::Real) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}

std::string SourceLineText(const Program& program, const SourceRange& range) {
    std::string out;
    for (int line = range.line; line <= range.endLine; ++line) {
        if (line < 1 || line > static_cast<int>(program.lines.size())) {
            break;
        }
        const std::string_view text = program.lines[static_cast<std::size_t>(line - 1)];
        const std::size_t from = line == range.line ? ByteOfColumn(text, range.column) : 0;
        const std::size_t to = std::max(
            from, line == range.endLine ? ByteOfColumn(text, range.endColumn) : text.size());
        AppendSimplified(out, text.substr(from, to - from));
    }
    return out;
}

std::string_view PrintedBy(const Program& program, const Trace& trace, std::size_t k) {
    if (program.sites[trace.StepAt(k).site].kind == StepKind::Read) {
        return {};
    }
    return trace.ConsoleAdded(k);
}

TableRow MakeTableRow(const Program& program, const Trace& trace, const TraceTable& table,
                      std::size_t k) {
    const SourceRange& range = program.sites[trace.StepAt(k).site].range;
    TableRow row;
    row.step = std::to_string(k + 1);
    row.line = std::to_string(range.line);
    row.statement = SourceLineText(program, range);
    row.values.resize(table.ColumnCount());
    for (const Access& w : trace.Writes(k)) {
        const int column = table.ColumnOf(w.cell);
        if (column >= 0) {
            row.values[static_cast<std::size_t>(column)] =
                TableValueText(program.VariableOf(w.cell).type, w.value);
        }
    }
    row.printed = PrintedBy(program, trace, k);
    return row;
}

std::string DelimitedField(std::string_view text, char separator) {
    const bool quote =
        text.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::string DelimitedRecord(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) {
            out += separator;
        }
        out += DelimitedField(fields[f], separator);
    }
    out += '\n';
    return out;
}

void WriteTable(std::ostream& out, const Program& program, const Trace& trace,
                const TraceTable& table, const TableExport& how) {
    if (how.byteOrderMark) {
        out << "\xEF\xBB\xBF";
    }
    out << DelimitedRecord(TableHeader(program, table), how.separator);
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        fields.clear();
        if (how.blank) {
            fields.push_back(std::to_string(k + 1));
            fields.resize(table.ColumnCount() + 4);
        } else {
            TableRow row = MakeTableRow(program, trace, table, k);
            fields.push_back(std::move(row.step));
            fields.push_back(std::move(row.line));
            fields.push_back(std::move(row.statement));
            for (std::string& v : row.values) {
                fields.push_back(std::move(v));
            }
            fields.push_back(std::move(row.printed));
        }
        out << DelimitedRecord(fields, how.separator);
    }
}

namespace {

std::string Html(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

constexpr const char* kPageStyle =
    "body{font-family:sans-serif;font-size:11pt;margin:1.5em}"
    "h1{font-size:14pt;margin:0 0 .3em}p.task{margin:0 0 .8em}"
    "pre{font-size:10pt;border:1px solid #999;padding:.4em;margin:0 0 1em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #555;padding:.15em .4em;text-align:center;vertical-align:middle}"
    "td.s{text-align:left;font-family:monospace;white-space:pre}"
    "td.o{text-align:left;font-family:monospace;white-space:pre-wrap}"
    "table.blank td{height:1.6em}"
    "thead{display:table-header-group}tr{page-break-inside:avoid}";

} // namespace

void WriteTableHtml(std::ostream& out, const Program& program, const Trace& trace,
                    const TraceTable& table, const TablePage& page) {
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << Html("Таблица трассировки: " + page.title) << "</title>\n<style>" << kPageStyle
        << "</style>\n</head>\n<body>\n<h1>" << Html("Таблица трассировки: " + page.title)
        << "</h1>\n";
    if (!page.task.empty()) {
        out << "<p class=\"task\">" << Html(page.task) << "</p>\n";
    }
    out << "<pre>";
    const int width = static_cast<int>(std::to_string(program.lines.size()).size());
    for (std::size_t l = 0; l < program.lines.size(); ++l) {
        std::string number = std::to_string(l + 1);
        number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
        out << number << "  " << Html(program.lines[l]) << "\n";
    }
    out << "</pre>\n<table" << (page.blank ? " class=\"blank\"" : "") << ">\n<thead>\n<tr>";
    // The upper tier: the fixed columns and the scalars over both tiers, each array once.
    bool arrays = false;
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        arrays = arrays || program.VariableOf(table.CellOf(c)).dimensions > 0;
    }
    const char* span = arrays ? " rowspan=\"2\"" : "";
    out << "<th" << span << ">Шаг</th><th" << span << ">Строка</th><th" << span << ">Оператор</th>";
    std::string lower;
    for (std::size_t c = 0; c < table.ColumnCount();) {
        const Variable& v = program.VariableOf(table.CellOf(c));
        if (v.dimensions == 0) {
            out << "<th" << span << ">" << Html(v.name) << "</th>";
            ++c;
            continue;
        }
        std::size_t end = c;
        while (end < table.ColumnCount() &&
               program.VariableOf(table.CellOf(end)).firstCell == v.firstCell) {
            const std::string name = program.CellName(table.CellOf(end));
            lower += "<th>" +
                     Html(name.substr(v.name.size() + 1, name.size() - v.name.size() - 2)) +
                     "</th>";
            ++end;
        }
        out << "<th colspan=\"" << end - c << "\">" << Html(v.name) << "</th>";
        c = end;
    }
    out << "<th" << span << ">Вывод</th></tr>\n";
    if (arrays) {
        out << "<tr>" << lower << "</tr>\n";
    }
    out << "</thead>\n<tbody>\n";
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        out << "<tr><td>" << k + 1 << "</td>";
        if (page.blank) {
            for (std::size_t c = 0; c < table.ColumnCount() + 3; ++c) {
                out << "<td></td>";
            }
            out << "</tr>\n";
            continue;
        }
        const TableRow row = MakeTableRow(program, trace, table, k);
        out << "<td>" << row.line << "</td><td class=\"s\">" << Html(row.statement) << "</td>";
        for (const std::string& v : row.values) {
            out << "<td>" << Html(v) << "</td>";
        }
        std::string printed = row.printed;
        // A line end shows as a mark, as on the tab.
        for (std::size_t at = printed.find('\n'); at != std::string::npos;
             at = printed.find('\n', at + 3)) {
            printed.replace(at, 1, "↵");
        }
        out << "<td class=\"o\">" << Html(printed) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n</body>\n</html>\n";
}

} // namespace rowswap::pascal

// The trace table: what it holds for small programs written for the purpose, how its CSV is
// quoted, the table of every shipped example read back against the run's JSON steps, and the
// command line's --table at a run-time error and at the step limit.
#include "console.h"
#include "program.h"
#include "source.h"
#include "string_routines.h"
#include "trace.h"
#include "trace_json.h"
#include "trace_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace rowswap::pascal;

namespace {

// The trace names statements and routines by their index in the program, so the two are kept and
// passed on together.
struct Ran {
    Program program;
    Trace trace;
};

// The same text, input and seed give the same trace. A compile error is reported with its place
// but does not stop the helper, since an ASSERT cannot be used in a function that returns a value.
// The trace is made before the program is moved out of the compile result.
Ran RunText(const std::string& text, const std::string& input = "", std::uint32_t seed = 1) {
    CompileResult c = Compile(text);
    EXPECT_TRUE(c.ok) << c.error.line << ":" << c.error.column << ": " << c.error.message;
    FpcRandom random(seed);
    Trace t = Run(c.program, input, random);
    return Ran{std::move(c.program), std::move(t)};
}

// The TraceTable is built anew from the run at each call; how changes only the way it is written
// out.
std::string Csv(const Ran& r, TableExport how = {}) {
    std::ostringstream out;
    WriteTable(out, r.program, r.trace, TraceTable(r.program, r.trace), how);
    return out.str();
}

// A reader of delimited text as spreadsheets read it: quoted fields may hold the separator,
// doubled quotes and line ends.
std::vector<std::vector<std::string>> ReadDelimited(const std::string& text, char separator) {
    // This reader is written apart from the writer it checks. It is a two-state machine: inside
    // quotes, separators and line ends are plain text; outside them they close a field or a
    // record. A record is stored only at its line end.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, and the second is skipped.
            // This has to be tested before the single quote that closes the field: \"x\"\"y\"
            // would otherwise end after x.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            record.push_back(std::move(field));
            // A string that has been moved from may hold anything, so it is cleared before the
            // next field is gathered. The same goes for the record below.
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    // Whatever is left over at the end was never stored as a record, so it is reported here
    // instead of being dropped without a word.
    EXPECT_FALSE(quoted) << "a quote left open";
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record has no line end";
    return records;
}

std::string Slurp(const fs::path& p) {
    // Binary mode keeps the line ends as they are in the file on every platform. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

// Whole tables of small programs, byte for byte.
TEST(TraceTable, SmallProgramsGiveTheirTables) {
    struct Case {
        const char* name;
        const char* program;
        const char* input;
        const char* csv;
    };
    // In the expected tables a plain value was written by that step, and a value in brackets was
    // only read. A cell both read and written shows the new value alone: x := x * 1e30 gives 5e+29
    // with no brackets. Reals take a decimal comma, so 2 / 4 is 0,5 and has to be quoted, while
    // 5e+29 has no comma and is not. A line end that was printed stays inside its quoted cell.
    const Case cases[] = {
        {"integers, booleans and reals with a decimal comma",
         "var i: integer; b: boolean; x: real;\n"
         "begin\n"
         "  i := 2; b := i > 1; x := i / 4;\n"
         "  x := x * 1e30; writeln(b, ' ', i); x := -x\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;i;b;x;Вывод\n"
         "1;3;i := 2;2;;;\n"
         "2;3;b := i > 1;[2];TRUE;;\n"
         "3;3;x := i / 4;[2];;\"0,5\";\n"
         "4;4;x := x * 1e30;;;5e+29;\n"
         "5;4;\"writeln(b, ' ', i)\";[2];[TRUE];;\"TRUE 2\n\"\n"
         "6;4;x := -x;;;-5e+29;\n"},
        {"quotes, semicolons and blanks at the ends in statements and printed text",
         "begin\n"
         "  write('a;b');\n"
         "  write('say \"hi\"');\n"
         "  write(' x ');\n"
         "  writeln\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;Вывод\n"
         "1;2;\"write('a;b')\";\"a;b\"\n"
         "2;3;\"write('say \"\"hi\"\"')\";\"say \"\"hi\"\"\"\n"
         "3;4;write(' x ');\" x \"\n"
         "4;5;writeln;\"\n\"\n"},
        {"only the cells written, in row order, after the scalars; a statement over two lines "
         "with a tab; the values read in brackets",
         "var A: array[1..2, 1..3] of integer; k: integer;\n"
         "begin\n"
         "  A[2, 1] := 5;\n"
         "  A[1,\t3] :=\n"
         "     A[2, 1] + 1;\n"
         "  k := A[1, 3]\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;k;\"A[1, 3]\";\"A[2, 1]\";Вывод\n"
         "1;3;\"A[2, 1] := 5\";;;5;\n"
         "2;4;\"A[1, 3] := A[2, 1] + 1\";;6;[5];\n"
         "3;6;\"k := A[1, 3]\";6;[6];;\n"},
        {"the input a read takes is not printed text; columns count characters",
         "var n: integer;\n"
         "begin\n"
         "  { ввод } readln(n); writeln('n = ', n)\n"
         "end.\n",
         "7\n",
         "Шаг;Строка;Оператор;n;Вывод\n"
         "1;3;readln(n);7;\n"
         "2;3;\"writeln('n = ', n)\";[7];\"n = 7\n\"\n"},
        {"a for variable is written on every header step, after the loop one past its end",
         "var i, s: integer;\n"
         "begin\n"
         "  s := 0;\n"
         "  for i := 1 to 2 do s := s + i\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;i;s;Вывод\n"
         "1;3;s := 0;;0;\n"
         "2;4;for i := 1 to 2 do;1;;\n"
         "3;4;s := s + i;[1];1;\n"
         "4;4;for i := 1 to 2 do;2;;\n"
         "5;4;s := s + i;[2];3;\n"
         "6;4;for i := 1 to 2 do;3;;\n"},
        {"a routine's variables after the globals, named after it, whichever call writes them; "
         "a var parameter's write in its argument's column; the conditions' answers",
         "var n, s: integer;\n"
         "function Fact(k: integer): integer;\n"
         "begin\n"
         "  if k <= 1 then Fact := 1 else Fact := k * Fact(k - 1)\n"
         "end;\n"
         "procedure AddTo(var acc: integer; d: integer);\n"
         "var t: integer;\n"
         "begin\n"
         "  t := acc + d; acc := t\n"
         "end;\n"
         "begin\n"
         "  n := Fact(2); s := 1; AddTo(s, n)\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;Условие;n;s;Fact.k;Fact.Fact;AddTo.d;AddTo.t;Вывод\n"
         "1;12;n := Fact(2);;;;2;;;;\n"
         "2;4;if k <= 1 then;FALSE;;;[2];;;;\n"
         "3;4;Fact := k * Fact(k - 1);;;;1;;;;\n"
         "4;4;if k <= 1 then;TRUE;;;[1];;;;\n"
         "5;4;Fact := 1;;;;;1;;;\n"
         "6;5;end;;;;;2;;;\n"
         "7;5;end;;2;;;;;;\n"
         "8;12;s := 1;;;1;;;;;\n"
         "9;12;\"AddTo(s, n)\";;[2];;;;2;;\n"
         "10;9;t := acc + d;;;[1];;;[2];3;\n"
         "11;9;acc := t;;;3;;;;[3];\n"
         "12;10;end;;;;;;;;\n"},
        {"Russian letters whole in every value, a string[15] cut after its 15th letter",
         "var s: string[15]; c: char;\n"
         "begin\n"
         "  s := 'Кузнецова-Старостина';\n"
         "  c := s[3];\n"
         "  s[3] := 'Я';\n"
         "  writeln(s, ' ', c, ' ', length(s));\n"
         "end.\n",
         "",
         "Шаг;Строка;Оператор;s;c;Вывод\n"
         "1;3;s := 'Кузнецова-Старостина';'Кузнецова-Старо';;\n"
         "2;4;c := s[3];['Кузнецова-Старо'];'з';\n"
         "3;5;s[3] := 'Я';'КуЯнецова-Старо';;\n"
         "4;6;\"writeln(s, ' ', c, ' ', length(s))\";['КуЯнецова-Старо'];['з'];"
         "\"КуЯнецова-Старо з 15\n\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Csv(RunText(c.program, c.input)), c.csv);
    }
}

TEST(TraceTable, FieldsAreQuotedOnlyWhereASpreadsheetNeedsIt) {
    struct Case {
        std::string text;
        char separator;
        std::string field;
    };
    // The comma, the semicolon and the tab each cause quoting whichever of them is the separator,
    // so a;b is quoted even in a tab-separated table. Blanks at the start also need quotes, while
    // the single blank inside the Russian text does not.
    const Case cases[] = {
        {"", ';', ""},
        {"A[2, 3]", ';', "\"A[2, 3]\""},
        {"4,25", ';', "\"4,25\""},
        {"a;b", ';', "\"a;b\""},
        {"a;b", '\t', "\"a;b\""},
        {"a\tb", ';', "\"a\tb\""},
        {"a,b", '\t', "\"a,b\""},
        {"a\tb", '\t', "\"a\tb\""},
        {"x\"y", ';', "\"x\"\"y\""},
        {"\"", '\t', "\"\"\"\""},
        {"line\r\n", ';', "\"line\r\n\""},
        {"  4  9", ';', "\"  4  9\""},
        {"Пятёрок: 3", ';', "Пятёрок: 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelimitedField(c.text, c.separator), c.field) << c.text;
        // The z after the field shows that the field ended where it should: a separator left
        // unquoted would push z into a third column. DelimitedRecord also supplies the line end
        // that ReadDelimited insists on.
        EXPECT_EQ(ReadDelimited(DelimitedRecord({c.text, "z"}, c.separator), c.separator),
                  (std::vector<std::vector<std::string>>{{c.text, "z"}}))
            << c.text;
    }
}

// The text of a JSON string as the trace writes it (ASCII escapes only).
std::string JsonText(const std::string& quoted) {
    std::string out;
    // The bounds leave out the opening and closing quotes, so the argument must be the whole
    // literal with both of them.
    for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
        char c = quoted[k];
        if (c == '\\') {
            c = quoted[++k];
            // An escaped quote or backslash stands for itself and falls through to the last c. The
            // letter u does too, and the next test picks it up.
            c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
            if (c == 'u') {
                c = static_cast<char>(std::stoi(quoted.substr(k + 1, 4), nullptr, 16));
                k += 4;
            }
        }
        out += c;
    }
    return out;
}

// Every shipped example's table read back as a spreadsheet reads it agrees with the run's
// JSON steps: each row's line, each value written, named as the trace names it, and nothing
// else; the printed column put together is what the program prints.
TEST(TraceTable, ExamplesReadBackAgreeWithTheirJsonSteps) {
    const fs::path folder = fs::path(ROWSWAP_SOURCE_DIR) / "examples";
    // Counted so that a folder without a single .pas file fails the test instead of passing it
    // with nothing compared.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".pas") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        fs::path in = entry.path();
        in.replace_extension(".in");
        const SourceText source = DecodeSource(Slurp(entry.path()));
        ASSERT_TRUE(source.ok);
        // The table and the JSON below are both made from this one trace, so random numbers drawn
        // by an example are the same in both.
        const Ran r = RunText(source.text, fs::exists(in) ? Slurp(in) : "", 7);
        const auto records = ReadDelimited(Csv(r), ';');
        // One record for the header and one for each step. This is an ASSERT because records[k +
        // 1] is indexed below without another check.
        ASSERT_EQ(records.size(), r.trace.StepCount() + 1);
        const std::vector<std::string>& header = records[0];
        ASSERT_GE(header.size(), 4u);
        EXPECT_EQ(header.front(), "Шаг");
        EXPECT_EQ(header.back(), "Вывод");

        const std::regex line("\"line\":(\\d+),");
        // A value may itself hold a closing bracket, so the list cannot simply be cut at the first
        // one. It is matched up to the key that follows it, which ties this pattern and the next
        // to the order reads, writes, printed.
        const std::regex writes("\"writes\":\\[(.*)\\],\"printed\"");
        const std::regex reads("\"reads\":\\[(.*)\\],\"writes\"");
        const std::regex condition("\"condition\":(true|false)");
        // A write into a call's frame is named in the table after the frame's routine.
        const std::regex access("\\{\"name\":\"([^\"]*)\"(?:,\"frame\":(\\d+))?,\"value\":"
                                "(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}]*)");
        // The values column: after «Условие» when some step works out a condition.
        const bool conditions = header[3] == "Условие";
        const std::size_t first = conditions ? 4 : 3;
        std::set<std::string> everWritten;
        std::string printed;
        for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
            const std::string json = StepJson(r.program, r.trace, k);
            const std::vector<std::string>& row = records[k + 1];
            ASSERT_EQ(row.size(), header.size()) << json;
            EXPECT_EQ(row[0], std::to_string(k + 1));
            std::smatch m;
            ASSERT_TRUE(std::regex_search(json, m, line));
            EXPECT_EQ(row[1], m[1].str());
            if (conditions) {
                const bool has = std::regex_search(json, m, condition);
                // m[1] is read only when the search succeeded, so a step without a condition is
                // expected to have an empty cell.
                EXPECT_EQ(row[3], !has ? "" : m[1] == "true" ? "TRUE" : "FALSE") << json;
            } else {
                EXPECT_EQ(json.find("\"condition\""), std::string::npos);
            }
            // The values the JSON says were written, as the table writes them, and the values
            // read in brackets where nothing was written.
            const std::vector<Frame> frames = r.trace.FramesDuring(k);
            // Goes through one JSON list and hands each name and value to put in the table's
            // spelling. An ASSERT that fails in here leaves only this lambda, not the test.
            const auto accesses = [&](const std::string& list, auto&& put) {
                for (auto w = std::sregex_iterator(list.begin(), list.end(), access);
                     w != std::sregex_iterator(); ++w) {
                    std::string name = (*w)[1];
                    if ((*w)[2].matched) {
                        // Frames count from 1 in the JSON and from 0 in the vector, so frame 1 is
                        // frames[0]. If that is a call of Fact, its k becomes Fact.k, the heading
                        // the table uses.
                        const auto f = std::stoul((*w)[2].str()) - 1;
                        ASSERT_LT(f, frames.size()) << json;
                        name = r.program.routines[frames[f].routine].name + "." + name;
                    }
                    std::string value = (*w)[3];
                    // Strings and chars go through StringText and keep their full stops; only bare
                    // values have the stop changed to a comma, 0.5 to 0,5.
                    if (value.starts_with('"')) { // a string or char: in apostrophes
                        value = StringText(JsonText(value));
                    } else {
                        std::replace(value.begin(), value.end(), '.', ',');
                    }
                    // By now a string has its apostrophes, so the text 'true' is not taken for the
                    // boolean.
                    if (value == "true" || value == "false") {
                        value = value == "true" ? "TRUE" : "FALSE";
                    }
                    put(name, value);
                }
            };
            std::map<std::string, std::string> expected;
            ASSERT_TRUE(std::regex_search(json, m, writes));
            accesses(m[1].str(), [&](const std::string& name, const std::string& value) {
                expected[name] = value;
                // Names that were only read are not gathered here, because a variable that is
                // never written gets no column.
                everWritten.insert(name);
            });
            std::map<std::string, std::string> read;
            ASSERT_TRUE(std::regex_search(json, m, reads));
            accesses(m[1].str(), [&](const std::string& name, const std::string& value) {
                read[name] = "[" + value + "]";
            });
            // merge adds only the names that expected does not have yet, so for a cell both read
            // and written the value written stays and the one in brackets is left behind.
            expected.merge(read);
            // The last column is the printed text, so the loop stops one short of it.
            for (std::size_t c = first; c + 1 < header.size(); ++c) {
                const auto e = expected.find(header[c]);
                EXPECT_EQ(row[c], e == expected.end() ? "" : e->second)
                    << "step " << k + 1 << ", " << header[c];
            }
            printed += row.back();
        }
        // Compared as sets, because the names gathered are sorted while the table has an order of
        // its own. A column for something never written fails here, as does a written variable
        // without a column.
        EXPECT_EQ(std::set<std::string>(header.begin() + static_cast<std::ptrdiff_t>(first),
                                        header.end() - 1),
                  everWritten);
        EXPECT_EQ(printed, PrintedOutput(r.program, r.trace));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// An enumeration's value is written by its name and a set by its members, in --trace and in
// the table alike, as the memory view shows them: a global, a record's fields, an array's
// element, a function's parameter and result, a routine's local set, a var parameter's set.
TEST(TraceTable, EnumerationsAndSetsAreShownByName) {
    // With mon as 0, tue is 1 and wed is 2. Next turns tue into wed, and that wed goes on into d,
    // the set free and week[2], so one value is seen in a result, a global, a set and an array
    // element.
    const Ran r = RunText("type\n"
                          "  Day = (mon, tue, wed, thu);\n"
                          "  Days = set of Day;\n"
                          "  Lesson = record day: Day; marks: set of 1..5 end;\n"
                          "var l: Lesson; d: Day; free: Days; week: array[1..2] of Day;\n"
                          "function Next(x: Day): Day;\n"
                          "begin\n"
                          "  if x = thu then Next := mon else Next := succ(x)\n"
                          "end;\n"
                          "procedure Mark(var s: Days; x: Day);\n"
                          "var vowels: set of char;\n"
                          "begin\n"
                          "  vowels := ['a', 'e', 'o'];\n"
                          "  s := s + [x]\n"
                          "end;\n"
                          "begin\n"
                          "  l.day := tue;\n"
                          "  l.marks := [2, 3, 4, 5];\n"
                          "  d := Next(l.day);\n"
                          "  free := [mon];\n"
                          "  Mark(free, d);\n"
                          "  week[2] := d\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    std::string json;
    // The steps arrive in chunks and are joined before the search, since a part looked for could
    // lie across two of them. Returning true asks for the writing to go on.
    ASSERT_TRUE(WriteStepsJson(r.program, r.trace, [&](std::string_view chunk) {
        json += chunk;
        return true;
    }));
    // Neighbouring members of a set are joined into a range, [2..5], while letters that are apart
    // are listed one by one. A write to the var parameter s is reported under its argument's name,
    // free, without a frame.
    for (
        const char* part : {
            R"("writes":[{"name":"l.day","value":"tue"}])",
            R"("writes":[{"name":"l.marks","value":"[2..5]"}])",
            R"("arguments":[{"name":"x","frame":1,"value":"tue"}])",
            R"("writes":[{"name":"Next","frame":1,"value":"wed"}])",
            R"("return":{"routine":"Next","value":"wed"},"reads":[],"writes":[{"name":"d","value":"wed"}])",
            R"("writes":[{"name":"vowels","frame":1,"value":"['a', 'e', 'o']"}])",
            R"("reads":[{"name":"free","value":"[mon]"},{"name":"x","frame":1,"value":"wed"}],"writes":[{"name":"free","value":"[mon, wed]"}])",
            R"("writes":[{"name":"week[2]","value":"wed"}])",
        }) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin\n" << json;
    }
    EXPECT_EQ(json.find("\"value\":2"), std::string::npos) << json; // no number for wed

    const auto records = ReadDelimited(Csv(r), ';');
    ASSERT_EQ(records.size(), r.trace.StepCount() + 1);
    const std::vector<std::string>& header = records[0];
    // Record 0 is the header, so the step number, counted from 1, is the record's index. A missing
    // column is reported and gives an empty string, so the end iterator is never used as an index.
    const auto cell = [&](std::size_t step, const std::string& column) {
        const auto at = std::find(header.begin(), header.end(), column);
        EXPECT_NE(at, header.end()) << column;
        return at == header.end() ? std::string() : records[step][at - header.begin()];
    };
    // Steps 3 to 6 are the call of Next, its if, the assignment of the result and the end that
    // puts wed into d. Steps 8 to 11 are the same for Mark, whose set changes at step 10. Step 3
    // shows l.day in brackets, as it is read there to pass the argument.
    EXPECT_EQ(cell(1, "l.day"), "tue");
    EXPECT_EQ(cell(2, "l.marks"), "[2..5]");
    EXPECT_EQ(cell(3, "Next.x"), "tue");
    EXPECT_EQ(cell(3, "l.day"), "[tue]");
    EXPECT_EQ(cell(5, "Next.Next"), "wed");
    EXPECT_EQ(cell(6, "d"), "wed");
    EXPECT_EQ(cell(7, "free"), "[mon]");
    EXPECT_EQ(cell(9, "Mark.vowels"), "['a', 'e', 'o']");
    EXPECT_EQ(cell(10, "free"), "[mon, wed]");
    EXPECT_EQ(cell(12, "week[2]"), "wed");
}

TEST(TraceTable, ByteOrderMarkAndBlankTable) {
    const Ran r = RunText("var i: integer; x: real;\n"
                          "begin for i := 1 to 2 do x := i / 2; writeln(x:0:1) end.\n");
    const std::string blank = Csv(r, {.separator = '\t', .byteOrderMark = true, .blank = true});
    ASSERT_EQ(blank.substr(0, 3), "\xEF\xBB\xBF");
    // Six steps: three loop headers, two assignments and the writeln. A blank table keeps its
    // headings and step numbers and leaves the rest of each row empty to be filled in. The column
    // names still come from the run, so it has to have been made.
    EXPECT_EQ(blank.substr(3), "Шаг\tСтрока\tОператор\ti\tx\tВывод\n"
                               "1\t\t\t\t\t\n"
                               "2\t\t\t\t\t\n"
                               "3\t\t\t\t\t\n"
                               "4\t\t\t\t\t\n"
                               "5\t\t\t\t\t\n"
                               "6\t\t\t\t\t\n");
}

// The command line: the table goes to standard output, the error to standard error, and the
// exit status is that of --run.
TEST(TraceTable, CommandLineStopsAtARunTimeErrorAndAtTheStepLimit) {
    struct Case {
        const char* name;
        const char* program;
        int status;
        std::size_t records; // the header and one per step
        const char* lastRecord;
        const char* error; // a part of standard error
    };
    // Past the limit there is one more record, a note in the statement column, hence kMaxSteps + 2
    // with the header. In the last case the loop takes 100001 headers and 100000 assignments, and
    // the write makes 200002 steps. With 100000 of them recorded, 100002 are left for the note.
    const Case cases[] = {
        {"finished", "var a: array[1..3] of integer;\nbegin\n  a[3] := 1;\n  write(a[3])\nend.\n",
         0, 3, "2;4;write(a[3]);[1];1\n", ""},
        {"a run-time error keeps what the failing step printed",
         "var a: array[1..3] of integer; i: integer;\nbegin\n  i := 4;\n  write('ab', a[i])\n"
         "end.\n",
         kConsoleProgramError, 3, "2;4;\"write('ab', a[i])\";;ab\n",
         ":4:3: ошибка выполнения: Индекс вне границ массива: a[4]"},
        {"the step limit", "var i: integer;\nbegin\n  i := 0;\n  while true do\n    inc(i)\nend.\n",
         kConsoleProgramError, kMaxSteps + 2,
         ";;\"Записаны первые 100000 шагов; дальше программа выполнялась без записи (ещё 200000 "
         "шагов).\";;;\n",
         "ошибка выполнения: Программа работает слишком долго: она сделала 300000 шагов"},
        {"past the recorded steps",
         "var i, s: integer;\nbegin\n  for i := 1 to 100000 do s := i;\n  write(s, ';')\nend.\n", 0,
         kMaxSteps + 2,
         ";;\"Записаны первые 100000 шагов; дальше программа выполнилась без записи до конца (ещё "
         "100002 шага).\";;;\"100000;\"\n",
         ""},
    };
    const fs::path file = fs::temp_directory_path() / "rowswap_trace_table_test.pas";
    // The limit is shared by the whole process, so the old one is kept and put back after the
    // loop. Without that, later tests in the same run would work under this one.
    const UnrecordedLimit before = CurrentUnrecordedLimit();
    SetUnrecordedLimit({60000, 200000}); // the endless loop stops where it does on every machine
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, closed at the end of this statement, so the program is fully
        // on disk before RunConsole opens it.
        std::ofstream(file, std::ios::binary) << c.program;
        std::ostringstream out, err;
        const int status = RunConsole(
            {.mode = ConsoleRequest::Mode::Table, .file = file.string(), .input = "", .seed = 1},
            out, err);
        EXPECT_EQ(status, c.status);
        const std::string csv = out.str();
        // Counting line ends counts records only because these programs print none themselves; a
        // writeln would put one inside a quoted cell and upset the number.
        EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), c.records);
        const std::string_view rest(csv);
        // The search starts one character before the final line end, so it finds the end of the
        // record before the last. One past that is where the last record starts.
        const std::size_t lastStart = rest.rfind('\n', rest.size() - 2) + 1;
        EXPECT_EQ(rest.substr(lastStart), c.lastRecord);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        // An empty expected error is found in any text, so the check above says nothing for runs
        // that succeed. This one asks that standard error be empty exactly when the status is 0.
        EXPECT_EQ(err.str().empty(), c.status == 0);
    }
    SetUnrecordedLimit(before);
    fs::remove(file);
}

// The size of every export is known before it is written: counted, it is the bytes written.
TEST(TraceTable, SizeIsKnownBeforeWriting) {
    std::vector<Ran> runs;
    for (const auto& entry : fs::directory_iterator(fs::path(ROWSWAP_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".pas") {
            continue;
        }
        fs::path input = entry.path();
        input.replace_extension(".in");
        const SourceText source = DecodeSource(Slurp(entry.path()));
        ASSERT_TRUE(source.ok) << entry.path();
        runs.push_back(RunText(source.text, fs::exists(input) ? Slurp(input) : ""));
    }
    // This run adds quotes, a semicolon and the characters that HTML writes as entities. Each
    // takes more bytes in the export than in the text, which a count of plain characters would get
    // wrong.
    runs.push_back(RunText("var s: string;\nbegin s := 'a;\"b'; writeln(s, ' <&> ', s) end.\n"));
    for (const Ran& r : runs) {
        // One table serves every export of the run, so the counting and the writing must both
        // leave it as it was.
        const TraceTable table(r.program, r.trace);
        for (const TableExport how : {TableExport{}, TableExport{.separator = '\t'},
                                      TableExport{.byteOrderMark = true, .blank = true}}) {
            EXPECT_EQ(TableBytes(r.program, r.trace, table, how), Csv(r, how).size());
        }
        for (const bool blank : {false, true}) {
            // The title and the task count towards the size as well. Their Russian letters take
            // two bytes each in UTF-8, and the task has angle brackets, so a count in letters
            // would fall short.
            const TablePage page{.title = "задача.pas", .task = "Задание: <x>", .blank = blank};
            std::ostringstream html;
            WriteTableHtml(html, r.program, r.trace, table, page);
            EXPECT_EQ(TableHtmlBytes(r.program, r.trace, table, page), html.str().size());
        }
    }
}

// A run that fills thousands of cells over thousands of steps: --table writes nothing and says
// how big the table would have been.
TEST(TraceTable, CommandLineRefusesAHugeTable) {
    const fs::path file = fs::temp_directory_path() / "rowswap_trace_table_huge.pas";
    // The outer header is met 5 times, the inner one 4 * 5001 = 20004 times and the assignment
    // 20000 times, 40009 steps in all. The columns are the 5000 elements with i and j. That makes
    // about 200 million cells, so the separators alone go past 100 MiB.
    std::ofstream(file, std::ios::binary)
        << "var a: array[1..5000] of integer; i, j: integer;\nbegin\n  for j := 1 to 4 do\n"
           "    for i := 1 to 5000 do\n      a[i] := i + j\nend.\n";
    std::ostringstream out, err;
    const int status = RunConsole(
        {.mode = ConsoleRequest::Mode::Table, .file = file.string(), .input = "", .seed = 1}, out,
        err);
    // The file is removed before the checks, so it is gone whatever they find.
    fs::remove(file);
    EXPECT_EQ(status, kConsoleBadFile);
    EXPECT_EQ(out.str(), "");
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // message begin with these words.
    EXPECT_EQ(err.str().rfind("rowswap: таблица трассировки получилась бы размером ", 0), 0u)
        << err.str();
    EXPECT_NE(err.str().find("40009 шагов, 5002 столбца значений), а можно не больше 100 МиБ"),
              std::string::npos)
        << err.str();
}

// The pass each loop around a step is on: from 1 at every entry into the loop (the inner loop
// starts again in each pass of the outer), none on the header that leaves it; a repeat's pass
// ends with its until.
TEST(TraceTable, LoopPassesCountEachEntryAfresh) {
    // The inner loop's length depends on i, one pass and then two, so a count that ran on from one
    // entry to the next would show j: 2 and j: 3 where j: 1 and j: 2 belong. The while and the
    // repeat that follow have no variable of their own and are named by their keyword.
    const Ran r = RunText("var i, j, k, s: integer;\n"
                          "begin\n"
                          "  s := 0;\n"
                          "  for i := 1 to 2 do\n"
                          "    for j := 1 to i do s := s + j;\n"
                          "  k := 0;\n"
                          "  while k < 2 do k := k + 1;\n"
                          "  repeat k := k - 1 until k = 0\n"
                          "end.\n");
    const LoopPasses passes(r.program, r.trace);
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        // The statement's text is put before its passes, so that each expected line can be read
        // without counting steps.
        shown.push_back(SourceLineText(r.program, r.program.sites[r.trace.StepAt(k).site].range) +
                        " | " + passes.Text(r.program, r.trace, k));
    }
    // A header that leaves its loop shows only the loops still around it: i: 1 for the inner one,
    // nothing for the outer. An until keeps its number even when it ends the loop, because it
    // belongs to the pass that it closes.
    const std::vector<std::string> expected = {
        "s := 0 | ",
        "for i := 1 to 2 do | i: 1",
        "for j := 1 to i do | i: 1, j: 1",
        "s := s + j | i: 1, j: 1",
        "for j := 1 to i do | i: 1",
        "for i := 1 to 2 do | i: 2",
        "for j := 1 to i do | i: 2, j: 1",
        "s := s + j | i: 2, j: 1",
        "for j := 1 to i do | i: 2, j: 2",
        "s := s + j | i: 2, j: 2",
        "for j := 1 to i do | i: 2",
        "for i := 1 to 2 do | ",
        "k := 0 | ",
        "while k < 2 do | while: 1",
        "k := k + 1 | while: 1",
        "while k < 2 do | while: 2",
        "k := k + 1 | while: 2",
        "while k < 2 do | ",
        "k := k - 1 | repeat: 1",
        "until k = 0 | repeat: 1",
        "k := k - 1 | repeat: 2",
        "until k = 0 | repeat: 2",
    };
    EXPECT_EQ(shown, expected);
    // Folded, a row names its outermost loop only.
    EXPECT_EQ(passes.Text(r.program, r.trace, 8, 1), "i: 2");
}

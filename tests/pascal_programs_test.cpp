// The table of small programs in tests/pascal and the shipped examples: each program's output,
// or the error it must stop at, is written beside it.
//   run_NAME.pas   runs to its end and prints NAME.out (given NAME.in as input);
//   error_NAME.pas does not compile: "// expect error LINE:COL text" names where and what;
//   fail_NAME.pas  stops with "// expect runtime error LINE:COL text" after printing NAME.out.
// A program or its input may be saved in UTF-8 or in Windows-1251 (NAME_1251.pas): the same
// output either way. The files a program reads lie in the folder NAME.files beside it, and the
// files it must leave written, byte for byte, in NAME.written (a file it writes and that folder
// has not is a fault too; without the folder the files written are not compared).
// A run_ program that ends with halt(code) says "// expect exit code N": the status --run and
// Free Pascal's program end with (0 when not said).
#include "listing.h"
#include "program.h"
#include "source.h"
#include "text_files.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using namespace rowswap::pascal;

namespace {

// Binary mode keeps line ends as they are on disk, which the byte-for-byte comparisons need. A
// file that can't be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<fs::path> Programs(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() == ".pas") {
            found.push_back(e.path());
        }
    }
    // The directory iterator promises no order, so sorting keeps the test order steady from run to
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

struct Expectation {
    bool present = false;
    int line = 0;
    int column = 0;
    std::string text; // a part of the message, or empty
};

Expectation Expected(const std::string& source, const std::string& what) {
    // The words in `what` must follow "expect " directly, so a search for "error" passes over
    // "expect runtime error". For "// expect error 3:7 unknown name" the groups are 3, 7 and
    // "unknown name"; the last group stops at the line end. Only the first match counts.
    const std::regex pattern("//[ \\t]*expect " + what + " (\\d+):(\\d+)[ \\t]*([^\\n]*)");
    std::smatch m;
    Expectation e;
    if (!std::regex_search(source, m, pattern)) {
        return e;
    }
    e.present = true;
    e.line = std::stoi(m[1]);
    e.column = std::stoi(m[2]);
    e.text = m[3];
    const std::string mark = "(not in FPC)";
    // The mark isn't part of the message, so it is cut out before comparing: "no such type (not in
    // FPC)" becomes "no such type " here and loses its last blank in the loop below.
    if (const auto at = e.text.find(mark); at != std::string::npos) {
        e.text.erase(at, mark.size());
    }
    while (!e.text.empty() && std::isspace(static_cast<unsigned char>(e.text.back()))) {
        e.text.pop_back();
    }
    return e;
}

// A missing file counts as an empty one: without .in the program gets empty input, and without
// .out it must print nothing.
std::string Sibling(const fs::path& p, const char* extension) {
    fs::path other = p;
    other.replace_extension(extension);
    return fs::exists(other) ? Slurp(other) : std::string();
}

// GoogleTest accepts only letters, digits and underscores in these names, so a stem like "run_a-b"
// becomes "run_a_b". Two stems that differ only in such characters would clash.
std::string Name(const ::testing::TestParamInfo<fs::path>& info) {
    std::string n = info.param.stem().string();
    std::replace_if(
        n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
    return n;
}

// `dialect` is the user's choice; a PascalABC.NET table (`abc`) also checks that its programs
// are told to be in that dialect.
void CheckProgram(const fs::path& path, DialectChoice dialect = DialectChoice::Auto,
                  bool abc = false) {
    const std::string bytes = Slurp(path);
    const SourceText source = DecodeSource(bytes);
    if (!source.ok) {
        // A file refused whole (a DOS one): "// expect refusal TEXT", TEXT in Latin letters, as
        // the file's other letters cannot be read.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(bytes, m, std::regex("// expect refusal ([^\\r\\n]*)")))
            << source.error;
        EXPECT_NE(source.error.find(m[1].str()), std::string::npos)
            << source.error << "\nshould contain: " << m[1].str();
        return;
    }
    const std::string stem = path.stem().string();
    const CompileResult compiled = Compile(source.text, dialect);
    EXPECT_EQ(compiled.program.dialect, abc ? Dialect::Abc : Dialect::FreePascal) << path;
    if (stem.rfind("error_", 0) == 0) {
        const Expectation e = Expected(source.text, "error");
        ASSERT_TRUE(e.present) << "no «// expect error LINE:COL» in " << path;
        ASSERT_FALSE(compiled.ok) << "compiled, but should stop at " << e.line << ":" << e.column;
        EXPECT_EQ(compiled.error.line, e.line) << compiled.error.message;
        EXPECT_EQ(compiled.error.column, e.column) << compiled.error.message;
        EXPECT_NE(compiled.error.message.find(e.text), std::string::npos)
            << compiled.error.message << "\nshould contain: " << e.text;
        return;
    }
    ASSERT_TRUE(compiled.ok) << compiled.error.line << ":" << compiled.error.column << ": "
                             << compiled.error.message;
    FpcRandom random(1);
    // The input is read as the window and the command line read it: in either encoding.
    const SourceText input = DecodeInput(Sibling(path, ".in"));
    ASSERT_TRUE(input.ok) << input.error;
    fs::path folder = path;
    folder.replace_extension(".files");
    MemoryFiles files;
    if (fs::is_directory(folder)) {
        for (const auto& e : fs::directory_iterator(folder)) {
            files.files[e.path().filename().string()] = Slurp(e.path());
        }
    }
    const Trace trace = Run(compiled.program, input.text, random, files);
    EXPECT_EQ(PrintedOutput(compiled.program, trace), Sibling(path, ".out"));
    fs::path written = path;
    written.replace_extension(".written");
    std::map<std::string, std::string> expected, left;
    if (fs::is_directory(written)) {
        for (const auto& e : fs::directory_iterator(written)) {
            expected[e.path().filename().string()] = Slurp(e.path());
        }
    }
    if (trace.files) {
        for (const WrittenFile& f : FilesWritten(*trace.files)) {
            left[f.name] = f.bytes;
        }
    }
    if (fs::is_directory(written)) {
        EXPECT_EQ(left, expected) << "the files written";
    }
    if (stem.rfind("fail_", 0) == 0) {
        const Expectation e = Expected(source.text, "runtime error");
        ASSERT_TRUE(e.present) << "no «// expect runtime error LINE:COL» in " << path;
        ASSERT_EQ(trace.outcome, Outcome::RuntimeError);
        EXPECT_EQ(trace.error.line, e.line) << trace.error.message;
        EXPECT_EQ(trace.error.column, e.column) << trace.error.message;
        EXPECT_NE(trace.error.message.find(e.text), std::string::npos)
            << trace.error.message << "\nshould contain: " << e.text;
        EXPECT_TRUE(trace.StepAt(trace.StepCount() - 1).failed);
    } else {
        EXPECT_EQ(trace.outcome, Outcome::Finished)
            << trace.error.line << ":" << trace.error.column << ": " << trace.error.message;
        std::smatch m;
        const std::regex code("//[ \\t]*expect exit code (\\d+)");
        EXPECT_EQ(trace.exitCode, std::regex_search(source.text, m, code) ? std::stoi(m[1]) : 0);
    }
}

} // namespace

class TestPrograms : public ::testing::TestWithParam<fs::path> {};
TEST_P(TestPrograms, BehaveAsWrittenBesideThem) {
    CheckProgram(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, TestPrograms,
                         ::testing::ValuesIn(Programs(ROWSWAP_SOURCE_DIR "/tests/pascal")), Name);

// The second dialect: PascalABC.NET's school syntax, told by the programs' own marks.
class AbcPrograms : public ::testing::TestWithParam<fs::path> {};
TEST_P(AbcPrograms, BehaveAsPascalAbcNetRunsThem) {
    CheckProgram(GetParam(), DialectChoice::Auto, true);
}
INSTANTIATE_TEST_SUITE_P(Table, AbcPrograms,
                         ::testing::ValuesIn(Programs(ROWSWAP_SOURCE_DIR "/tests/abc")), Name);

// PascalABC.NET's own sample programs, pinned in tests/abc/testsuite/LIST, run from a copy of its
// repository when PABC_TESTSUITE names one: each prints what PascalABC.NET prints.
TEST(AbcPrograms, PascalAbcNetsOwnSamplesPrintWhatItPrints) {
    const char* root = std::getenv("PABC_TESTSUITE");
    if (root == nullptr || *root == 0) {
        GTEST_SKIP() << "PABC_TESTSUITE does not name a copy of PascalABC.NET's repository";
    }
    const fs::path here = ROWSWAP_SOURCE_DIR "/tests/abc/testsuite";
    std::istringstream list(Slurp(here / "LIST"));
    std::string line;
    int checked = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const fs::path program = fs::path(root) / line.substr(0, line.find(' '));
        SCOPED_TRACE(program.string());
        const SourceText source = DecodeSource(Slurp(program));
        ASSERT_TRUE(source.ok) << source.error;
        const CompileResult compiled = Compile(source.text, DialectChoice::Abc);
        ASSERT_TRUE(compiled.ok) << compiled.error.line << ":" << compiled.error.column << ": "
                                 << compiled.error.message;
        const fs::path stem = here / program.stem();
        FpcRandom random(1);
        const SourceText input =
            DecodeInput(Sibling(fs::path(stem).replace_extension(".pas"), ".in"));
        const Trace trace = rowswap::pascal::Run(compiled.program, input.text, random);
        EXPECT_EQ(trace.outcome, Outcome::Finished) << trace.error.message;
        EXPECT_EQ(trace.exitCode, 0); // every assert held
        EXPECT_EQ(PrintedOutput(compiled.program, trace),
                  Sibling(fs::path(stem).replace_extension(".pas"), ".out"));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// PascalABC.NET's own self-checking programs, pinned in tests/abc/testsuite/ASSERTS, run from the
// same copy: each runs to its end with every assert holding, and prints nothing.
TEST(AbcPrograms, PascalAbcNetsOwnAssertsAllHold) {
    const char* root = std::getenv("PABC_TESTSUITE");
    if (root == nullptr || *root == 0) {
        GTEST_SKIP() << "PABC_TESTSUITE does not name a copy of PascalABC.NET's repository";
    }
    std::istringstream list(Slurp(ROWSWAP_SOURCE_DIR "/tests/abc/testsuite/ASSERTS"));
    std::string line;
    int checked = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const fs::path program = fs::path(root) / line.substr(0, line.find(' '));
        SCOPED_TRACE(program.string());
        const SourceText source = DecodeSource(Slurp(program));
        ASSERT_TRUE(source.ok) << source.error;
        const CompileResult compiled = Compile(source.text, DialectChoice::Abc);
        ASSERT_TRUE(compiled.ok) << compiled.error.line << ":" << compiled.error.column << ": "
                                 << compiled.error.message;
        FpcRandom random(1);
        const Trace trace = rowswap::pascal::Run(compiled.program, "", random);
        EXPECT_EQ(trace.outcome, Outcome::Finished) << trace.error.message;
        EXPECT_EQ(trace.exitCode, 0) << PrintedOutput(compiled.program, trace);
        EXPECT_EQ(PrintedOutput(compiled.program, trace), "");
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Which dialect a file is read in: each mark of PascalABC.NET's alone, and Free Pascal programs
// whose names only look like the dialect's.
TEST(AbcPrograms, EachMarkAloneTellsTheDialectAndLookalikesStayFreePascal) {
    struct Case {
        const char* text;
        Dialect dialect;
    };
    const Case cases[] = {
        {"##\nwriteln(1);\n", Dialect::Abc},
        {"uses School;\nbegin\n  writeln(1);\nend.\n", Dialect::Abc},
        {"var n: integer;\nbegin\n  var k: integer;\n  k := 1;\n  n := k;\nend.\n", Dialect::Abc},
        {"var x := 5;\nbegin\n  writeln(x);\nend.\n", Dialect::Abc},
        {"begin\n  for var i := 1 to 2 do\n    writeln(i);\nend.\n", Dialect::Abc},
        {"begin\n  println(1, 2);\nend.\n", Dialect::Abc},
        {"var n: integer;\nbegin\n  n := ReadInteger;\nend.\n", Dialect::Abc},
        {"var print: integer;\nbegin\n  print := 3;\n  writeln(print);\nend.\n",
         Dialect::FreePascal},
        {"procedure Print(x: integer);\nbegin\n  writeln(x);\nend;\nbegin\n  Print(2);\nend.\n",
         Dialect::FreePascal},
        {"function ReadInteger: integer;\nbegin\n  ReadInteger := 4;\nend;\nvar n: integer;\n"
         "begin\n  n := ReadInteger;\n  writeln(n);\nend.\n",
         Dialect::FreePascal},
        {"type TP = record\n  a: integer;\nend;\nvar p: TP;\nbegin\n  p.a := 1;\nend.\n",
         Dialect::FreePascal},
    };
    for (const Case& c : cases) {
        const CompileResult r = Compile(c.text);
        EXPECT_TRUE(r.ok) << c.text << "\n" << r.error.message;
        EXPECT_EQ(r.program.dialect, c.dialect) << c.text;
    }
    // The user's choice wins over the marks.
    EXPECT_FALSE(Compile(cases[4].text, DialectChoice::FreePascal).ok);
    const CompileResult chosen = Compile("begin\n  writeln(1 / 4);\nend.\n", DialectChoice::Abc);
    EXPECT_EQ(chosen.program.dialect, Dialect::Abc);
}

class Examples : public ::testing::TestWithParam<fs::path> {};
TEST_P(Examples, RunAndPrintWhatFreePascalPrints) {
    CheckProgram(GetParam());
    if (GetParam().stem() == "rowswap_sample") {
        return; // the built-in sample, as it is shown: no comment at all
    }
    // Every other example says its task in its first comment.
    const std::string text = Slurp(GetParam());
    const auto comment = text.find_first_of("{(/");
    ASSERT_NE(comment, std::string::npos);
    // For "{ Задание: ..." the brace is at 0 and the first character past the opening signs and
    // blanks is at 2, which is where the word must start.
    EXPECT_EQ(text.find("Задание:"), text.find_first_not_of("{(*/ ", comment)) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(Shipped, Examples,
                         ::testing::ValuesIn(Programs(ROWSWAP_SOURCE_DIR "/examples")), Name);

TEST(Examples, TheSampleIsTheBuiltInListing) {
    std::string listing;
    for (std::string_view line : rowswap::kListing) {
        listing += line;
        listing += '\n';
    }
    // Compares raw bytes, so the file must use bare LF and end with one.
    EXPECT_EQ(Slurp(ROWSWAP_SOURCE_DIR "/examples/rowswap_sample.pas"), listing);
}

// docs/language.md against the interpreter: the beginner mistakes' messages are what a run of
// each example gives, at the place it gives them, and the lists of standard names the page
// gives are those of the table the checker reads.
#include "builtins.h"
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace rowswap::pascal;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Page() {
    return Slurp(ROWSWAP_SOURCE_DIR "/docs/language.md");
}

std::string Said(const std::string& text) {
    const CompileResult c = Compile(text);
    return c.ok ? std::string("(compiled)")
                : std::to_string(c.error.line) + ":" + std::to_string(c.error.column) + " " +
                      c.error.message;
}

std::size_t Letters(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The texts of a source file's string literals, those written one after another joined, as the
// compiler joins them; comments left out.
std::vector<std::string> Literals(const std::string& code) {
    std::vector<std::string> found;
    std::string current;
    bool open = false; // a literal, or literals only blanks apart, being read
    for (std::size_t k = 0; k < code.size(); ++k) {
        const char c = code[k];
        if (c == '/' && k + 1 < code.size() && code[k + 1] == '/') {
            k = code.find('\n', k);
            if (k == std::string::npos) {
                break;
            }
            continue;
        }
        if (c == '\'' && k + 2 < code.size()) { // a char literal, '"' among them
            k = code.find('\'', k + (code[k + 1] == '\\' ? 3 : 2));
            continue;
        }
        if (c == '"') {
            for (++k; k < code.size() && code[k] != '"'; ++k) {
                if (code[k] == '\\' && k + 1 < code.size()) {
                    ++k;
                }
                current += code[k];
            }
            open = true;
            continue;
        }
        if (open && c != ' ' && c != '\n') {
            found.push_back(std::move(current));
            current.clear();
            open = false;
        }
    }
    return found;
}

// The part of the page from a heading to the next heading of its level.
std::string Section(const std::string& page, const std::string& heading) {
    const std::size_t from = page.find("\n" + heading + "\n");
    EXPECT_NE(from, std::string::npos) << heading;
    const std::string level = heading.substr(0, heading.find(' ') + 1);
    const std::size_t to = page.find("\n" + level, from + heading.size() + 1);
    return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The row of a table whose first cell begins with `start`.
std::string Row(const std::string& page, const std::string& start) {
    const std::size_t at = page.find("\n| " + start);
    EXPECT_NE(at, std::string::npos) << start;
    return page.substr(at + 1, page.find('\n', at + 1) - at - 1);
}

// The names in backquotes of a piece of a row, a call's arguments left off: `delay(n)`.
std::set<std::string> Quoted(const std::string& text) {
    std::set<std::string> words;
    const std::regex word("`([A-Za-z0-9]+)(\\([^`]*\\))?`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        std::string w = (*it)[1];
        for (char& c : w) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        words.insert(w);
    }
    return words;
}

std::set<std::string> Standard(bool (*wanted)(const StandardName&)) {
    std::set<std::string> names;
    for (const StandardName& n : StandardNames()) {
        if (wanted(n)) {
            names.insert(std::string(n.name));
        }
    }
    return names;
}

} // namespace

// Each example is lines 3 and 4 of a program that starts with the page's two lines and ends
// with end. on line 5.
TEST(LanguagePage, EachBeginnerMistakeGivesTheMessageShownWhereShown) {
    const std::string section = Section(Page(), "## 3. Beginner mistakes");
    const std::regex example("```pascal\\n([^`]*)```\\n`(\\d+):(\\d+)` `([^`]*)`");
    int examples = 0;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), example);
         it != std::sregex_iterator(); ++it) {
        ++examples;
        const std::string lines = (*it)[1];
        const std::string text =
            "var a, b, summa: integer; m: array[1..5] of integer;\nbegin\n" + lines + "end.\n";
        ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << lines;
        const CompileResult c = Compile(text);
        ASSERT_FALSE(c.ok) << lines;
        EXPECT_EQ(std::to_string(c.error.line) + ":" + std::to_string(c.error.column) + " " +
                      c.error.message,
                  std::string((*it)[2]) + ":" + std::string((*it)[3]) + " " + std::string((*it)[4]))
            << lines;
    }
    EXPECT_GT(examples, 0) << "the section's examples were not found";
}

// Each program of 3.1 is one line; its message points into that line.
TEST(LanguagePage, EachOtherMessageIsWhatItsProgramGives) {
    const std::string section = Section(Page(), "### 3.1 The checker's other messages");
    const std::regex row("\\n\\| `([^`]*)` \\| `(\\d+:\\d+)` `([^`]*)` \\|");
    int rows = 0;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), row);
         it != std::sregex_iterator(); ++it) {
        ++rows;
        EXPECT_EQ(Said(std::string((*it)[1]) + "\n"),
                  std::string((*it)[2]) + " " + std::string((*it)[3]))
            << (*it)[1];
    }
    EXPECT_GT(rows, 0) << "the section's table was not found";
}

// Every piece of text the checker's messages are built from is on the page: a message added to
// the checker is shown there too. (Pieces under 15 letters are words a message puts in: «целое».)
TEST(LanguagePage, ShowsEveryMessageOfTheChecker) {
    const std::string page = Page();
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(ROWSWAP_SOURCE_DIR "/pascal")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("checker", 0) != 0 || file.path().extension() != ".cpp") {
            continue;
        }
        for (std::string piece : Literals(Slurp(file.path()))) {
            const bool russian =
                piece.find("\xD0") != std::string::npos || piece.find("\xD1") != std::string::npos;
            piece.erase(0, piece.find_first_not_of(' '));
            piece.erase(piece.find_last_not_of(' ') + 1);
            if (russian && Letters(piece) >= 15) {
                ++checked;
                EXPECT_NE(page.find(piece), std::string::npos) << name << ": " << piece;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no message was found in the checker's files";
}

// The lists of names the page gives are the table's: a name added to one and not the other is
// a page that lies.
TEST(LanguagePage, ListsTheStandardNamesOfTheTable) {
    const std::string page = Page();
    const std::string reserved = Row(page, "A standard name as your own");
    EXPECT_EQ(Quoted(reserved.substr(0, reserved.find("| refused"))),
              Standard([](const StandardName& n) { return n.reserved; }));

    const std::string math = Row(page, "`uses math;`");
    EXPECT_EQ(Quoted(math.substr(0, math.find("(see"))),
              Standard([](const StandardName& n) { return n.kind == StandardKind::MathFunction; }));

    // sysutils' LowerCase is the system unit's lowercase, known without the unit too.
    const std::string sysutils = Row(page, "`uses sysutils;`");
    std::set<std::string> listed = Quoted(sysutils.substr(0, sysutils.find("(see")));
    listed.erase("uses");
    listed.erase("sysutils");
    listed.erase("lowercase");
    EXPECT_EQ(listed, Standard([](const StandardName& n) {
                  return n.kind == StandardKind::SysutilsFunction;
              }));

    const std::string crt = Row(page, "`uses crt;`");
    const std::size_t rest = crt.find("The rest of crt is not here");
    ASSERT_NE(rest, std::string::npos);
    std::set<std::string> refused = Quoted(crt.substr(rest, crt.find("`«wherex»", rest) - rest));
    refused.erase("crt");
    // «windminx … windmaxy» names the first and the last of four.
    refused.insert({"windminy", "windmaxx"});
    EXPECT_EQ(refused,
              Standard([](const StandardName& n) { return n.kind == StandardKind::Refused; }));
    std::set<std::string> procedures = Quoted(crt.substr(0, rest));
    std::set<std::string> crtProcedures = Standard([](const StandardName& n) {
        return n.unit == StandardUnit::Crt && n.kind != StandardKind::Refused;
    });
    for (const std::string& n : crtProcedures) {
        EXPECT_EQ(procedures.count(n), 1U) << n << " of crt is not on the page";
    }
}

// The table of standard names against the interpreter that reads it: every function and
// procedure found by its name, the reserved names refused as declarations, the numbers of
// arguments the checker holds a call to, and a program's own routine never taken for crt's.
#include "builtins.h"
#include "program.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace rowswap::pascal;

namespace {

std::string Error(const std::string& text) {
    const CompileResult c = Compile(text);
    return c.ok ? std::string("(compiled)") : c.error.message;
}

} // namespace

TEST(StandardNames, EachRoutineIsFoundByItsNameAndNamesAreUnique) {
    std::set<std::string_view> names;
    for (const StandardName& n : StandardNames()) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name << " is listed twice";
        for (const char c : n.name) {
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << n.name << " is looked up in lower case";
        }
        EXPECT_EQ(FindStandard(n.name), &n) << n.name;
    }
    for (int f = 0; f <= static_cast<int>(Builtin::Format); ++f) {
        const StandardName& n = StandardOf(static_cast<Builtin>(f));
        EXPECT_EQ(n.function, static_cast<Builtin>(f)) << n.name;
    }
    for (int p = 1; p <= static_cast<int>(Procedure::NoSound); ++p) {
        const StandardName& n = StandardOf(static_cast<Procedure>(p));
        EXPECT_EQ(n.kind, StandardKind::Procedure) << n.name;
        EXPECT_EQ(n.procedure, static_cast<Procedure>(p)) << n.name;
    }
    // The second spelling of a file procedure is the same procedure, named by the first.
    EXPECT_EQ(FindStandard("assignfile")->procedure, Procedure::Assign);
    EXPECT_EQ(StandardOf(Procedure::Assign).name, "assign");
    EXPECT_EQ(StandardOf(Procedure::Close).name, "close");
    EXPECT_EQ(FindStandard("writelnx"), nullptr);
}

// A reserved name may not be declared; the others may, and the program's own then wins.
TEST(StandardNames, ReservedNamesAreRefusedAsDeclarationsAndTheRestAreNot) {
    for (const StandardName& n : StandardNames()) {
        if (n.kind == StandardKind::Refused) {
            continue;
        }
        const std::string name(n.name);
        const std::string message = Error("var " + name + ": char;\nbegin\nend.\n");
        const bool refused = message.find("занято стандартным словом") != std::string::npos;
        EXPECT_EQ(refused, n.reserved) << name << ": " << message;
    }
}

// A call with one argument more than the table allows is refused with the count, by the
// checker part that checks that kind of function.
TEST(StandardNames, TheCheckerHoldsFunctionsToTheNumberOfArgumentsOfTheTable) {
    for (const StandardName& n : StandardNames()) {
        const bool counted = n.kind == StandardKind::Function ||
                             n.kind == StandardKind::MathFunction ||
                             n.kind == StandardKind::SysutilsFunction;
        if (!counted || n.maxArguments < 0) {
            continue;
        }
        std::string args = "1";
        for (int k = 0; k < n.maxArguments; ++k) {
            args += ", 1";
        }
        const std::string message = Error(
            "uses crt, math, sysutils;\nvar x: integer;\nbegin\n  x := " + std::string(n.name) +
            "(" + args + ")\nend.\n");
        EXPECT_NE(message.find("указано " + std::to_string(n.maxArguments + 1)), std::string::npos)
            << n.name << ": " << message;
    }
}

// crt's procedures by the table: the arguments' count and type, and the uses line they need.
TEST(StandardNames, CrtProceduresAreCheckedByTheTable) {
    struct Case {
        const char* call;
        const char* message;
    } cases[] = {
        {"gotoxy(1)", "У «gotoxy» 2 аргумента, а указано 1."},
        {"clrscr(1)", "У «clrscr» нет аргументов, а указано 1."},
        {"delay('a')", "Аргумент «delay» должен быть целым."},
        {"TextColor(1, 2)", "У «textcolor» 1 аргумент, а указано 2."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Error(std::string("uses crt;\nbegin\n  ") + c.call + "\nend.\n"), c.message)
            << c.call;
    }
    EXPECT_EQ(Error("begin\n  clrscr\nend.\n"),
              "«clrscr» — процедура модуля crt: добавьте после заголовка программы строку «uses "
              "crt;».");
}

// The step of a crt call knows which routine it calls; the program's own procedure of the
// same name is not crt's, with or without uses crt.
TEST(StandardNames, AStepKnowsTheStandardProcedureItCalls) {
    const CompileResult crt = Compile("uses crt;\nbegin\n  GotoXY(2, 3);\n  Delay(5)\nend.\n");
    ASSERT_TRUE(crt.ok) << crt.error.message;
    std::set<Procedure> called;
    for (const StepSite& site : crt.program.sites) {
        called.insert(site.procedure);
    }
    EXPECT_EQ(called, (std::set<Procedure>{Procedure::GotoXY, Procedure::Delay}));

    const CompileResult own = Compile("uses crt;\nprocedure delay(ms: integer);\nbegin\nend;\n"
                                      "begin\n  delay(5)\nend.\n");
    ASSERT_TRUE(own.ok) << own.error.message;
    for (const StepSite& site : own.program.sites) {
        EXPECT_EQ(site.procedure, Procedure::None);
    }
}

TEST(StandardNames, CrtColoursInOrder) {
    EXPECT_EQ(CrtColour("black"), 0);
    EXPECT_EQ(CrtColour("lightgray"), 7);
    EXPECT_EQ(CrtColour("white"), 15);
    EXPECT_EQ(CrtColour("Black"), std::nullopt); // looked up in lower case
    EXPECT_EQ(CrtColour("grey"), std::nullopt);
}

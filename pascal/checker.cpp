// The driver: the declarations and the body in order, and what a name means where it is used.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

void Checker::Run() {
    globalDynamic_ = kGlobalDynamicCells / std::max<std::uint32_t>(1, GlobalDynamicCount());
    // Declarations in the order written: a name can be used only after it is declared.
    for (const auto& [kind, index] : tree_.globals.order) {
        switch (kind) {
        case DeclKind::Constant:
            Constant(tree_.globals.constants[index]);
            break;
        case DeclKind::Variable:
            VariableDeclaration(tree_.globals.variables[index]);
            break;
        case DeclKind::Type:
            TypeDeclaration(tree_.types[index]);
            break;
        case DeclKind::Routine:
            RoutineDeclaration(tree_.routines[index]);
            break;
        }
    }
    for (const auto& [index, line] : forwards_) {
        const Routine& r = p_.routines[static_cast<std::size_t>(index)];
        Fail(line, 1,
             std::string(r.function ? "Функция «" : "Процедура «") + r.name +
                 "» объявлена с forward, но её тело так и не описано ниже.");
    }
    p_.cellCount = static_cast<std::uint32_t>(cells_);
    Statement(*tree_.body, -1);
    if (inputFromFile_) { // its read takes the file: the input box is not needed
        p_.readsInput = false;
    }
}

// owner: the enclosing routine whose local it is, or -1 for the routine being checked.
const Variable& Checker::VariableAt(bool local, int index, int owner) const {
    return local ? p_.routines[static_cast<std::size_t>(owner >= 0 ? owner : routine_)]
                       .variables[static_cast<std::size_t>(index)]
                 : p_.variables[static_cast<std::size_t>(index)];
}

const Variable& Checker::VariableOf(const Expr& e) const {
    return VariableAt(e.local, e.variable, e.frameRoutine);
}

// The innermost meaning of a name: the routine's own names hide the program's.
Meaning Checker::Lookup(const std::string& lower) const {
    Meaning m;
    if (routine_ >= 0) {
        if (auto c = local_.constants.find(lower); c != local_.constants.end()) {
            m.kind = Meaning::Kind::Constant;
            m.constant = &c->second;
            m.local = true;
            return m;
        }
        if (auto v = local_.variables.find(lower); v != local_.variables.end()) {
            m.kind = Meaning::Kind::Variable;
            m.local = true;
            m.index = v->second;
            return m;
        }
        // The enclosing routines' names, the nearest first.
        for (auto o = outer_.rbegin(); o != outer_.rend(); ++o) {
            if (auto c = o->scope.constants.find(lower); c != o->scope.constants.end()) {
                m.kind = Meaning::Kind::Constant;
                m.constant = &c->second;
                m.local = true;
                return m;
            }
            if (auto v = o->scope.variables.find(lower); v != o->scope.variables.end()) {
                m.kind = Meaning::Kind::Variable;
                m.local = true;
                m.index = v->second;
                m.routine = o->routine;
                return m;
            }
        }
    }
    if (auto c = global_.constants.find(lower); c != global_.constants.end()) {
        m.kind = Meaning::Kind::Constant;
        m.constant = &c->second;
    } else if (auto v = global_.variables.find(lower); v != global_.variables.end()) {
        m.kind = Meaning::Kind::Variable;
        m.index = v->second;
    } else if (auto r = routines_.find(lower); r != routines_.end()) {
        m.kind = Meaning::Kind::Routine;
        m.index = r->second;
    } else if (types_.count(lower) != 0) {
        m.kind = Meaning::Kind::Type;
    }
    return m;
}

[[noreturn]] void Checker::Fail(int line, int column, std::string message) {
    throw CheckError{Diagnostic{line, column, std::move(message)}};
}

// Names the program may not reuse: the words of the standard procedures and functions.
bool Checker::IsStandardName(const std::string& lower) {
    const StandardName* n = FindStandard(lower);
    return n != nullptr && n->reserved;
}

void Checker::Declare(const std::string& name, int line, int column) {
    const std::string lower = LowerCase(name);
    Scope& scope = Current();
    if (auto it = scope.declared.find(lower); it != scope.declared.end()) {
        Fail(line, column,
             "Имя «" + name + "» уже объявлено на строке " + std::to_string(it->second) +
                 ": выберите другое имя.");
    }
    if (IsStandardName(lower)) {
        Fail(line, column,
             "Имя «" + name +
                 "» занято стандартным словом Паскаля: выберите "
                 "другое имя.");
    }
    // The program's own name is taken at its level, as in Free Pascal.
    if (routine_ < 0 && !p_.name.empty() && lower == LowerCase(p_.name)) {
        Fail(line, column,
             "Имя «" + name + "» уже занято: так названа программа («program " + p_.name +
                 "»). Выберите другое имя.");
    }
    scope.declared[lower] = line;
    scope.names.push_back(name);
}

// The declared name closest to a misspelt one, if one is close enough.
std::string Checker::Suggestion(const std::string& name) const {
    std::string best;
    int bestDistance = 1 << 20;
    const int allowed = std::max<int>(1, static_cast<int>(name.size()) / 3);
    for (const Scope* scope : {&local_, &global_}) {
        if (scope == &local_ && routine_ < 0) {
            continue;
        }
        for (const std::string& candidate : scope->names) {
            const int d = NameDistance(name, candidate);
            if (d > 0 && d <= allowed && d < static_cast<int>(name.size()) && d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
    }
    return best;
}

[[noreturn]] void Checker::Undeclared(const Expr& e) {
    // Declared, but further down than where it is used?
    const std::string lower = LowerCase(e.name);
    RefuseUnsupportedCrt(e, lower);
    RefuseFileRoutine(e, lower);
    int below = 0;
    for (const ConstDecl& c : tree_.globals.constants) {
        if (c.lower == lower) {
            below = c.line;
        }
    }
    for (const VarDecl& d : tree_.globals.variables) {
        for (const Token& name : d.names) {
            if (name.lower == lower) {
                below = name.line;
            }
        }
    }
    for (const TypeDecl& d : tree_.types) {
        if (d.name.lower == lower) {
            below = d.name.line;
        }
    }
    for (const RoutineDecl& d : tree_.routines) {
        if (d.name.lower == lower) {
            below = d.name.line;
            break;
        }
    }
    if (below > 0 && below < e.range.line && routine_ >= 0) {
        below = 0; // declared above, but inside another routine
    }
    if (below > 0) {
        Fail(e.range.line, e.range.column,
             "Имя «" + e.name + "» объявлено ниже, на строке " + std::to_string(below) +
                 ": объявите его раньше, чем используете.");
    }
    std::string message = "Имя «" + e.name + "» не объявлено" +
                          (routine_ >= 0 ? " ни в " + RoutineWhere() + ", ни в программе." : ".");
    const std::string near = Suggestion(e.name);
    if (!near.empty()) {
        message += " Может быть, имелось в виду «" + near + "»?";
    } else {
        message += " Объявите переменную в разделе var.";
    }
    Fail(e.range.line, e.range.column, message);
}

// Where a step can stand: its range, kind and innermost loop.
int Checker::AddSite(Stmt& s, StepKind kind, int loop) {
    StepSite site;
    site.range = s.range;
    site.kind = kind;
    site.loop = loop;
    site.procedure = s.procedure;
    site.routine = routine_;
    s.site = static_cast<int>(p_.sites.size());
    p_.sites.push_back(site);
    return s.site;
}

int Checker::AddLoop(Loop::Kind kind, int first, int last, int header, int parent) {
    Loop l;
    l.kind = kind;
    l.firstLine = first;
    l.lastLine = last;
    l.headerLine = header;
    l.parent = parent;
    l.routine = routine_;
    p_.loops.push_back(l);
    return static_cast<int>(p_.loops.size()) - 1;
}

} // namespace rowswap::pascal::checker

namespace rowswap::pascal {

// Edits between two names, a swap of two neighbouring letters counting as one (summa, sumam).
// Names are at most 127 characters, but the cost is bounded here too, whatever the caller
// passes: names whose lengths differ by more than a third of the longer one are never near, so
// they are not compared, and only three rows of the table are kept.
int NameDistance(std::string_view a, std::string_view b) {
    constexpr std::size_t kLongest = 256;
    const std::size_t longer = std::max(a.size(), b.size());
    const std::size_t gap = longer - std::min(a.size(), b.size());
    // The gap in length is a lower bound for the number of edits, so it can be returned without
    // filling the table. For i and counter the gap is 6 and the limit 2, and 6 comes back. Such a
    // result is above what Suggestion allows, as its limit is taken from the length of one of the
    // two names.
    if (longer > kLongest || gap > std::max<std::size_t>(1, longer / 3)) {
        return static_cast<int>(longer > kLongest ? longer : gap); // too far to be a near miss
    }
    const std::string x = LowerCase(a), y = LowerCase(b);
    std::vector<int> before(y.size() + 1), previous(y.size() + 1), row(y.size() + 1);
    // The row for an empty beginning of x: making j letters out of nothing takes j insertions. The
    // start of each later row does the same for y.
    for (std::size_t j = 0; j <= y.size(); ++j) {
        previous[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= y.size(); ++j) {
            // The cheapest of three ways to get here: drop a letter of x, add a letter of y, or
            // keep or replace the current one, which costs nothing when the letters are equal.
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1,
                               previous[j - 1] + (x[i - 1] != y[j - 1] ? 1 : 0)});
            // A swap reaches back two rows and two columns. For sumam and summa the last two
            // letters are crossed, so the result is the distance of sum and sum, 0, plus 1.
            // Without this it would be 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Moves the rows on without copying: the last row becomes the one before it, the row just
        // filled becomes the last, and the oldest one is reused and written over in the next
        // round.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    // After the swaps the finished row is in previous, not in row. This also holds when x is empty
    // and the loop did not run.
    return previous[y.size()];
}

bool Check(std::unique_ptr<ProgramTree> tree, Program& program, Diagnostic& error) {
    try {
        checker::Checker(*tree, program).Run();
    } catch (const checker::CheckError& e) {
        error = e.d;
        return false;
    }
    program.tree = std::move(tree);
    return true;
}

} // namespace rowswap::pascal

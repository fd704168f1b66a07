// Procedure and function declarations: parameters, locals, nesting and forward.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// A routine's parameter as its heading declares it.
Variable Checker::Parameter(const ParameterDecl& group, const Token& name) {
    Variable v = ResolveType(*group.type);
    if (v.file && group.passing != Passing::Var) {
        Fail(name.line, name.column,
             "Файл «" + name.text + "» передаётся только по ссылке: пишите «var " + name.text +
                 ": text».");
    }
    v.passing = group.passing;
    // An open or dynamic array is passed by reference even without var, and a const parameter is
    // when it is an array or a record. So const n: integer stays a plain value, while const a:
    // array[1..10] of integer becomes a reference. A reference takes one frame cell whatever the
    // size of what it refers to, which is why cellCount drops to 1 below.
    v.reference = group.passing == Passing::Var || v.open || v.dynamic ||
                  (group.passing == Passing::Const && (v.dimensions > 0 || v.record >= 0));
    if (v.reference) {
        v.cellCount = 1;
    }
    v.openString = group.passing == Passing::Var && v.type == ValueType::String &&
                   v.dimensions == 0 && (name.checks & kOpenStrings) != 0 &&
                   (group.type->base == "string" || group.type->base == "shortstring");
    v.name = name.text;
    v.line = name.line;
    return v;
}

// Builds r from the heading, then either matches it with an earlier forward heading or enters it
// as a new routine. With a body it opens a fresh scope and frame, places parameters, result,
// open-array bounds and locals in that order, checks the body and puts the enclosing state back.
// Local routines come back here recursively, so routine_, local_ and frame_ must be the caller's
// again on return.
void Checker::RoutineDeclaration(RoutineDecl& d) {
    Routine r;
    r.name = d.name.text;
    r.function = d.function;
    r.line = d.heading.line;
    for (const ParameterDecl& group : d.parameters) {
        for (const Token& name : group.names) {
            r.variables.push_back(Parameter(group, name));
        }
    }
    r.parameterCount = static_cast<int>(r.variables.size());
    // r holds just the result's basic type, so its range, enumeration, record and set members are
    // kept here until the result variable is built.
    std::optional<std::pair<std::int64_t, std::int64_t>> resultRange;
    int resultEnum = -1;
    int resultRecord = -1;
    SetMembers resultMembers;
    std::optional<Variable> resultDynamic; // a function returning array of T
    if (d.function) {
        const Variable v = ResolveType(*d.result);
        if (v.dynamic && v.dimensions == 2) {
            Fail(d.result->line, d.result->column,
                 "Функция здесь не возвращает массив массивов: передайте его var-параметром "
                 "процедуры.");
        }
        if (v.dynamic) {
            resultDynamic = v;
        }
        if (v.file) {
            Fail(d.result->line, d.result->column,
                 "Функция не может возвращать файл: передайте его var-параметром.");
        }
        if (v.dimensions > 0 && !v.dynamic) {
            Fail(d.result->line, d.result->column,
                 "Функция не может возвращать массив с границами: передайте массив "
                 "var-параметром процедуры (или верните динамический массив, array of …).");
        }
        r.result = v.type;
        resultRecord = v.record; // a record: its fields, laid out in the frame
        if (v.ranged) {
            resultRange = std::pair{v.from, v.to};
        }
        resultEnum = v.enumType;
        resultMembers = v.members;
    }
    const std::string lower = d.name.lower;
    int index = -1;
    // The lookup goes by routine index, not by name. An unknown name gives -1, which is no key of
    // forwards_, and the count test keeps operator[] from entering the name by accident.
    if (auto f = forwards_.find(routines_.count(lower) ? routines_[lower] : -1);
        f != forwards_.end()) {
        index = f->first;
        const Routine& declared = p_.routines[static_cast<std::size_t>(index)];
        const auto declaredRange = forwardResults_.find(index);
        // The result's range is part of the match: a forward result of 1..9 does not match one of
        // 1..10 in the body's heading. The parameter counts are compared first because the loop
        // below indexes both lists by k.
        bool same =
            declared.function == r.function && declared.parameterCount == r.parameterCount &&
            (!r.function ||
             (declared.result == r.result &&
              (declaredRange == forwardResults_.end() ? std::nullopt : declaredRange->second) ==
                  resultRange));
        for (int k = 0; same && k < r.parameterCount; ++k) {
            const Variable& a = declared.variables[static_cast<std::size_t>(k)];
            const Variable& b = r.variables[static_cast<std::size_t>(k)];
            same = a.passing == b.passing && SameShape(a, b) && SameValues(a, b);
            if (same && LowerCase(a.name) != LowerCase(b.name)) {
                Fail(d.name.line, d.name.column,
                     "Заголовок «" + r.name + "» не совпадает с объявлением forward на строке " +
                         std::to_string(f->second) + ": параметр «" + a.name + "» назван здесь «" +
                         b.name + "», а в Free Pascal имена параметров должны быть те же.");
            }
        }
        if (!same) {
            Fail(d.name.line, d.name.column,
                 "Заголовок «" + r.name + "» не совпадает с объявлением forward на строке " +
                     std::to_string(f->second) + ": параметры и тип должны быть те же.");
        }
        // Once matched, the forward entry goes, so a second body under this name takes the other
        // branch and reaches Declare. f->second is needed in the messages above, hence the erase
        // comes last.
        forwards_.erase(f);
    } else {
        Declare(d.name.text, d.name.line, d.name.column);
        if (p_.routines.size() >= static_cast<std::size_t>(kMaxRoutines)) {
            Fail(d.name.line, d.name.column, "Слишком много процедур и функций.");
        }
        index = static_cast<int>(p_.routines.size());
        // The name's earlier meaning is saved before routines_ is overwritten, -1 standing for
        // none. innerNames_.back() is still the enclosing routine's list here, since this
        // routine's own list is pushed further down.
        if (routine_ >= 0 && !innerNames_.empty()) { // known only inside the enclosing one
            const auto known = routines_.find(lower);
            innerNames_.back().emplace_back(lower, known == routines_.end() ? -1 : known->second);
        }
        routines_[lower] = index;
        p_.routines.push_back(r);
    }
    // A forward heading leaves its parameters in the routine's entry for the later comparison and
    // returns before the scope or frame is touched.
    if (d.forward) {
        forwards_[index] = d.name.line;
        forwardResults_[index] = resultRange;
        return;
    }
    // The body: the parameters, the result and the locals in a scope of their own. A routine
    // inside another keeps the outer one's names in sight and its frame's layout for later.
    const bool nested = routine_ >= 0;
    if (nested) {
        outer_.push_back(OuterRoutine{routine_, std::move(local_), frame_});
    }
    innerNames_.emplace_back(); // the routines declared inside this one
    // The heading's parameters are dropped and placed again, now with cells in the frame. They go
    // first, so parameter k is variable k, which the loop over open arrays below counts on.
    p_.routines[static_cast<std::size_t>(index)].variables.clear();
    routine_ = index;
    local_ = Scope{};
    frame_ = 0;
    if (d.function) {
        local_.declared[lower] = d.name.line; // the result's name
    }
    for (int k = 0; k < r.parameterCount; ++k) {
        const Variable& v = r.variables[static_cast<std::size_t>(k)];
        Place(v, ParameterToken(d, k));
    }
    // This reference is good only until the locals are checked: a nested routine is pushed to
    // p_.routines and may move the vector. Code after that point looks the routine up by index
    // again.
    Routine& routine = p_.routines[static_cast<std::size_t>(index)];
    if (d.function) {
        Variable result;
        result.name = d.name.text;
        result.type = r.result;
        result.result = true;
        if (resultRange) { // byte, word, a subrange: checked as a variable of it is
            result.ranged = true;
            result.from = resultRange->first;
            result.to = resultRange->second;
        }
        result.enumType = resultEnum;
        result.members = resultMembers;
        result.line = d.name.line;
        result.firstCell = static_cast<std::uint32_t>(frame_);
        result.record = resultRecord;
        result.cellCount =
            resultRecord >= 0 ? p_.records[static_cast<std::size_t>(resultRecord)].size : 1;
        // A dynamic array, its length without a value until SetLength gives it one: Free
        // Pascal hands the routine whatever array the result's place held before.
        if (resultDynamic) {
            const Variable& v = *resultDynamic;
            result.ranged = v.ranged;
            result.from = v.from;
            result.to = v.to;
            result.maxLength = v.maxLength;
            result.dimensions = 1;
            result.dynamic = true;
            // One cell for the length and then the elements: with a capacity of N, indexes run
            // from 0 to N-1 and the result takes N+1 cells.
            result.capacity = kLocalDynamicCells;
            result.high[0] = static_cast<int>(kLocalDynamicCells) - 1;
            result.cellCount = 1 + kLocalDynamicCells;
        }
        frame_ += result.cellCount;
        routine.resultVariable = static_cast<int>(routine.variables.size());
        local_.variables[lower] = routine.resultVariable;
        local_.variables["result"] = routine.resultVariable;
        local_.declared["result"] = d.name.line;
        routine.variables.push_back(result);
    }
    // An open array's last index, high(a): a variable of the call, set by it.
    for (int k = 0; k < r.parameterCount; ++k) {
        Routine& self = p_.routines[static_cast<std::size_t>(index)];
        if (!self.variables[static_cast<std::size_t>(k)].open) {
            continue;
        }
        Token name = ParameterToken(d, k);
        name.text = "high(" + name.text + ")";
        name.lower = LowerCase(name.text);
        Variable high;
        high.type = ValueType::Integer;
        const int at = Place(high, name);
        p_.routines[static_cast<std::size_t>(index)]
            .variables[static_cast<std::size_t>(k)]
            .highVar = at;
    }
    // Source order is kept across the kinds, so a nested routine is checked while the names
    // declared after it are not yet in scope.
    for (const auto& [kind, k] : d.locals.order) {
        if (kind == DeclKind::Constant) {
            Constant(d.locals.constants[k]);
        } else if (kind == DeclKind::Routine) {
            RoutineDeclaration(tree_.routines[k]);
        } else {
            VariableDeclaration(d.locals.variables[k]);
        }
    }
    Statement(*d.body, -1);
    tree_.bodies.resize(p_.routines.size());
    tree_.bodies[static_cast<std::size_t>(index)] = d.body.get();
    StepSite end;
    end.range = {d.end.line, d.end.column, d.end.endLine, d.end.endColumn};
    end.kind = StepKind::Return;
    end.routine = index;
    p_.routines[static_cast<std::size_t>(index)].endSite = static_cast<int>(p_.sites.size());
    p_.sites.push_back(end);
    // Read after the locals are placed and before frame_ goes back to the enclosing routine's
    // value below.
    p_.routines[static_cast<std::size_t>(index)].frameSize = static_cast<std::uint32_t>(frame_);
    routine_ = -1;
    local_ = Scope{};
    for (const auto& [name, before] : innerNames_.back()) { // out of sight again
        if (before >= 0) {
            routines_[name] = before;
        } else {
            routines_.erase(name);
        }
    }
    innerNames_.pop_back();
    if (nested) {
        routine_ = outer_.back().routine;
        local_ = std::move(outer_.back().scope);
        frame_ = outer_.back().frame;
        outer_.pop_back();
    }
}

// Counts k down through the groups. For (a, b: integer; c: char) and k = 2 the first group holds
// two names, k becomes 0 and c is returned. Past the last parameter it gives the routine's own
// name.
const Token& Checker::ParameterToken(const RoutineDecl& d, int k) {
    for (const ParameterDecl& group : d.parameters) {
        if (k < static_cast<int>(group.names.size())) {
            return group.names[static_cast<std::size_t>(k)];
        }
        k -= static_cast<int>(group.names.size());
    }
    return d.name;
}

} // namespace rowswap::pascal::checker

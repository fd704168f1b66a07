// Calls of the program's routines, and the string procedures.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

// A call: the arguments are taken on the caller's step, which the call's frame ends; the
// routine's statements are steps of their own; the return is a step at its end (or exit),
// which goes on with the rest of the caller's statement.
Value Tracer::CallRoutine(const Expr& call) {
    const Routine& r = p_.routines[static_cast<std::size_t>(call.routine)];
    const int caller = current_;
    Resume();
    // The arguments, in the caller's frame.
    std::vector<std::pair<Value, CellState>>& args = Arguments(r.parameterCount);
    for (int k = 0; k < r.parameterCount; ++k) {
        const Variable& param = r.variables[static_cast<std::size_t>(k)];
        const Expr& a = *call.args[static_cast<std::size_t>(k)];
        if (param.reference) {
            args[k] = {Value::Integer(First(a)), CellState::Set};
            if (param.dimensions == 0 && a.kind != Expr::Kind::Variable) {
                args[k].first = Value::Integer(Cell(a));
            }
            if (param.open) { // the array's last index, from 0: its own or its high(a)
                const Variable& given = VariableOf(a);
                if (given.dynamic) { // its elements follow its length
                    const auto cell = static_cast<std::uint32_t>(args[k].first.AsInteger());
                    openHighs_.push_back(memory_.values[cell].AsInteger() - 1);
                    args[k].first = Value::Integer(cell + 1);
                } else {
                    openHighs_.push_back(given.open ? OpenHigh(a, given) : given.Extent(0) - 1);
                }
            }
        } else if (param.dimensions > 0 || param.record >= 0) {
            args[k] = {Value::Integer(param.dimensions > 0 ? First(a) : Cell(a)),
                       CellState::Set}; // copied below
        } else {
            Value v = Eval(a, false);
            if (param.ranged && (checks_ & kRangeChecks) == 0) {
                v = Value::Integer(Wrapped(param.from, param.to, v.AsInteger()));
            } else if (param.type == ValueType::Integer && !param.ranged && WrapsIntegers()) {
                v = Value::Integer(Longint(v.AsInteger()));
            }
            if (param.type == ValueType::String ||
                (param.type == ValueType::Real && a.type == ValueType::Integer)) {
                v = Converted(param.type, a.type, v, param.maxLength);
            } else if (param.ranged && (checks_ & kRangeChecks) != 0 &&
                       (v.AsInteger() < param.from || v.AsInteger() > param.to)) {
                Fail("Значение " + std::to_string(v.AsInteger()) +
                     " не входит в диапазон параметра «" + param.name + "»: от " +
                     std::to_string(param.from) + " до " + std::to_string(param.to) + ".");
            } else if (param.type == ValueType::Integer && !param.ranged &&
                       !FitsInteger(v.AsInteger())) {
                Fail("Переполнение: значение " + std::to_string(v.AsInteger()) +
                     " не помещается в параметр «" + param.name +
                     "» (integer: от "
                     "-2147483648 до 2147483647).");
            }
            args[k] = {v, CellState::Set};
        }
    }
    Resume(); // an argument that called a function ended on its return
    // Also refused before the run's stack runs out, which deep expressions inside each call
    // can make come first.
    if (memory_.frames.size() >= static_cast<std::size_t>(kMaxDepth) ||
        StackUsed() > kRunStackBudget) {
        Fail(TooDeep(r));
    }
    const auto base = static_cast<std::uint32_t>(memory_.values.size());
    if (base + static_cast<std::uint64_t>(r.frameSize) > kMaxStackCells) {
        Fail("Вызовам не хватает памяти: у активных вызовов больше " +
             std::to_string(kMaxStackCells) + " ячеек («" + r.name + "»).");
    }
    std::size_t copied = 0; // the cells of arrays and records passed by value
    for (int k = 0; k < r.parameterCount; ++k) {
        const Variable& param = r.variables[static_cast<std::size_t>(k)];
        if ((param.dimensions > 0 || param.record >= 0) && !param.reference) {
            copied += param.cellCount;
        }
    }
    if (copied > 0) {
        CheckRecorded(copied + r.parameterCount + r.initial.size(),
                      "«" + r.name +
                          "» получает массивы или записи по значению, и каждый вызов "
                          "копирует их целиком: передавайте большие массивы как var или "
                          "const — тогда они не копируются.");
    }
    memory_.frames.push_back(Frame{static_cast<std::uint32_t>(call.routine), base});
    memory_.values.resize(base + r.frameSize);
    memory_.states.resize(base + r.frameSize);
    rec_.Call(call.routine, r.frameSize);
    for (int k = 0; k < r.parameterCount; ++k) {
        const Variable& param = r.variables[static_cast<std::size_t>(k)];
        const std::uint32_t cell = base + param.firstCell;
        if ((param.dimensions > 0 || param.record >= 0) && !param.reference) {
            const auto from = static_cast<std::uint32_t>(args[k].first.AsInteger());
            // The caller's cells lie below the new frame, whose cells have no value yet: the
            // cells with a value are copied, the others stay without one.
            Value* values = memory_.values.data();
            CellState* states = memory_.states.data();
            for (std::uint32_t c = 0; c < param.cellCount; ++c) {
                const bool set = states[from + c] == CellState::Set;
                values[cell + c] = set ? values[from + c] : Value{};
                states[cell + c] = set ? CellState::Set : CellState::Unset;
            }
            rec_.WriteCopy(cell, values + cell, states + cell, param.cellCount);
        } else {
            WriteCell(cell, args[k].second, args[k].first);
        }
    }
    for (int k = r.parameterCount; k-- > 0;) { // each open array's high(a), last first
        const Variable& param = r.variables[static_cast<std::size_t>(k)];
        if (param.open) {
            const Variable& high = r.variables[static_cast<std::size_t>(param.highVar)];
            WriteCell(base + high.firstCell, CellState::Set, Value::Integer(openHighs_.back()));
            openHighs_.pop_back();
        }
    }
    for (const InitialCell& c : r.initial) { // locals with initial values, at every call
        WriteCell(base + c.cell, CellState::Set, Value{c.bits});
    }
    --argumentDepth_;
    Close();
    // The routine's with statements count from here.
    const std::size_t withFloor = std::exchange(withFloor_, withBases_.size());
    try {
        Execute(*p_.tree->bodies[static_cast<std::size_t>(call.routine)]);
        Open(r.endSite);
    } catch (const ExitCall&) {
        // the step at exit stays open
    }
    withBases_.resize(withFloor_);
    withFloor_ = withFloor;
    Value result;
    const Variable* record =
        r.HasResult() && (r.variables[static_cast<std::size_t>(r.resultVariable)].record >= 0 ||
                          r.variables[static_cast<std::size_t>(r.resultVariable)].dynamic)
            ? &r.variables[static_cast<std::size_t>(r.resultVariable)]
            : nullptr;
    if (record != nullptr && record->dynamic) { // a dynamic array: its length, its elements
        recordResult_.clear();
        const std::uint32_t first = base + record->firstCell;
        if (memory_.states[first] != CellState::Set) {
            Fail("Функция «" + r.name +
                 "» закончилась, не получив значения: задайте её массиву длину, SetLength(" +
                 r.name + ", n) (или SetLength(Result, n)), на каждом пути до её конца.");
        }
        const std::int64_t length = memory_.values[first].AsInteger();
        for (std::int64_t c = 0; c <= length * p_.Stride(*record); ++c) {
            recordResult_.emplace_back(memory_.values[first + static_cast<std::uint32_t>(c)],
                                       memory_.states[first + static_cast<std::uint32_t>(c)]);
        }
    } else if (record != nullptr) { // a record: its fields, with or without a value, for p := f(…)
        recordResult_.clear();
        for (std::uint32_t c = 0; c < record->cellCount; ++c) {
            recordResult_.emplace_back(memory_.values[base + record->firstCell + c],
                                       memory_.states[base + record->firstCell + c]);
        }
    } else if (r.HasResult()) {
        const std::uint32_t cell =
            base + r.variables[static_cast<std::size_t>(r.resultVariable)].firstCell;
        if (memory_.states[cell] != CellState::Set) {
            Fail("Функция «" + r.name + "» закончилась, не получив значения: присвойте " + r.name +
                 " := … (или Result := …) на каждом пути до её конца.");
        }
        result = memory_.values[cell];
    }
    rec_.Return(call.routine, r.HasResult() && record == nullptr, result);
    memory_.frames.pop_back();
    memory_.values.resize(base);
    memory_.states.resize(base);
    current_ = caller;
    // The rest of an assignment, a call or write is the return's step: it shows where the
    // result goes. A condition or a loop's header goes on in a step of its own.
    const StepKind kind = p_.sites[static_cast<std::size_t>(caller)].kind;
    if (kind != StepKind::Assign && kind != StepKind::Call && kind != StepKind::Write) {
        Resume();
    }
    return result;
}

// Room for the arguments of the calls being prepared (a call's arguments may call too).
std::vector<std::pair<Value, CellState>>& Tracer::Arguments(int count) {
    if (argumentDepth_ >= static_cast<int>(arguments_.size())) {
        arguments_.push_back(std::make_unique<std::vector<std::pair<Value, CellState>>>());
    }
    auto& list = *arguments_[static_cast<std::size_t>(argumentDepth_++)];
    list.resize(static_cast<std::size_t>(count));
    return list;
}

// delete, insert, val and str.
void Tracer::StringProcedure(const Stmt& s) {
    Open(s.site);
    const auto& a = s.arguments;
    if (s.procedure == Procedure::CopyArray) {
        const std::uint32_t to = Cell(*a[0]);
        const std::uint32_t from = Cell(*a[1]);
        // By its shape: a var or const parameter's own cell only names the caller's array.
        const Variable& v = VariableOf(*a[0]);
        const auto size = static_cast<std::uint32_t>(
            v.Extent(0) * (v.dimensions == 2 ? v.Extent(1) : 1) *
            (v.record >= 0 ? static_cast<int>(p_.records[static_cast<std::size_t>(v.record)].size)
                           : 1));
        CheckRecorded(2 * std::size_t{size},
                      "Каждое присваивание массива копирует его целиком, а массивы здесь "
                      "большие: копируйте их реже.");
        CopyCells(from, to, size);
        Close();
        return;
    }
    if (s.procedure == Procedure::FillChar) {
        const std::uint32_t first = Cell(*a[0]);
        CheckRecorded(s.fill.size(), "Каждый fillchar записывает все ячейки переменной, а "
                                     "они здесь большие: заполняйте их реже.");
        for (std::size_t k = 0; k < s.fill.size(); ++k) {
            WriteCell(first + static_cast<std::uint32_t>(k), CellState::Set, s.fill[k]);
        }
        Close();
        return;
    }
    if (s.procedure == Procedure::Str) {
        const WriteArg& x = s.writeArgs[0];
        std::optional<int> width, decimals;
        if (x.width) {
            width = Narrow(Eval(*x.width, false).AsInteger(), "Ширина поля");
        }
        if (x.decimals) {
            decimals = Narrow(Eval(*x.decimals, false).AsInteger(), "Число знаков");
        }
        const Value v = Eval(*x.value, false);
        std::string text = x.value->type == ValueType::Real
                               ? FormatReal(v.AsReal(), width, decimals)
                               : FormatInteger(v.AsInteger(), width);
        if (x.value->enumType >= 0) { // str(d, s): the name, as write prints it
            text = EnumText(x.value->enumType, v);
            if (width && *width > static_cast<int>(text.size())) {
                text.resize(static_cast<std::size_t>(*width), ' ');
            }
        }
        Store(*s.target, ValueType::String, Keep(text));
    } else if (s.procedure == Procedure::Val) {
        Val(*a[0], *a[1], *a[2]);
    } else {
        const bool isDelete = s.procedure == Procedure::Delete;
        const std::string source = isDelete ? std::string() : EvalString(*a[0]);
        const Expr& target = *a[isDelete ? 0 : 1];
        const std::string text(StringOf(Load(target, false)));
        const std::int64_t i = Eval(*a[isDelete ? 1 : 2], false).AsInteger();
        const std::string now =
            isDelete ? Deleted(text, i, Eval(*a[2], false).AsInteger()) : Inserted(source, text, i);
        Store(target, ValueType::String, Keep(now));
    }
    Close();
}

// val(s, x, code): the text read as Free Pascal's library reads it into x's type, then,
// as Free Pascal's code after the call, the number checked against x's range (or cut to
// its bits under {$R-}); code is stored first.
void Tracer::Val(const Expr& textArg, const Expr& x, const Expr& codeArg) {
    const std::string text = EvalString(textArg);
    if (x.type == ValueType::Real) {
        const ValResult r = ValOf(text, ValueType::Real);
        if (r.special) {
            Fail("val: " + Quoted(LettersText(text)) +
                 " — бесконечность или «не число» (NaN): Free Pascal читает их, а real здесь "
                 "хранит только числа.");
        }
        if (r.overflow) {
            Fail("Переполнение: число " + Quoted(LettersText(text)) + " не помещается в «" +
                 TargetName(x) + "» (real: до 1.7976931348623157E+308 по модулю).");
        }
        Store(codeArg, ValueType::Integer, Value::Integer(r.code));
        Store(x, ValueType::Real, r.value);
        return;
    }
    std::int64_t low = INT32_MIN, high = INT32_MAX;
    const bool ranged = TargetRange(x, low, high);
    // Free Pascal's type for the range, signed where both fit: 1..10 is a shortint's,
    // byte and 0..200 a byte's; only the unsigned ones are read without a sign.
    int bytes = 4;
    bool isUnsigned = false;
    if (low >= -128 && high <= 127) {
        bytes = 1;
    } else if (low >= 0 && high <= 255) {
        bytes = 1;
        isUnsigned = true;
    } else if (low >= -32768 && high <= 32767) {
        bytes = 2;
    } else if (low >= 0 && high <= 65535) {
        bytes = 2;
        isUnsigned = true;
    } else if (low < INT32_MIN || high > INT32_MAX) { // int64, cardinal, qword: 64 bits
        bytes = 8;
        isUnsigned = low >= 0;
    }
    const ValResult r = ValOf(text, ValueType::Integer, bytes, isUnsigned);
    Store(codeArg, ValueType::Integer, Value::Integer(r.code));
    const bool beyond64 = r.isUnsigned && r.bits > static_cast<std::uint64_t>(INT64_MAX);
    const auto v = static_cast<std::int64_t>(r.bits);
    if ((checks_ & kRangeChecks) == 0) {
        Store(x, ValueType::Integer, Value::Integer(ranged ? Wrapped(low, high, v) : Longint(v)));
    } else if (beyond64 || v < low || v > high) {
        const std::string shown = r.isUnsigned ? std::to_string(r.bits) : std::to_string(v);
        if (ranged) {
            Fail("Значение " + shown + " не входит в диапазон «" + TargetName(x) + "»: от " +
                 std::to_string(low) + " до " + std::to_string(high) + ".");
        }
        Fail("Переполнение: число " + Quoted(LettersText(text)) + " не помещается в «" +
             TargetName(x) + "» (integer: от -2147483648 до 2147483647).");
    } else {
        Store(x, ValueType::Integer, Value::Integer(v));
    }
}

} // namespace rowswap::pascal::tracer

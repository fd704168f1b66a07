// Statements: each run under its switches, loops, with and whole records copied.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

// Statements.
// Each statement runs under the switches written before it ({$R-}, {$Q-}, {$B+}); those of
// the statement around it come back after it, also when exit or a failure leaves it.
void Tracer::Execute(const Stmt& s) {
    struct Restore {
        std::uint8_t& checks;
        std::uint8_t outer;
        ~Restore() { checks = outer; }
    } restore{checks_, checks_};
    checks_ = s.checks;
    ExecuteStatement(s);
}

void Tracer::ExecuteStatement(const Stmt& s) {
    switch (s.kind) {
    case Stmt::Kind::Empty:
    case Stmt::Kind::Unresolved:
        return;
    case Stmt::Kind::Compound:
        for (const auto& b : s.body) {
            Execute(*b);
            if (jump_ != Jump::None) {
                return;
            }
        }
        return;
    case Stmt::Kind::Break:
    case Stmt::Kind::Continue:
        Open(s.site);
        Close();
        jump_ = s.kind == Stmt::Kind::Break ? Jump::Break : Jump::Continue;
        return;
    case Stmt::Kind::Halt:
        Open(s.site);
        if (s.value) {
            const std::int64_t code = Eval(*s.value, false).AsInteger();
            if (!FitsInteger(code)) { // halt's code is a longint
                Fail("Значение " + std::to_string(code) +
                     " не входит в диапазон кода завершения halt: от -2147483648 до "
                     "2147483647.");
            }
            trace_.exitCode = code > 255 ? 255 : static_cast<int>(code & 0xFF);
        }
        Close();
        throw HaltRun{};
    case Stmt::Kind::Assign: {
        if (s.target->recordType >= 0) {
            return CopyRecord(s);
        }
        Open(s.site);
        const Value v = Eval(*s.value, false);
        Store(*s.target, s.value->type, v);
        Close();
        return;
    }
    case Stmt::Kind::Inc:
    case Stmt::Kind::Dec: {
        Open(s.site);
        const std::int64_t by = s.value ? Eval(*s.value, false).AsInteger() : 1;
        const Value old = Eval(*s.target, false);
        Value now = Guard([&] {
            return ApplyBinary(s.kind == Stmt::Kind::Inc ? Op::Add : Op::Sub, ValueType::Integer,
                               old, ValueType::Integer, Value::Integer(by), Overflows());
        });
        if (s.target->type == ValueType::Char && (now.AsInteger() < 0 || now.AsInteger() > 255)) {
            if ((checks_ & kRangeChecks) != 0) {
                Fail(std::string(s.kind == Stmt::Kind::Inc ? "inc" : "dec") + ": символа с кодом " +
                     std::to_string(now.AsInteger()) + " нет, коды символов — от 0 до 255.");
            }
            now = Value::Integer(now.AsInteger() & 0xFF);
        }
        Store(*s.target, ValueType::Integer, now);
        Close();
        return;
    }
    case Stmt::Kind::Randomize:
        Open(s.site);
        Close();
        return;
    case Stmt::Kind::Write:
        return Write(s);
    case Stmt::Kind::Read:
        return Read(s);
    case Stmt::Kind::If: {
        Open(s.site);
        const bool c = Eval(*s.value, false).AsInteger() != 0;
        Resume();
        rec_.SetCondition(c);
        Close();
        if (c) {
            Execute(*s.body[0]);
        } else if (s.body.size() > 1) {
            Execute(*s.body[1]);
        }
        return;
    }
    case Stmt::Kind::While: {
        Entered entered(activeLoops_, s.loop);
        bool first = true;
        while (true) {
            Open(s.site);
            const bool c = Eval(*s.value, false).AsInteger() != 0;
            Resume();
            rec_.SetCondition(c);
            rec_.SetLoop(c ? (first ? LoopEvent::Enter : LoopEvent::Again)
                           : (first ? LoopEvent::Skip : LoopEvent::Leave));
            Close();
            if (!c) {
                return;
            }
            first = false;
            entered.Pass();
            Execute(*s.body[0]);
            if (EndsLoop()) {
                return;
            }
        }
    }
    case Stmt::Kind::Repeat: {
        Entered entered(activeLoops_, s.loop);
        while (true) {
            entered.Pass();
            for (const auto& b : s.body) {
                Execute(*b);
                if (jump_ != Jump::None) {
                    break;
                }
            }
            if (EndsLoop()) {
                return;
            }
            Open(s.site);
            const bool c = Eval(*s.value, false).AsInteger() != 0;
            Resume();
            rec_.SetCondition(c);
            rec_.SetLoop(c ? LoopEvent::Leave : LoopEvent::Again);
            Close();
            if (c) {
                return;
            }
        }
    }
    case Stmt::Kind::For:
        return For(s);
    case Stmt::Kind::With:
        return With(s);
    case Stmt::Kind::SetLength:
        return SetLength(s);
    case Stmt::Kind::Strings:
        return StringProcedure(s);
    case Stmt::Kind::Files:
        return FileProcedure(s);
    case Stmt::Kind::Crt: { // nothing is printed, as by Free Pascal's crt into a file or
                            // pipe: only crt's cursor moves
        Open(s.site);
        std::int64_t args[2] = {0, 0};
        for (std::size_t k = 0; k < s.arguments.size(); ++k) {
            const std::int64_t v = Eval(*s.arguments[k], false).AsInteger();
            if (k < 2) {
                args[k] = v;
            }
        }
        if (s.procedure == Procedure::ClrScr) { // the window's screen starts anew after it
            crt_.Clear();
            rec_.ClearScreen();
        } else if (s.procedure == Procedure::GotoXY) {
            for (const std::int64_t v : args) {
                if (v < 1 || v > 255) {
                    Fail("Координата в gotoxy (" + std::to_string(v) +
                         ") не подходит: можно от 1 до 255.");
                }
            }
            std::string lineFeed; // to the next row: crt writes a line feed
            crt_.MoveTo(args[0], args[1], lineFeed);
            if (!lineFeed.empty()) {
                Print(lineFeed, false);
            }
        }
        Close();
        return;
    }
    case Stmt::Kind::Case: {
        Open(s.site);
        const Value selector = Eval(*s.value, false);
        Resume();
        Close();
        const std::int64_t v = selector.AsInteger();
        const bool text = s.value->type == ValueType::String;
        for (const CaseLabel& label : s.labels) {
            if (text ? StringOf(selector) >= label.fromText && StringOf(selector) <= label.toText
                     : v >= label.from && v <= label.to) {
                return Execute(*s.body[static_cast<std::size_t>(label.branch)]);
            }
        }
        if (s.caseElse) {
            Execute(*s.body.back());
        }
        return;
    }
    case Stmt::Kind::Call:
        Open(s.site);
        CallRoutine(*s.target);
        Close();
        return;
    case Stmt::Kind::Exit: {
        Open(s.site);
        if (s.value) {
            const Routine& r = p_.routines[memory_.frames.back().routine];
            Value v = Eval(*s.value, false);
            const Variable& result = r.variables[static_cast<std::size_t>(r.resultVariable)];
            const std::uint32_t cell = memory_.frames.back().base + result.firstCell;
            CheckRange(result.ranged, result.from, result.to, v, cell);
            StoreCell(cell, r.result, s.value->type, v, result.maxLength, result.ranged);
        }
        throw ExitCall{};
    }
    }
}

// After a loop's body: whether a break ended the loop; a continue only ends the pass.
bool Tracer::EndsLoop() {
    const bool ends = jump_ == Jump::Break;
    jump_ = Jump::None;
    return ends;
}

// p := q: every field copied; a field q has no value for leaves none in p.
void Tracer::CopyRecord(const Stmt& s) {
    if (s.value->kind == Expr::Kind::Call) { // p := f(…): at the return, the fields
        Open(s.site);
        CallRoutine(*s.value);
        const std::uint32_t to = Cell(*s.target);
        for (std::uint32_t c = 0; c < recordResult_.size(); ++c) {
            const auto [v, state] = recordResult_[c];
            if (state == CellState::Set) {
                WriteCell(to + c, CellState::Set, v);
            } else if (memory_.states[to + c] != CellState::Unset) {
                WriteCell(to + c, CellState::Unset, Value{});
            }
        }
        Close();
        return;
    }
    Open(s.site);
    const std::uint32_t from = Cell(*s.value);
    const std::uint32_t to = Cell(*s.target);
    const std::uint32_t size = p_.records[static_cast<std::size_t>(s.target->recordType)].size;
    CheckRecorded(2 * std::size_t{size},
                  "Каждое присваивание записи копирует её целиком, а записи здесь большие: "
                  "копируйте их реже.");
    // The two records are the same or lie apart: each field is read, then written.
    CopyCells(from, to, size);
    Close();
}

// A whole record or array copied cell by cell: each cell read, then written; a cell with no
// value leaves none in its copy.
void Tracer::CopyCells(std::uint32_t from, std::uint32_t to, std::uint32_t size) {
    for (std::uint32_t c = 0; c < size; ++c) {
        const Value v = memory_.values[from + c];
        if (memory_.states[from + c] == CellState::Set) {
            rec_.Read(from + c, v);
            WriteCell(to + c, CellState::Set, v);
        } else if (memory_.states[to + c] != CellState::Unset) {
            WriteCell(to + c, CellState::Unset, Value{});
        }
    }
}

// with r do: a step that chooses the record, whose place the fields inside then use.
void Tracer::With(const Stmt& s) {
    Open(s.site);
    const std::size_t outer = withBases_.size();
    for (const auto& r : s.records) {
        withBases_.push_back(Cell(*r));
    }
    Resume();
    Close();
    Execute(*s.body[0]);
    withBases_.resize(outer);
}

// The header is a step on entry and after every pass: it writes the control variable and,
// when the loop ends, leaves it one past the final value, shown but not to be used.
void Tracer::For(const Stmt& s) {
    if (s.overSet) {
        return ForInSet(s);
    }
    const std::uint32_t cell = Cell(*s.target);
    Open(s.site);
    std::int64_t start = Eval(*s.value, false).AsInteger();
    std::int64_t limit = Eval(*s.limit, false).AsInteger();
    Resume();
    // An int64 (or cardinal) variable runs over its own range, any other over integer's.
    const Variable& control = VariableOf(*s.target);
    const bool wide = control.ranged && (!FitsInteger(control.from) || !FitsInteger(control.to));
    if (!wide && (!FitsInteger(start) || !FitsInteger(limit))) {
        Fail("Граница цикла " + std::to_string(FitsInteger(start) ? limit : start) +
             " не помещается в integer (от -2147483648 до 2147483647).");
    }
    // Both bounds become the control variable's type first, as Free Pascal converts them:
    // checked, or under {$R-} cut to its bits.
    if (const Variable& var = VariableOf(*s.target); var.ranged) {
        for (std::int64_t* bound : {&start, &limit}) {
            if (*bound >= var.from && *bound <= var.to) {
                continue;
            }
            if ((checks_ & kRangeChecks) == 0) {
                *bound = Wrapped(var.from, var.to, *bound);
                continue;
            }
            Fail("Граница цикла " + std::to_string(*bound) + " не входит в диапазон «" +
                 Name(cell) + "»: от " + std::to_string(var.from) + " до " +
                 std::to_string(var.to) + ".");
        }
    }
    const std::int64_t step = s.downto ? -1 : 1;
    const auto runs = [&](std::int64_t v) { return s.downto ? v >= limit : v <= limit; };
    std::int64_t v = start;
    bool running = runs(v);
    WriteCell(cell, running ? CellState::Set : CellState::AfterLoop, Value::Integer(v));
    rec_.SetLoop(running ? LoopEvent::Enter : LoopEvent::Skip);
    Close();
    while (running) {
        Execute(*s.body[0]);
        if (EndsLoop()) {
            return; // the variable keeps the value it had at break, as in Free Pascal
        }
        Open(s.site);
        running = v != limit; // v + step may pass the 64 bits at int64's last value
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) +
                                      static_cast<std::uint64_t>(step));
        WriteCell(cell, running ? CellState::Set : CellState::AfterLoop, Value::Integer(v));
        rec_.SetLoop(running ? LoopEvent::Again : LoopEvent::Leave);
        Close();
    }
}

// for c in s do: the header takes the set once, on entry, and gives the variable each
// member in order; after the last the variable keeps it, shown as after a for loop.
// for x in a do over a dynamic array takes its length once and reads its elements as it
// goes; over a string, its characters as it was on entry.
void Tracer::ForInSet(const Stmt& s) {
    const std::uint32_t cell = Cell(*s.target);
    Open(s.site);
    std::vector<Value> members;
    std::uint32_t elements = 0; // a dynamic array's first element
    const bool array =
        s.overItems && s.value->kind == Expr::Kind::Variable && VariableOf(*s.value).dynamic;
    if (s.overItems && !array) {
        for (const char c : EvalString(*s.value)) {
            members.push_back(Value::Integer(static_cast<unsigned char>(c)));
        }
    } else if (s.overItems) {
        const std::uint32_t array = Cell(*s.value);
        rec_.Read(array, memory_.values[array]);
        elements = array + 1;
        members.resize(static_cast<std::size_t>(memory_.values[array].AsInteger()));
    } else {
        const std::string bits(StringOf(Eval(*s.value, false)));
        for (int k = 0; k < 256; ++k) {
            if (HasMember(bits, k)) {
                members.push_back(Value::Integer(k));
            }
        }
    }
    Resume();
    const auto member = [&](std::size_t k) {
        if (elements == 0) {
            return members[k];
        }
        const std::uint32_t c = elements + static_cast<std::uint32_t>(k);
        rec_.Read(c, memory_.values[c]);
        return memory_.values[c];
    };
    if (members.empty()) {
        rec_.SetLoop(LoopEvent::Skip);
        Close();
        return;
    }
    WriteCell(cell, CellState::Set, member(0));
    rec_.SetLoop(LoopEvent::Enter);
    Close();
    Value last = memory_.values[cell];
    for (std::size_t k = 1;; ++k) {
        Execute(*s.body[0]);
        if (EndsLoop()) {
            return;
        }
        Open(s.site);
        const bool running = k < members.size();
        if (running) {
            last = member(k);
        }
        WriteCell(cell, running ? CellState::Set : CellState::AfterLoop, last);
        rec_.SetLoop(running ? LoopEvent::Again : LoopEvent::Leave);
        Close();
        if (!running) {
            return;
        }
    }
}

} // namespace rowswap::pascal::tracer

// The console: write, and read with its input checked.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

void Tracer::Print(std::string_view text, bool throughCrt) {
    if (writingTo_) {
        return PrintToFile(*writingTo_, text);
    }
    // With crt, the text as crt writes it: lines broken at its screen's width.
    std::string crtText;
    if (p_.tree->usesCrt && throughCrt) {
        crt_.Put(text, crtText);
        text = crtText;
    }
    // Only what the program prints counts: the input shown on the console is bounded by
    // the input's own limit.
    if (printed_ + text.size() > kMaxConsoleBytes) {
        Fail("Программа вывела слишком много текста (больше 1 МиБ).");
    }
    printed_ += text.size();
    for (char c : text) {
        if (c == '\n' && ++outputLines_ > kMaxOutputLines) {
            Fail(OutputLimitMessage());
        }
    }
    rec_.Print(text);
}

// write prints its arguments one by one, so what comes before a failing one stays.
void Tracer::Write(const Stmt& s) {
    if (s.typedFile) {
        return TypedWrite(s);
    }
    if (s.overSet) {
        return PrintArray(s);
    }
    Open(s.site);
    // A function called among the arguments may write elsewhere: its write puts this back.
    FileVar* const outer = std::exchange(writingTo_, OutputFor(s));
    for (const WriteArg& a : s.writeArgs) {
        std::optional<int> width, decimals;
        if (a.width) {
            width = Narrow(Eval(*a.width, false).AsInteger(), "Ширина поля вывода");
        }
        if (a.decimals) {
            decimals = Narrow(Eval(*a.decimals, false).AsInteger(), "Число знаков");
        }
        const Expr& e = *a.value;
        std::string text;
        if (a.array) {
            text = AbcArrayText(e);
        } else if (e.type == ValueType::String || e.type == ValueType::Char) {
            // A width counts letters: one byte each.
            text = FormatText(EvalString(e), width);
        } else if (p_.tree->abc && e.type == ValueType::Real) {
            const double v =
                e.wide ? static_cast<double>(EvalWide(e, false)) : Eval(e, false).AsReal();
            text = FormatAbcReal(v, width, decimals);
        } else if (p_.tree->abc && e.type == ValueType::Boolean) {
            text = FormatAbcBoolean(Eval(e, false).AsInteger() != 0, width);
        } else if (e.type == ValueType::Real && e.wide) { // printed as an extended
            const long double w = EvalWide(e, false);
            if (!std::isfinite(w)) {
                Fail("Переполнение: вещественное число вышло за пределы типа real.");
            }
            text = FormatExtended(w, width, decimals);
        } else if (e.type == ValueType::Real && e.single) { // in single's form
            text = FormatSingle(Eval(e, false).AsReal(), width, decimals);
        } else if (e.enumType >= 0) { // by its name, padded on the right as there
            text = EnumText(e.enumType, Eval(e, false));
            if (width && *width > static_cast<int>(text.size())) {
                text.resize(static_cast<std::size_t>(*width), ' ');
            }
        } else {
            const Value v = Eval(e, false);
            switch (e.type) {
            case ValueType::Integer:
                text = FormatInteger(v.AsInteger(), width);
                break;
            case ValueType::Real:
                text = FormatReal(v.AsReal(), width, decimals);
                break;
            case ValueType::Boolean:
                text = FormatBoolean(v.AsInteger() != 0, width);
                break;
            case ValueType::String:
            case ValueType::Char:
            case ValueType::Set: // refused when checked
                break;
            }
        }
        // Each value is written on its own: while an I/O error waits (an ioresult among the
        // arguments takes it), nothing is.
        if (!IoSkipped()) {
            Print(text);
        }
    }
    if (s.newline && !IoSkipped()) {
        Print("\n");
    }
    writingTo_ = outer;
    Close();
}

int Tracer::Narrow(std::int64_t v, const char* what) {
    if (v > 255 || v < -255) {
        Fail(std::string(what) + " (" + std::to_string(v) + ") не подходит: можно от -255 до 255.");
    }
    return static_cast<int>(v);
}

// Input: numbers separated by blanks and line ends, as the console would give them.
// The console shows input as a person types it: a whole line, with its line end, as soon as
// a read takes something from it.
void Tracer::Echo() {
    if (fromFile_ || inPos_ <= echoed_) {
        return;
    }
    std::size_t end = inPos_; // a line end just taken ends the line shown
    if (input_[inPos_ - 1] != '\n') {
        const std::size_t lineEnd = input_.find('\n', inPos_);
        end = lineEnd == std::string_view::npos ? input_.size() : lineEnd + 1;
    }
    rec_.ShowInput(input_.substr(echoed_, end - echoed_));
    if (end == input_.size() && input_.back() != '\n') {
        rec_.ShowInput("\n"); // the last line, too, was typed with Enter
    }
    echoed_ = end;
}

void Tracer::Read(const Stmt& s) {
    if (s.typedFile) {
        return TypedRead(s);
    }
    Open(s.site);
    if (IoSkipped()) {
        Close();
        return;
    }
    if (FileVar* f = InputFor(s)) {
        try {
            ReadFile(s, *f);
        } catch (const IoFailure& failure) {
            ioError_ = failure.code;
        }
        Close();
        return;
    }
    // Input data from a file is bounded when it is read; typed or pasted data is bounded here.
    if (inputSize_ > kMaxInputBytes) {
        Fail("Входных данных слишком много: " + SizeInRussian(inputSize_) + ", можно не больше " +
             SizeInRussian(kMaxInputBytes) + ".");
    }
    CheckInputLetters();
    const std::size_t before = inPos_;
    try {
        ReadValues(s);
    } catch (const RunFailure&) {
        MarkInput(before);
        Echo();
        throw;
    } catch (const InputWanted&) {
        Echo();
        throw;
    } catch (const IoFailure& failure) { // under {$I-}: the rest of the statement is skipped
        ioError_ = failure.code;
    }
    MarkInput(before);
    Echo();
    Close();
}

// What read and readln take from the input (or from the file read in its stead).
void Tracer::ReadValues(const Stmt& s) {
    {
        if (s.arguments.empty() && s.newline && inPos_ >= input_.size()) {
            WantInput(); // readln alone waits for Enter
        }
        for (const auto& target : s.arguments) {
            if (target->type == ValueType::Char || target->type == ValueType::String) {
                ReadText(*target);
                continue;
            }
            while (inPos_ < input_.size() && EndsNumber(input_[inPos_])) {
                ++inPos_;
            }
            if (inPos_ >= input_.size()) {
                WantInput();
                Fail("Входные данные закончились, а read ждёт ещё число для «" +
                     TargetName(*target) + "»." +
                     (onlyBlanksLeft_
                          ? " eof перед этим было FALSE: после последнего числа оставался "
                            "перевод строки или пробел, а eof становится TRUE только в самом "
                            "конце данных. Читайте числа через readln или проверяйте seekeof."
                          : ""));
            }
            const std::size_t start = inPos_;
            while (inPos_ < input_.size() && !EndsNumber(input_[inPos_])) {
                ++inPos_;
            }
            const std::string token(input_.substr(start, inPos_ - start));
            Value v;
            if (target->type == ValueType::Integer) {
                const IntegerText n = ParseInteger(token);
                if (n.status == IntegerText::Status::TooLarge) {
                    Fail("Число " + Quoted(LettersText(token)) +
                         " во входных данных слишком велико для «" + TargetName(*target) +
                         "»: " + RangeText(*target) + ".");
                }
                if (n.status != IntegerText::Status::Ok) {
                    if ((checks_ & kNoIoChecks) != 0) { // Free Pascal stores 0 there
                        Store(*target, target->type, Value::Integer(0));
                    }
                    IoFail(106, "Во входных данных ожидалось целое число для «" +
                                    TargetName(*target) + "», а найдено " +
                                    Found(LettersText(token)) + ".");
                }
                v = Value::Integer(n.value);
            } else {
                double d = 0;
                const char* b = token.data();
                const char* e = token.data() + token.size();
                if (b != e && *b == '+') {
                    ++b;
                }
                const auto [end, ec] = std::from_chars(b, e, d);
                if (ec != std::errc() || end != e || b == e || !std::isfinite(d)) {
                    if ((checks_ & kNoIoChecks) != 0) {
                        Store(*target, target->type, Value::Real(0));
                    }
                    IoFail(106, "Во входных данных ожидалось число для «" + TargetName(*target) +
                                    "», а найдено " + Found(LettersText(token)) + ".");
                }
                v = Value::Real(d);
            }
            Store(*target, target->type, v);
        }
        if (s.newline) {
            while (inPos_ < input_.size() && input_[inPos_] != '\n') {
                ++inPos_;
            }
            if (inPos_ < input_.size()) {
                ++inPos_;
            }
        }
    }
}

// The end of the input: a run that asks waits there for more.
void Tracer::WantInput() const {
    if (asking_ && !fromFile_) { // a file that ends has ended: nobody types more into it
        throw InputWanted{};
    }
}

// A char takes the next character of the input, a line end too; a string the rest of the
// line, without its end (nothing at the end of the input).
void Tracer::ReadText(const Expr& target) {
    if (target.type == ValueType::Char) {
        if (inPos_ >= input_.size()) {
            WantInput();
            Fail("Входные данные закончились, а read ждёт ещё символ для «" + TargetName(target) +
                 "».");
        }
        Store(target, ValueType::Char,
              Value::Integer(static_cast<unsigned char>(input_[inPos_++])));
        return;
    }
    if (inPos_ >= input_.size()) {
        WantInput(); // a console waits for the line
    }
    std::size_t end = input_.find('\n', inPos_);
    if (end == std::string_view::npos) {
        end = input_.size();
    }
    const std::string line(input_.substr(inPos_, end - inPos_));
    inPos_ = end;
    Store(target, ValueType::String, Keep(line));
}

// The values an integer variable, element or field takes when it is a subrange (byte, word,
// 1..10, a 16-bit integer): false for a plain integer.
bool Tracer::TargetRange(const Expr& target, std::int64_t& low, std::int64_t& high) const {
    const Variable& var = VariableOf(target);
    if (target.kind == Expr::Kind::Field) {
        const Field& f = p_.records[static_cast<std::size_t>(var.record)]
                             .fields[static_cast<std::size_t>(target.field)];
        if (f.ranged) {
            low = f.from;
            high = f.to;
        }
        return f.ranged;
    }
    if (var.ranged) {
        low = var.from;
        high = var.to;
    }
    return var.ranged;
}

// A token of the input in a message, with the first character in it that cannot be seen
// (a no-break space, a zero-width space, a control character) named.
std::string Tracer::Found(const std::string& token) {
    for (std::size_t at = 0; at < token.size();) {
        const auto [c, n] = FirstCodePoint(std::string_view(token).substr(at));
        const std::string shown = ShownCharacter(c);
        if (!shown.starts_with("«")) {
            return Quoted(token) + ": в нём невидимый символ " + shown;
        }
        at += n;
    }
    return Quoted(token);
}

// The values an integer target takes, for a message: «от 0 до 255».
std::string Tracer::RangeText(const Expr& target) const {
    if ((target.kind == Expr::Kind::Variable || target.kind == Expr::Kind::Element) &&
        VariableOf(target).ranged) {
        const Variable& v = VariableOf(target);
        return "можно от " + std::to_string(v.from) + " до " + std::to_string(v.to);
    }
    return "в integer помещаются числа от -2147483648 до 2147483647";
}

// eof, eoln as Free Pascal answers them for input from a file: eof only at the end of the
// data (a line end after the last number is not the end), eoln at a line end or the end;
// seekeof and seekeoln skip blanks first (seekeoln only spaces and tabs).
// The input holds a character the program's strings cannot: the first look at the input
// stops the run, rather than answering as if the input ended there.
// An I/O error: under {$I-} the statement stops there and the code waits for IOResult.
void Tracer::IoFail(int code, std::string message) {
    if ((checks_ & kNoIoChecks) != 0) {
        throw IoFailure{code};
    }
    Fail(std::move(message));
}

// While an error waits for IOResult, Free Pascal's reads, writes and file procedures do
// nothing; one under {$I+} stops the run with that error.
bool Tracer::IoSkipped() {
    if (ioError_ == 0) {
        return false;
    }
    if ((checks_ & kNoIoChecks) != 0) {
        return true;
    }
    Fail("Ошибка ввода-вывода " + std::to_string(ioError_) +
         ", случившаяся при {$I-}, не проверена через IOResult, и следующий ввод или вывод "
         "при {$I+} останавливает программу (ошибка выполнения " +
         std::to_string(ioError_) + " Free Pascal). Прочитайте IOResult сразу после операции.");
}

void Tracer::CheckInputLetters() {
    if (!inputError_.empty()) {
        Fail(inputError_);
    }
}

Value Tracer::AskInput(Builtin f) {
    const std::size_t before = inPos_;
    const Value answer = AskInputAt(f);
    MarkInput(before); // readkey takes a character, seekeof skips blanks
    return answer;
}

Value Tracer::AskInputAt(Builtin f) {
    // crt's keypressed: with the input given beforehand, a key is always there (as Free
    // Pascal answers when its input is a file or a pipe).
    if (f == Builtin::KeyPressed) {
        return Value::Integer(1);
    }
    if (!fromFile_) {
        CheckInputLetters();
    }
    // readkey: the next character of the input (a line end is #10, past the end #0), not
    // shown on the screen, as a key read by readkey is not.
    if (f == Builtin::ReadKey) {
        if (inPos_ >= input_.size()) {
            return Value::Integer(0);
        }
        const auto c = static_cast<unsigned char>(input_[inPos_++]);
        echoed_ = std::max(echoed_, inPos_);
        return Value::Integer(c);
    }
    if (f == Builtin::SeekEof || f == Builtin::SeekEoln) {
        while (inPos_ < input_.size() && IsBlank(input_[inPos_]) &&
               (f == Builtin::SeekEof || (input_[inPos_] != '\n' && input_[inPos_] != '\r'))) {
            ++inPos_;
        }
    }
    const bool end = inPos_ >= input_.size();
    bool answer = end;
    InputQuery q = InputQuery::Eof;
    if (f == Builtin::Eoln || f == Builtin::SeekEoln) {
        answer = end || input_[inPos_] == '\n' || input_[inPos_] == '\r';
        q = f == Builtin::Eoln ? InputQuery::Eoln : InputQuery::SeekEoln;
    } else if (f == Builtin::SeekEof) {
        q = InputQuery::SeekEof;
    } else if (!end) {
        std::size_t rest = inPos_;
        while (rest < input_.size() && IsBlank(input_[rest])) {
            ++rest;
        }
        onlyBlanksLeft_ = rest == input_.size(); // eof says FALSE before a last line end
    }
    if (!fromFile_) { // a file's answer is said by the condition that asks
        rec_.AskInput(q, answer);
    }
    return Value::Integer(answer ? 1 : 0);
}

} // namespace rowswap::pascal::tracer

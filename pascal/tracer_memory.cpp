// Memory: the cells of variables, elements and fields, values loaded and stored.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

std::uint32_t Tracer::CellOf(const Expr& e) {
    if (e.kind == Expr::Kind::Field) {
        return FieldCell(e);
    }
    if (e.kind == Expr::Kind::CharAt) {
        return Cell(*e.args[0]); // s[i]: the string's cell
    }
    const Variable& var = VariableOf(e);
    const std::uint32_t first = e.local ? LocalFirst(var, FrameOf(e)) : var.firstCell;
    if (e.kind == Expr::Kind::Variable) {
        return first;
    }
    if (var.dynamic) {
        return DynamicElement(e, var, first);
    }
    const std::uint32_t stride =
        var.record >= 0 ? p_.records[static_cast<std::size_t>(var.record)].size : 1;
    if (var.dimensions == 1 && !var.open) { // the commonest: a[i]
        const std::int64_t index[kMaxDimensions] = {Eval(*e.args[0], true).AsInteger(), 0, 0};
        if (index[0] < var.low[0] || index[0] > var.high[0]) [[unlikely]] {
            OutsideArray(var, 0, index);
        }
        return first + static_cast<std::uint32_t>(index[0] - var.low[0]) * stride;
    }
    // An open array's bounds in this call: 0 … high(a).
    const int dimensions = var.dimensions;
    const std::int64_t low[kMaxDimensions] = {var.low[0], var.low[1], var.low[2]};
    const std::int64_t high[kMaxDimensions] = {
        var.open ? static_cast<int>(OpenHigh(e, var)) : var.high[0], var.high[1], var.high[2]};
    std::int64_t index[kMaxDimensions] = {0, 0, 0};
    for (int d = 0; d < dimensions; ++d) {
        index[d] = Eval(*e.args[d], true).AsInteger();
    }
    std::int64_t offset = 0;
    for (int d = 0; d < dimensions; ++d) {
        if (index[d] < low[d] || index[d] > high[d]) [[unlikely]] {
            Variable shape = var;
            shape.high[0] = static_cast<int>(high[0]);
            OutsideArray(shape, d, index);
        }
        offset = offset * (high[d] - low[d] + 1) + (index[d] - low[d]);
    }
    return first + static_cast<std::uint32_t>(offset) * stride;
}

// An index past an array's bounds: `d` is the one outside.
void Tracer::OutsideArray(const Variable& v, int d, const std::int64_t* index) {
    std::string shown = v.name + "[" + IndexText(v, 0, index[0]);
    for (int k = 1; k < v.dimensions; ++k) {
        shown += ", " + IndexText(v, k, index[k]);
    }
    shown += "]";
    std::string message = "Индекс вне границ массива: " + shown + ", а ";
    if (v.dimensions >= 2) {
        static constexpr const char* kOrdinals[kMaxDimensions] = {"первый", "второй", "третий"};
        message += std::string(kOrdinals[d]) + " индекс «" + v.name + "» может быть от " +
                   IndexText(v, d, v.low[d]) + " до " + IndexText(v, d, v.high[d]) + ".";
    } else {
        message += "индексы «" + v.name + "» — от " + IndexText(v, 0, v.low[0]) + " до " +
                   IndexText(v, 0, v.high[0]) + ".";
    }
    Fail(message);
}

// The last index of an open array parameter in the call that uses it: its high(a).
std::int64_t Tracer::OpenHigh(const Expr& e, const Variable& v) const {
    const Frame& frame = FrameOf(e);
    const Variable& high =
        p_.routines[frame.routine].variables[static_cast<std::size_t>(v.highVar)];
    return memory_.values[frame.base + high.firstCell].AsInteger();
}

// A field's cell: the record's first cell (chosen by with on its entry), then the field's
// place in it and its indices, checked against the field's bounds.
std::uint32_t Tracer::FieldCell(const Expr& e) {
    const std::uint32_t record =
        e.owner ? Cell(*e.owner) : withBases_[withFloor_ + static_cast<std::size_t>(e.withLevel)];
    const RecordType& r = p_.records[static_cast<std::size_t>(VariableOf(e).record)];
    const Field& f = r.fields[static_cast<std::size_t>(e.field)];
    std::int64_t index[2] = {0, 0};
    for (int d = 0; d < f.dimensions; ++d) {
        index[d] = Eval(*e.args[d], true).AsInteger();
    }
    std::int64_t offset = 0;
    for (int d = 0; d < f.dimensions; ++d) {
        if (index[d] < f.low[d] || index[d] > f.high[d]) {
            std::string shown = Name(record + f.offset);
            shown = shown.substr(0, shown.rfind('[')) + "[" + std::to_string(index[0]);
            if (f.dimensions == 2) {
                shown += ", " + std::to_string(index[1]);
            }
            Fail("Индекс вне границ массива: " + shown + "], а " +
                 (f.dimensions == 2 ? std::string(d == 0 ? "первый" : "второй") + " индекс «" +
                                          f.name + "» может быть от "
                                    : "индексы «" + f.name + "» — от ") +
                 std::to_string(f.low[d]) + " до " + std::to_string(f.high[d]) + ".");
        }
        offset = offset * f.Extent(d) + (index[d] - f.low[d]);
    }
    return record + f.offset + static_cast<std::uint32_t>(offset);
}

void Tracer::StoreInto(const Expr& target, ValueType from, Value v) {
    if (target.kind == Expr::Kind::CharAt) {
        return StoreChar(target, v);
    }
    const std::uint32_t cell = Cell(target);
    // A subrange variable or field takes only its values, as Free Pascal checks with -Cr.
    const Variable& var = VariableOf(target);
    if (target.kind == Expr::Kind::Field) {
        const Field& f = p_.records[static_cast<std::size_t>(var.record)]
                             .fields[static_cast<std::size_t>(target.field)];
        CheckRange(f.ranged, f.from, f.to, v, cell);
        StoreCell(cell, target.type, from, v, f.maxLength, f.ranged);
    } else {
        CheckRange(var.ranged, var.from, var.to, v, cell);
        // Through a var parameter a string goes into the caller's variable, which keeps
        // its own length: a string[4] passed for a string (allowed under {$V-}) keeps 4.
        const int maxLength =
            var.reference && target.type == ValueType::String
                ? std::min(var.maxLength, p_.VariableOf(cell, memory_.frames).maxLength)
                : var.maxLength;
        StoreCell(cell, target.type, from, v, maxLength, var.ranged);
    }
}

void Tracer::OutOfRange(std::int64_t low, std::int64_t high, Value v, std::uint32_t cell) {
    if (const int en = p_.CellEnum(cell, memory_.frames); en >= 0) {
        const EnumType& t = p_.enums[static_cast<std::size_t>(en)];
        Fail("Значение номер " + std::to_string(v.AsInteger()) + " не входит в перечисление «" +
             Name(cell) + "»: у него значения от " + t.names[static_cast<std::size_t>(low)] +
             " до " + t.names[static_cast<std::size_t>(high)] + " (номера от " +
             std::to_string(low) + " до " + std::to_string(high) + ").");
    }
    Fail("Значение " + std::to_string(v.AsInteger()) + " не входит в диапазон «" + Name(cell) +
         "»: от " + std::to_string(low) + " до " + std::to_string(high) + ".");
}

// A value as a variable of type `to` holds it: a char as a string, a string cut to the
// variable's length (a stored text is shared, never copied), an integer as a real.
Value Tracer::Converted(ValueType to, ValueType from, Value v, int maxLength) {
    if (to == ValueType::String) {
        if (from == ValueType::Char) {
            return Keep(std::string(1, static_cast<char>(v.AsInteger())), maxLength);
        }
        if (StringOf(v).size() > static_cast<std::size_t>(maxLength)) {
            return Keep(std::string(StringOf(v)), maxLength); // string[N] keeps N bytes
        }
    } else if (to == ValueType::Real && from == ValueType::Integer) {
        return Value::Real(static_cast<double>(v.AsInteger()));
    }
    return v;
}

void Tracer::Overflow(std::uint32_t cell, Value v) {
    Fail("Переполнение: значение " + std::to_string(v.AsInteger()) + " не помещается в «" +
         Name(cell) + "» (integer: от -2147483648 до 2147483647).");
}

Tracer::CharPlace Tracer::PlaceOf(const Expr& e) {
    const Expr& whole = *e.args[0];
    const std::uint32_t cell = Cell(whole);
    RequireSet(cell, whole);
    const std::int64_t index = Eval(*e.args[1], true).AsInteger();
    const std::string_view text = StringOf(memory_.values[cell]);
    const auto shown = [&] { return Name(cell) + "[" + std::to_string(index) + "]"; };
    if (index == 0) {
        Fail("Символа " + shown() +
             " нет: символы строки нумеруются с 1, а длину строки "
             "даёт length(" +
             Name(cell) + ").");
    }
    if (index < 0 || index > static_cast<std::int64_t>(text.size())) {
        Fail("Номер символа вне строки: " + shown() + ", а в «" + Name(cell) + "» " +
             CountOf(text.size(), "символ", "символа", "символов") +
             (text.empty() ? "." : " (от 1 до " + std::to_string(text.size()) + ")."));
    }
    return {cell, text, index};
}

Value Tracer::LoadChar(const Expr& e) {
    const CharPlace p = PlaceOf(e);
    rec_.Read(p.cell, memory_.values[p.cell], static_cast<std::uint16_t>(p.index));
    return Value::Integer(
        static_cast<unsigned char>(p.text[static_cast<std::size_t>(p.index - 1)]));
}

// s[i] := c: the string gets a new text with that character changed.
void Tracer::StoreChar(const Expr& e, Value c) {
    const CharPlace p = PlaceOf(e);
    std::string text(p.text);
    text[static_cast<std::size_t>(p.index - 1)] = static_cast<char>(c.AsInteger());
    WriteCell(p.cell, CellState::Set, Keep(text), static_cast<std::uint16_t>(p.index));
}

// PascalABC.NET's strings have no bound; here they hold 255 letters, as Free Pascal's: a
// longer one stops the run rather than being cut unseen.
void Tracer::LongAbcString(const std::string& text) {
    if (p_.tree->abc && text.size() > kMaxStringBytes) {
        Fail("Строка получилась длиннее 255 букв (" + std::to_string(text.size()) +
             "): в rowswap строки PascalABC.NET, как и Free Pascal, хранят не больше 255 "
             "букв.");
    }
}

// A cell read before it has a value.
void Tracer::NotSet(std::uint32_t cell, const Expr& e) {
    const CellState state = memory_.states[cell];
    const std::string name = Name(cell);
    if (state == CellState::AfterLoop) {
        Fail("После цикла for значение переменной «" + name +
             "» не определено: присвойте ей значение, прежде чем использовать.");
    }
    if (e.kind == Expr::Kind::Field) {
        Fail("Поле «" + name +
             "» ещё не получило значения: его читают раньше, чем в него что-то "
             "записали.");
    }
    if (e.kind == Expr::Kind::Element) {
        Fail("Элемент «" + name +
             "» ещё не получил значения: его читают раньше, чем "
             "в него что-то записали.");
    }
    if (VariableOf(e).dynamic) { // a function's result before its SetLength
        const std::string array = VariableOf(e).name;
        Fail("Массив «" + array +
             "», результат функции, ещё не получил длины: задайте её, например SetLength(" + array +
             ", 0), прежде чем использовать.");
    }
    Fail("Переменная «" + name +
         "» ещё не получила значения: присвойте ей начальное "
         "значение (например, " +
         name + (VariableOf(e).type == ValueType::String ? " := ''" : " := 0") +
         "), прежде чем использовать.");
}

// A failure is marked at the innermost expression of the statement being run that met it.
void Tracer::Place(RunFailure& f, const Expr& e) const {
    if (f.placed || e.range.line == 0) {
        return;
    }
    const SourceRange& s = p_.sites[static_cast<std::size_t>(current_)].range;
    const auto before = [](int l1, int c1, int l2, int c2) {
        return l1 < l2 || (l1 == l2 && c1 <= c2);
    };
    // Not an expression of a caller, when the failure is inside the routine it called.
    if (before(s.line, s.column, e.range.line, e.range.column) &&
        (s.endLine == 0 || before(e.range.endLine, e.range.endColumn, s.endLine, s.endColumn))) {
        f.range = e.range;
        f.placed = true;
    }
}

} // namespace rowswap::pascal::tracer

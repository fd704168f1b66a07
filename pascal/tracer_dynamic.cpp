// Dynamic arrays: their elements, SetLength, b := a, and PascalABC.NET's new arrays and
// a.Print.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

namespace {

// «не больше 31 строки», «не больше 244 строк»: the number and the word after it.
std::string Most(std::uint32_t n, const char* one, const char* many) {
    // Numbers ending in 1 take the first form except those ending in 11: 1, 21 and 31 take it,
    // while 11, 22 and 244 take the second.
    return std::to_string(n) + " " + (n % 10 == 1 && n % 100 != 11 ? one : many);
}

} // namespace

// An element of a dynamic array whose length lies in cell `first`: from 0 to length - 1.
std::uint32_t Tracer::DynamicElement(const Expr& e, const Variable& v, std::uint32_t first) {
    // Arrays of arrays are laid out differently, since each row has a length cell of its own, so
    // they are handed over before the one-index arithmetic below.
    if (v.dimensions == 2) {
        return DynamicRowElement(e, v, first);
    }
    // The index is evaluated before the length is read, so a length changed by a function called
    // inside the index is the one checked.
    const std::int64_t index = Eval(*e.args[0], true).AsInteger();
    const std::int64_t length = memory_.values[first].AsInteger();
    if (index < 0 || index >= length) {
        Fail("Индекс вне границ массива: " + v.name + "[" + std::to_string(index) + "], а " +
             (length == 0
                  ? "массив «" + v.name + "» пуст (длина 0): длину ему задаёт SetLength(" + v.name +
                        ", n)."
                  : "индексы «" + v.name + "» — от 0 до " + std::to_string(length - 1) + "."));
    }
    // The length cell comes first and the elements follow it, each Stride cells wide. With first =
    // 100, a stride of 3 and index 2 the element starts at 100 + 1 + 6 = 107. The cast is sound
    // because the index has just been shown to lie from 0 to length - 1.
    return first + 1 + static_cast<std::uint32_t>(index) * p_.Stride(v);
}

// m[i, j] of an array of arrays whose number of rows lies in `first` (m[i] alone: the row's
// length cell): i from 0 to the rows less one, j within the row's length.
std::uint32_t Tracer::DynamicRowElement(const Expr& e, const Variable& v, std::uint32_t first) {
    // The spacing of the rows is that of the array that owns the cells. The variable named in the
    // expression may be a var parameter, so v serves only for the name in the messages.
    const Variable& owner = p_.VariableOf(first, memory_.frames); // past a var parameter
    // Each row takes its full capacity plus one cell for its length, however short it is now. A
    // row can therefore change its length without moving the rows after it.
    const std::uint32_t rowCells = owner.rowCapacity + 1;
    const std::int64_t i = Eval(*e.args[0], true).AsInteger();
    const std::int64_t rows = memory_.values[first].AsInteger();
    if (i < 0 || i >= rows) {
        Fail("Индекс вне границ массива: " + v.name + "[" + std::to_string(i) + "], а " +
             (rows == 0 ? "массив «" + v.name +
                              "» пуст (в нём нет строк): строки ему задаёт "
                              "SetLength(" +
                              v.name + ", n) или SetLength(" + v.name + ", n, k)."
                        : "строки «" + v.name + "» — от 0 до " + std::to_string(rows - 1) + "."));
    }
    // With first = 100 and a row capacity of 4, rows are 5 cells apart: row 2 has its length in
    // cell 100 + 1 + 10 = 111, and m[2, 1] lies in cell 113.
    const std::uint32_t row = first + 1 + static_cast<std::uint32_t>(i) * rowCells;
    if (e.row || e.args.size() == 1) {
        return row;
    }
    const std::int64_t j = Eval(*e.args[1], true).AsInteger();
    // Rows may differ in length, so j is checked against the length of this row, read after j is
    // evaluated, and not against the row capacity.
    const std::int64_t length = memory_.values[row].AsInteger();
    if (j < 0 || j >= length) {
        const std::string shown = v.name + "[" + std::to_string(i) + "]";
        Fail("Индекс вне границ массива: " + v.name + "[" + std::to_string(i) + ", " +
             std::to_string(j) + "], а " +
             (length == 0
                  ? "строка " + shown + " пуста (длина 0): длину ей задаёт SetLength(" + shown +
                        ", k)."
                  : "индексы строки " + shown + " — от 0 до " + std::to_string(length - 1) + "."));
    }
    return row + 1 + static_cast<std::uint32_t>(j);
}

// SetLength(m, n), SetLength(m, n, k), SetLength(m[i], k) of an array of arrays: new rows
// empty (or of k zeros), new elements zero.
void Tracer::SetRows(const Stmt& s, std::uint32_t cell, const Variable& owner) {
    const std::uint32_t rowCells = owner.rowCapacity + 1;
    // Sets one row's length, where row is its length cell. Callers must have refused negative
    // lengths, as the unsigned cast would make one look enormous. Only the cells from the old
    // length up to the new one are zeroed: growing from 1 to 3 clears elements 1 and 2 and keeps
    // element 0. Shrinking rewrites the length alone.
    const auto resize = [&](std::uint32_t row, std::int64_t length) {
        if (static_cast<std::uint64_t>(length) > owner.rowCapacity) {
            Fail("Строке массива «" + owner.name + "» здесь отведено не больше " +
                 Most(owner.rowCapacity, "элемента", "элементов") + ", а нужно " +
                 std::to_string(length) + ".");
        }
        const std::int64_t old =
            memory_.states[row] == CellState::Set ? memory_.values[row].AsInteger() : 0;
        for (std::int64_t k = old; k < length; ++k) {
            WriteCell(row + 1 + static_cast<std::uint32_t>(k), CellState::Set, Value{});
        }
        WriteCell(row, CellState::Set, Value::Integer(length));
    };
    // n is the number of rows, or the new length of a single row when the target is m[i]. k is the
    // length asked for the rows and stays 0 when the statement gives none.
    const std::int64_t n = Eval(*s.value, false).AsInteger();
    const std::int64_t k = s.limit ? Eval(*s.limit, false).AsInteger() : 0;
    if (n < 0 || k < 0) {
        Fail("Длина массива в SetLength не может быть отрицательной: " +
             std::to_string(std::min(n, k)) + ".");
    }
    // Here the cell is the row's own length cell, not the array's, so n is checked against the row
    // capacity inside resize and the number of rows stays as it is.
    if (s.target->row) { // SetLength(m[i], k)
        resize(cell, n);
        Close();
        return;
    }
    if (static_cast<std::uint64_t>(n) > owner.capacity) {
        Fail("Массиву «" + owner.name + "» здесь отведено не больше " +
             Most(owner.capacity, "строки", "строк") + ", а нужно " + std::to_string(n) + ".");
    }
    const std::int64_t rows =
        memory_.states[cell] == CellState::Set ? memory_.values[cell].AsInteger() : 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint32_t row = cell + 1 + static_cast<std::uint32_t>(i) * rowCells;
        if (s.limit) {
            resize(row, i < rows ? std::max<std::int64_t>(k, 0) : k);
        } else if (i >= rows) {
            // Without k the rows already there keep their lengths and elements, and each added row
            // becomes empty: going from 2 rows to 4 writes a zero length for rows 2 and 3. This
            // write is needed because DynamicRowElement reads a row's length without looking at
            // its state.
            resize(row, 0);
        }
    }
    // The number of rows is written after the rows themselves, so every row it admits already has
    // a length.
    WriteCell(cell, CellState::Set, Value::Integer(n));
    Close();
}

// b := a of arrays of arrays: every row's length and elements.
void Tracer::CopyRows(std::uint32_t from, std::uint32_t to, const Variable& owner) {
    const std::uint32_t rowCells = owner.rowCapacity + 1;
    const std::int64_t rows = memory_.values[from].AsInteger();
    rec_.Read(from, memory_.values[from]);
    // The owner passed in is the target's, so both limits checked in this method are those of the
    // array being written, whatever room the source has.
    if (static_cast<std::uint64_t>(rows) > owner.capacity) {
        Fail("Массиву «" + owner.name + "» здесь отведено не больше " +
             Most(owner.capacity, "строки", "строк") + ", а нужно " + std::to_string(rows) + ".");
    }
    // The two arrays may have different row capacities, so each is walked with its own spacing.
    // With capacities 4 and 9, row 2 is read from cell from + 11 and written at cell to + 21.
    const std::uint32_t fromRow = p_.VariableOf(from, memory_.frames).rowCapacity + 1;
    for (std::int64_t i = 0; i < rows; ++i) {
        const std::uint32_t a = from + 1 + static_cast<std::uint32_t>(i) * fromRow;
        const std::uint32_t b = to + 1 + static_cast<std::uint32_t>(i) * rowCells;
        const std::int64_t length = memory_.values[a].AsInteger();
        if (static_cast<std::uint64_t>(length) > owner.rowCapacity) {
            Fail("Строке массива «" + owner.name + "» здесь отведено не больше " +
                 Most(owner.rowCapacity, "элемента", "элементов") + ", а нужно " +
                 std::to_string(length) + ".");
        }
        rec_.Read(a, memory_.values[a]);
        // Counting starts at 1 because offset 0 is the row's length cell, which is written after
        // the elements. The state travels with the value, so an element without a value stays
        // without one in the copy.
        for (std::uint32_t c = 1; c <= static_cast<std::uint32_t>(length); ++c) {
            rec_.Read(a + c, memory_.values[a + c]);
            WriteCell(b + c, memory_.states[a + c], memory_.values[a + c]);
        }
        WriteCell(b, CellState::Set, Value::Integer(length));
    }
    WriteCell(to, CellState::Set, Value::Integer(rows));
}

// SetLength(a, n): the length cell, and the new elements zero (an empty string, false, 0).
// b := a: b's length and elements a's.
void Tracer::SetLength(const Stmt& s) {
    // This comes before Open because NewArray opens and closes the statement itself.
    if (!s.maker.empty()) {
        return NewArray(s);
    }
    Open(s.site);
    const std::uint32_t cell = Cell(*s.target);
    // The owner is looked up by cell, so the capacity and dimensions used below belong to the
    // array that really holds the elements, also when the target is a var parameter.
    const Variable& owner = p_.VariableOf(cell, memory_.frames);
    // A function's result has no length until SetLength gives it one.
    const std::int64_t old =
        memory_.states[cell] == CellState::Set ? memory_.values[cell].AsInteger() : 0;
    const std::uint32_t stride = p_.Stride(owner); // a record's cells, else 1
    if (owner.dimensions == 2 && !s.overSet) {
        return SetRows(s, cell, owner);
    }
    // SetRows has taken the plain SetLength of an array of arrays, so what arrives here with two
    // dimensions is an assignment. Assigning an array to itself copies nothing.
    if (owner.dimensions == 2 && s.value->kind != Expr::Kind::Call) {
        const std::uint32_t from = Cell(*s.value);
        if (from != cell) {
            CopyRows(from, cell, owner);
        }
        Close();
        return;
    }
    // The returned array arrives in recordResult_ as pairs of value and state, with slot 0
    // standing for the length cell. The length comes from the size: 7 entries with a stride of 3
    // give (7 - 1) / 3 = 2 elements. Slot 0 must be present, or the unsigned subtraction would
    // wrap.
    if (s.overSet && s.value->kind == Expr::Kind::Call) { // b := f(…): at the return
        CallRoutine(*s.value);
        // The target is located again once the call has returned, and the capacity checked is that
        // of the array found then.
        const std::uint32_t to = Cell(*s.target);
        const Variable& target = p_.VariableOf(to, memory_.frames);
        const auto length = static_cast<std::int64_t>((recordResult_.size() - 1) / stride);
        if (static_cast<std::uint64_t>(length) > target.capacity) {
            Fail(TooLong(target, length));
        }
        for (std::size_t c = 1; c < recordResult_.size(); ++c) {
            WriteCell(to + static_cast<std::uint32_t>(c), recordResult_[c].second,
                      recordResult_[c].first);
        }
        WriteCell(to, CellState::Set, Value::Integer(length));
        Close();
        return;
    }
    if (s.overSet) { // b := a, b := copy(a, start, count)
        const std::uint32_t from = Cell(*s.value);
        std::int64_t start = 0, length = memory_.values[from].AsInteger();
        rec_.Read(from, memory_.values[from]);
        // The start is in limit and the count, if given, is the first argument. For five elements,
        // copy(a, -1, 3) becomes start 0 and length 2, and copy(a, 3, 9) is cut to length 2. A
        // negative count gives an empty array. The test for a start past the end must precede
        // clamp, whose upper bound may not be below its lower one.
        if (s.limit) { // as Free Pascal cuts them: a start before 0 takes from the count
            const std::int64_t all = length;
            start = Eval(*s.limit, false).AsInteger();
            length = s.arguments.empty() ? all - start : Eval(*s.arguments[0], false).AsInteger();
            if (start < 0) {
                length += start;
                start = 0;
            }
            length = start >= all ? 0 : std::clamp<std::int64_t>(length, 0, all - start);
        }
        if (static_cast<std::uint64_t>(length) > owner.capacity) {
            Fail(TooLong(owner, length));
        }
        // When source and target are the same array and the start is 0, the elements kept are
        // already in place, so nothing is moved.
        if (from != cell || start != 0) {
            // Taken first, as a copy: a := copy(a, 1, 2) reads what it overwrites.
            std::vector<std::pair<Value, CellState>> taken;
            // Start and length count elements while memory is addressed in cells, so both are
            // multiplied by the stride: start 2 with a stride of 3 begins at cell from + 7.
            const auto cells = static_cast<std::uint32_t>(length) * stride;
            const auto at = from + 1 + static_cast<std::uint32_t>(start) * stride;
            for (std::uint32_t k = 0; k < cells; ++k) {
                rec_.Read(at + k, memory_.values[at + k]);
                taken.emplace_back(memory_.values[at + k], memory_.states[at + k]);
            }
            for (std::uint32_t k = 0; k < cells; ++k) {
                const auto& [v, state] = taken[k];
                WriteCell(cell + 1 + k, state, v);
            }
            WriteCell(cell, CellState::Set, Value::Integer(length));
        } else if (s.limit) {
            // For a := copy(a, 0, 2) a new length is enough, and the cut above ensures it does not
            // exceed the old one. A plain a := a writes nothing.
            WriteCell(cell, CellState::Set, Value::Integer(length));
        }
        Close();
        return;
    }
    const std::int64_t length = Eval(*s.value, false).AsInteger();
    if (length < 0) {
        Fail("Длина массива в SetLength не может быть отрицательной: " + std::to_string(length) +
             ".");
    }
    if (static_cast<std::uint64_t>(length) > owner.capacity) {
        Fail(TooLong(owner, length));
    }
    // The bounds are in cells: growing from 2 to 4 elements with a stride of 3 clears offsets 6 to
    // 11. When the array shrinks the loop does not run, and elements cut off are zeroed if a later
    // call brings them back within the length.
    for (auto k = static_cast<std::uint32_t>(old) * stride;
         k < static_cast<std::uint32_t>(length) * stride; ++k) {
        WriteCell(cell + 1 + k, CellState::Set, Value{});
    }
    WriteCell(cell, CellState::Set, Value::Integer(length));
    Close();
}

// PascalABC.NET's new arrays given to a dynamic array (the dialect's a := new T[n],
// ArrFill, ArrRandom, Arr): every element anew, then the length.
void Tracer::NewArray(const Stmt& s) {
    Open(s.site);
    const std::uint32_t cell = Cell(*s.target);
    const Variable& owner = p_.VariableOf(cell, memory_.frames);
    // For a list the number of arguments is the length. The other makers take it from value, and a
    // missing value means ten elements.
    const bool list = s.maker == "arr";
    const std::int64_t length = list      ? static_cast<std::int64_t>(s.arguments.size())
                                : s.value ? Eval(*s.value, false).AsInteger()
                                          : 10; // ArrRandom()
    if (length < 0) {
        Fail("Размер массива не может быть отрицательным: " + std::to_string(length) + ".");
    }
    if (static_cast<std::uint64_t>(length) > owner.capacity) {
        Fail(TooLong(owner, length));
    }
    Value fill;
    // The type of the value being stored, passed to StoreCell beside the array's own element type.
    // A fill value or a listed element brings the type of its expression.
    ValueType from = owner.type;
    std::int64_t low = 0, high = 100; // ArrRandom's
    if (s.maker == "arrfill") {
        // The filling expression is evaluated once, before the loop, so a function called in it
        // runs once however many elements there are.
        fill = Eval(*s.arguments[0], false);
        from = s.arguments[0]->type;
    } else if (s.maker == "arrrandom") {
        low = s.arguments.size() > 0 ? Eval(*s.arguments[0], false).AsInteger() : low;
        high = s.arguments.size() > 1 ? Eval(*s.arguments[1], false).AsInteger() : high;
        // Both ends belong to the range, so Draw is given high - low + 1, which is 6 for 1 and 6.
        // The second test keeps that count within an int: the largest difference let through is
        // INT32_MAX - 1.
        if (high < low || high - low >= INT32_MAX) {
            Fail("ArrRandom(n, a, b): нужно a ≤ b, а здесь a = " + std::to_string(low) +
                 ", b = " + std::to_string(high) + ".");
        }
    }
    for (std::int64_t k = 0; k < length; ++k) {
        const std::uint32_t element = cell + 1 + static_cast<std::uint32_t>(k);
        Value v = fill;
        if (list) {
            const Expr& x = *s.arguments[static_cast<std::size_t>(k)];
            v = Eval(x, false);
            from = x.type;
        } else if (s.maker == "arrrandom") {
            v = Value::Integer(low + random_.Draw(static_cast<int>(high - low + 1)));
        }
        // The zeros of a new array are not put through CheckRange, since zero may lie outside a
        // subrange such as 5..9. Values the program supplies or draws are checked one by one.
        if (s.maker != "arrnew") {
            CheckRange(owner.ranged, owner.from, owner.to, v, element);
        }
        StoreCell(element, owner.type, from, v, owner.maxLength, owner.ranged);
    }
    WriteCell(cell, CellState::Set, Value::Integer(length));
    Close();
}

// a.Print, a.Println of the dialect: the elements as write prints them, a space between
// (none between chars).
void Tracer::PrintArray(const Stmt& s) {
    Open(s.site);
    const Expr& e = *s.writeArgs[0].value;
    const std::uint32_t cell = Cell(e);
    const std::int64_t length = memory_.values[cell].AsInteger();
    // The whole text is gathered before anything is printed, so an element without a value stops
    // the run with none of the array shown.
    std::string text;
    for (std::int64_t k = 0; k < length; ++k) {
        const std::uint32_t element = cell + 1 + static_cast<std::uint32_t>(k);
        if (memory_.states[element] == CellState::Unset) {
            Fail("Элемент " + Name(element) + " ещё не получил значения.");
        }
        const Value v = memory_.values[element];
        rec_.Read(element, v);
        if (k > 0 && e.type != ValueType::Char) {
            text += ' ';
        }
        text += AbcElement(e, v);
    }
    Print(text);
    if (s.newline) {
        Print("\n");
    }
    Close();
}

// An element of a dynamic array as PascalABC.NET writes it.
std::string Tracer::AbcElement(const Expr& e, Value v) {
    // The empty braces mean no width and no decimals, so the elements carry no padding. PrintArray
    // and AbcArrayText both come through here and differ only in what they put around and between
    // the elements.
    switch (e.type) {
    case ValueType::Integer:
        return e.enumType >= 0 ? EnumText(e.enumType, v) : FormatInteger(v.AsInteger(), {});
    case ValueType::Real:
        return FormatAbcReal(v.AsReal(), {}, {});
    case ValueType::Boolean:
        return FormatAbcBoolean(v.AsInteger() != 0, {});
    case ValueType::String:
        return std::string(StringOf(v));
    case ValueType::Char:
        return std::string(1, static_cast<char>(v.AsInteger()));
    case ValueType::Set:
        break;
    }
    return {};
}

// write(a) of a dynamic array in PascalABC.NET: [1,2,3], its first hundred elements and ",..."
// past them, as PABCSystem's ArrNToString writes it.
std::string Tracer::AbcArrayText(const Expr& e) {
    // There is no Open or Close here because Write calls this for one of its arguments, inside a
    // statement it has already opened.
    const std::uint32_t cell = Cell(e);
    const std::int64_t length = memory_.values[cell].AsInteger();
    std::string text = "[";
    for (std::int64_t k = 0; k < length; ++k) {
        const std::uint32_t element = cell + 1 + static_cast<std::uint32_t>(k);
        const Value v = memory_.values[element];
        rec_.Read(element, v);
        text += AbcElement(e, v);
        // k counts from 0, so 99 is the hundredth element. An array of exactly 100 ends with a
        // plain bracket, while one of 101 gets the dots after its hundredth element, and the last
        // one is neither read nor recorded.
        if (k >= 99 && k + 1 < length) {
            text += ",...";
            break;
        }
        if (k + 1 < length) {
            text += ',';
        }
    }
    return text + "]";
}

// The message shared by SetLength and NewArray when an array needs more elements than its
// capacity. It gives this array's own limit first, then the general ones for routines and for the
// program. SetRows and CopyRows word their own, as they must tell rows from elements.
std::string Tracer::TooLong(const Variable& v, std::int64_t length) {
    return "Динамическому массиву «" + v.name + "» здесь отведено не больше " +
           Most(v.capacity, "элемента", "элементов") + ", а нужно " + std::to_string(length) +
           " (в процедуре или функции — не больше " + std::to_string(kLocalDynamicCells) +
           ", в программе — " + std::to_string(kGlobalDynamicCells) +
           " на все её динамические массивы вместе).";
}

} // namespace rowswap::pascal::tracer

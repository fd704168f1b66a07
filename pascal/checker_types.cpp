// Types and the memory layout: declared types resolved to shapes, variables placed.

#include "checker_impl.h"

#include <cmath>

namespace rowswap::pascal::checker {

namespace {

// A scalar's bytes in a typed file, as Free Pascal sizes it: a subrange takes the smallest
// integer type that holds it. None for what a typed file here does not hold.
std::optional<FileScalar> ScalarInFile(ValueType type, bool ranged, std::int64_t from,
                                       std::int64_t to, int enumType) {
    // Each kind but Integer is settled here; Integer leaves the switch because its file type still
    // depends on whether it is an enumeration or a subrange.
    switch (type) {
    case ValueType::Real:
        return FileScalar::Real;
    case ValueType::Char:
        return FileScalar::Char;
    case ValueType::Boolean:
        return FileScalar::Boolean;
    case ValueType::String:
        return FileScalar::ShortStr;
    case ValueType::Set:
        return std::nullopt;
    case ValueType::Integer:
        break;
    }
    // Tested before ranged, since EnumDeclaration marks its variables as ranged too: (mon, tue,
    // wed) carries 0..2 and would otherwise come out as UInt8.
    if (enumType >= 0) {
        return FileScalar::Enum;
    }
    if (!ranged) {
        return FileScalar::Int32;
    }
    // A range without negative values takes the unsigned types, so 1..10 gives UInt8 and 0..300
    // gives UInt16.
    if (from >= 0) {
        return to <= 255            ? FileScalar::UInt8
               : to <= 65535        ? FileScalar::UInt16
               : to <= 4294967295LL ? FileScalar::UInt32
                                    : FileScalar::UInt64;
    }
    // Both ends have to fit: -1..200 fails Int8 because of 200 and becomes Int16.
    return from >= -128 && to <= 127                     ? FileScalar::Int8
           : from >= -32768 && to <= 32767               ? FileScalar::Int16
           : from >= -2147483648LL && to <= 2147483647LL ? FileScalar::Int32
                                                         : FileScalar::Int64;
}

// Shared by ResolveType and ArrayOfArrays. The text names the limit in words while the checks
// compare with kMaxDimensions, so the two have to change together.
constexpr const char* kTooManyDimensions =
    "Массивы больше чем с тремя измерениями не поддерживаются.";

} // namespace

// file of T: T a scalar, a string or a record of them; the variable's cell shows its state.
Variable Checker::TypedFile(TypeSpec& t) {
    const Variable element = ResolveType(*t.fileOf);
    // Reports at the element type's position. The code after each call relies on Fail not
    // returning: *kind is read right after the check that found it empty.
    const auto refuse = [&](const std::string& what) {
        Fail(t.fileOf->line, t.fileOf->column,
             "Файл из " + what +
                 " не поддерживается: типизированный файл хранит числа, символы, логические "
                 "значения, перечисления, строки string[N] или записи из них — file of "
                 "integer, file of TPupil.");
    };
    // A file variable carries ValueType::String, so without this test a file of text would pass
    // ScalarInFile as a file of strings.
    if (element.file) {
        refuse("файлов");
    }
    if (element.dimensions > 0 || element.open) {
        refuse("массивов");
    }
    auto layout = std::make_shared<FileLayout>();
    const auto names = [&](int enumType) {
        return enumType >= 0 ? p_.enums[static_cast<std::size_t>(enumType)].names
                             : std::vector<std::string>{};
    };
    if (element.record >= 0) {
        layout->SetRecord(true);
        // RecordDeclaration has already flattened nested records, so each field here is a scalar
        // or an array of scalars and one pass over the list is enough.
        for (const Field& f : p_.records[static_cast<std::size_t>(element.record)].fields) {
            const auto kind = ScalarInFile(f.type, f.ranged, f.from, f.to, f.enumType);
            if (!kind) {
                refuse("записей с множествами");
            }
            // The layout has one entry per cell, in field order: a field that is an array of three
            // cells adds three entries of the same kind.
            for (std::uint32_t c = 0; c < f.cellCount; ++c) {
                layout->Add(*kind, f.maxLength, names(f.enumType));
            }
        }
    } else {
        const auto kind =
            ScalarInFile(element.type, element.ranged, element.from, element.to, element.enumType);
        if (!kind) {
            refuse("множеств");
        }
        layout->Add(*kind, element.maxLength, names(element.enumType));
    }
    Variable v;
    v.type = ValueType::String; // what the memory view shows of it
    v.file = true;
    v.fileLayout = std::move(layout);
    // Keeps its own copy of the element, with record index, range and string length, apart from
    // the layout that describes the bytes.
    v.fileOf = std::make_shared<Variable>(element);
    return v;
}

// A variable's type: a standard one, a declared one, or an array of either.
Variable Checker::ResolveType(TypeSpec& t) {
    if (t.dynamicOf) {
        return DynamicType(t);
    }
    Variable v;
    if (t.openArray) { // array of T: one dimension from 0, its length the argument's
        // Cleared for the recursive call, which would otherwise enter this branch again without
        // end, and set back afterwards so that the same TypeSpec can be resolved once more.
        t.openArray = false;
        v = ResolveType(t);
        t.openArray = true;
        if (v.dimensions > 0) {
            Fail(t.line, t.column,
                 "Открытый массив массивов не поддерживается: объявите тип массива в "
                 "разделе type и пишите «a: TArr».");
        }
        // The element may come from a declared type; its identity must not pass to the array made
        // of it.
        v.namedType = -1;
        v.dimensions = 1;
        v.low[0] = 0;
        v.high[0] = 0;
        v.open = true;
        // One cell whatever the element's size, and bounds 0..0: open is what tells this variable
        // from an array of a single element.
        v.cellCount = 1;
        return v;
    }
    // The branches of this chain describe one element only. Unless a branch returns, the bounds
    // after the chain turn that element into an array, so array[1..5] of record ... end needs no
    // case of its own.
    if (t.record) {
        v.record = RecordDeclaration(t);
    } else if (!t.enumNames.empty()) {
        v = EnumDeclaration(t);
    } else if (t.fileOf) {
        v = TypedFile(t);
    } else if (t.setOf) {
        v.type = ValueType::Set;
        v.members = SetDeclaration(*t.setOf);
    } else if (t.from) {
        v.ranged = true;
        v.from = ConstantInteger(*t.from, "Граница диапазона");
        v.to = ConstantInteger(*t.to, "Граница диапазона");
        // sat..sun: a subrange of an enumeration is of that enumeration.
        if (t.from->enumType >= 0 && t.from->enumType == t.to->enumType) {
            v.enumType = t.from->enumType;
        }
        // Equal ends are accepted: 5..5 is a range of one value.
        if (v.from > v.to) {
            Fail(t.from->range.line, t.from->range.column,
                 "Нижняя граница диапазона " + std::to_string(v.from) + " больше верхней " +
                     std::to_string(v.to) + ".");
        }
    } else if (auto named = types_.find(t.base); named != types_.end()) {
        // Declared types are looked up before the standard names below, so a program's own type
        // called real or double is found first and never reaches the branches for those names.
        v = named->second;
        if (t.bounds.empty()) {
            // The plain name keeps everything, namedType included, so variables and aliases of one
            // declared type share its number.
            return v;
        }
        // With bounds the result is a new type. A scalar or record goes on to the common bounds
        // code, which replaces its dimensions and cellCount; an element that is itself an array is
        // merged by ArrayOfArrays.
        v.namedType = -1;
        if (v.dimensions > 0) { // array[1..3] of TRow: a row per index, as array[1..3, …]
            return ArrayOfArrays(t, v);
        }
    } else if (t.base == "integer" && ShortInteger()) {
        // Has to stand before the branch that takes integer and longint together, or it would
        // never be reached; longint itself stays without a range.
        v.type = ValueType::Integer; // {$mode fpc}, {$mode tp}: integer is smallint
        v.ranged = true;
        v.from = -32768;
        v.to = 32767;
    } else if (t.base == "text" || t.base == "textfile") {
        v.type = ValueType::String; // what the memory view shows of it
        // A text file has neither fileLayout nor fileOf; those are set by TypedFile alone.
        v.file = true;
    } else if (t.base == "integer" || t.base == "longint") {
        v.type = ValueType::Integer;
    } else if (t.base == "real") {
        v.type = ValueType::Real;
    } else if (t.base == "boolean") {
        v.type = ValueType::Boolean;
    } else if (const auto range = SmallIntegerRange(t.base)) {
        // byte, word, shortint, smallint, cardinal, int64, qword: integers that take only
        // their range's values.
        v.type = ValueType::Integer;
        v.ranged = true;
        v.from = range->first;
        v.to = range->second;
    } else if (t.base == "char") {
        v.type = ValueType::Char;
    } else if (t.base == "string" || t.base == "shortstring") {
        v.type = ValueType::String;
        if (t.length) {
            const int n = ConstantInteger(*t.length, "Длина строки");
            if (n < 1 || n > 255) {
                Fail(t.length->range.line, t.length->range.column,
                     "Длина строки string[" + std::to_string(n) + "] должна быть от 1 до 255.");
            }
            v.maxLength = n;
        }
    } else if (t.base == "pchar" || t.base == "widestring" || t.base == "unicodestring" ||
               t.base == "widechar" || t.base == "ansichar" || t.base == "rawbytestring") {
        // These names get advice of their own instead of the general unknown-type message.
        Fail(t.baseLine, t.baseColumn,
             "Тип «" + t.baseText + "» не поддерживается: используйте string или char.");
    } else if (t.base == "double" || t.base == "single" || t.base == "extended") {
        Fail(t.baseLine, t.baseColumn, "Тип «" + t.base + "» не поддерживается: используйте real.");
    } else {
        std::string message = "Неизвестный тип «" + (t.baseText.empty() ? t.base : t.baseText) +
                              "»: можно integer, longint, real, boolean, char, string";
        message += types_.empty() ? "." : " или тип из раздела type.";
        Fail(t.baseLine, t.baseColumn, message);
    }
    // Checked before the loop, which writes low, high and charIndex at an index for each bound.
    if (t.bounds.size() > kMaxDimensions) {
        Fail(t.line, t.column, kTooManyDimensions);
    }
    v.dimensions = static_cast<int>(t.bounds.size());
    if (v.file && v.dimensions > 0) {
        Fail(t.line, t.column,
             "Массив файлов не поддерживается: объявите каждый файл отдельной переменной "
             "типа text.");
    }
    // The number of elements, multiplied up dimension by dimension: [0..9, 1..5] gives 10, then
    // 50. It is 64 bits wide and checked after each factor, so one more dimension cannot overflow
    // it.
    std::uint64_t count = 1;
    for (int k = 0; k < v.dimensions; ++k) {
        Expr& low = *t.bounds[k].first;
        if (!t.bounds[k].second) { // array[TIdx]: the subrange's bounds
            // An enumeration serves as well, since it is ranged: with TDay = (mon, tue, wed),
            // array[TDay] runs 0..2. FitsInteger guards the narrowing to int below.
            const auto named = types_.find(LowerCase(low.name));
            if (named == types_.end() || !named->second.ranged || named->second.dimensions > 0 ||
                !FitsInteger(named->second.from) || !FitsInteger(named->second.to)) {
                Fail(low.range.line, low.range.column,
                     "Границы массива пишутся так: [1..10], через две точки, или именем "
                     "типа-диапазона из раздела type.");
            }
            v.low[k] = static_cast<int>(named->second.from);
            v.high[k] = static_cast<int>(named->second.to);
            count *=
                static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
            if (count > kMaxCells) {
                // One above the limit is enough to mark the array as too big; Place reports it
                // when a variable is laid out. The remaining bounds are not read.
                count = kMaxCells + 1;
                break;
            }
            continue;
        }
        Expr& high = *t.bounds[k].second;
        bool lowChar = false, highChar = false;
        // Character bounds come back as their codes with the flag set: 'a'..'z' gives 97..122,
        // which makes 26 elements.
        v.low[k] = ConstantInteger(low, "Граница массива", &lowChar);
        v.high[k] = ConstantInteger(high, "Граница массива", &highChar);
        if (lowChar != highChar) {
            Fail(high.range.line, high.range.column,
                 "Границы массива должны быть одного типа: обе числа или обе символы.");
        }
        // Kept because the codes alone no longer tell an index of characters from an index of
        // numbers.
        v.charIndex[k] = lowChar;
        if (v.low[k] > v.high[k]) {
            Fail(low.range.line, low.range.column,
                 "Нижняя граница массива " + std::to_string(v.low[k]) + " больше верхней " +
                     std::to_string(v.high[k]) + ".");
        }
        // Widened before subtracting: high - low + 1 can exceed int, as with bounds near both of
        // its ends.
        count *= static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
        if (count > kMaxCells) {
            count = kMaxCells + 1;
            break;
        }
    }
    // Stride gives the cells of one element, so ten elements of a three-cell record take 30 cells.
    // Without bounds count is still 1, and this is the size of the single value.
    count *= p_.Stride(v);
    // Capped instead of simply narrowed: a count cut to 32 bits could wrap to a small number and
    // slip past the limit check in Place.
    v.cellCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kMaxCells + 1));
    return v;
}

// set of char, of byte, of 1..10, of TDay: members within 0 … 255, as in Free Pascal.
SetMembers Checker::SetDeclaration(TypeSpec& of) {
    // A range, an enumeration or a declared type all resolve the same way here; an enumeration
    // written inside set of also declares its names as constants.
    const Variable m = ResolveType(of);
    SetMembers members;
    members.type = m.type;
    const bool ordinal =
        m.dimensions == 0 && m.record < 0 &&
        (m.type == ValueType::Integer || m.type == ValueType::Char || m.type == ValueType::Boolean);
    if (!ordinal) {
        Fail(of.line, of.column,
             "Множество бывает только из порядковых значений: символов, чисел от 0 до 255 "
             "(byte, диапазон), логических значений или перечисления, а здесь " +
                 std::string(TypeName(m.type)) + ".");
    }
    if (m.type == ValueType::Integer) {
        // Plain integer is refused because it has no range. An enumeration passes through the same
        // test with its 0..n-1, so it may have at most 256 names.
        if (!m.ranged || m.from < 0 || m.to > 255) {
            Fail(of.line, of.column,
                 "Множество может быть только из чисел от 0 до 255, как в Free Pascal: "
                 "возьмите set of byte или диапазон, например set of 1..100.");
        }
        members.low = static_cast<int>(m.from);
        members.high = static_cast<int>(m.to);
    } else if (m.type == ValueType::Boolean) {
        // Only high is set, for the values 0 and 1; Char sets neither bound and keeps the defaults
        // of SetMembers.
        members.high = 1;
    }
    members.enumType = m.enumType;
    return members;
}

// (mon, tue, wed): each name a constant, its number from 0; a variable of it ranged over
// them.
Variable Checker::EnumDeclaration(const TypeSpec& t) {
    // The enumeration's position in p_.enums, taken before it is added; constants and variables
    // refer to it by this number.
    const int index = static_cast<int>(p_.enums.size());
    p_.enums.push_back(EnumType{});
    for (const Token& name : t.enumNames) {
        Declare(name.text, name.line, name.column);
        // The constant's value is the count of names stored so far, so the name may be appended
        // only after this: mon gets 0, tue 1, wed 2.
        ConstantValue c{ValueType::Integer,
                        Value::Integer(static_cast<std::int64_t>(p_.enums.back().names.size())), "",
                        name.line};
        c.enumType = index;
        Current().constants[name.lower] = c;
        p_.enums.back().names.push_back(name.text);
    }
    Variable v;
    v.type = ValueType::Integer;
    v.ranged = true;
    v.from = 0;
    v.to = static_cast<std::int64_t>(t.enumNames.size()) - 1;
    v.enumType = index;
    return v;
}

// An array whose elements are arrays of a declared type: the outer bounds first, then the
// row's, as one array of more dimensions.
Variable Checker::ArrayOfArrays(TypeSpec& t, const Variable& row) {
    // A one-cell integer array with the outer bounds lets ResolveType check those bounds and count
    // the rows; its cellCount is then the number of rows.
    TypeSpec outer;
    outer.line = t.line;
    outer.column = t.column;
    outer.base = "integer";
    outer.bounds = std::move(t.bounds);
    Variable v = ResolveType(outer);
    // The bounds were only lent to outer; moving them back leaves t as the caller passed it.
    t.bounds = std::move(outer.bounds);
    // A dynamic row gets its capacity only in Place, so there is no fixed row size to multiply by
    // here.
    if (row.dynamic) {
        Fail(t.line, t.column,
             "Массив с границами из динамических массивов не поддерживается: возьмите array of "
             "array of T или массив с границами, например array[1..10, 1..10] of integer.");
    }
    // Checked before the copying below, which writes at indices up to the sum of both dimensions.
    if (v.dimensions + row.dimensions > kMaxDimensions) {
        Fail(t.line, t.column, kTooManyDimensions);
    }
    // Starting from the row keeps its element: type, record, range and string length. For
    // array[1..3] of a row [1..4] the result is [1..3, 1..4], with 3 * 4 = 12 cells if an element
    // takes one.
    Variable out = row;
    out.namedType = -1;
    out.dimensions = v.dimensions + row.dimensions;
    for (int d = row.dimensions - 1; d >= 0; --d) { // the row's indices after the outer ones
        out.low[v.dimensions + d] = row.low[d];
        out.high[v.dimensions + d] = row.high[d];
        out.charIndex[v.dimensions + d] = row.charIndex[d];
    }
    for (int d = 0; d < v.dimensions; ++d) {
        out.low[d] = v.low[d];
        out.high[d] = v.high[d];
        out.charIndex[d] = v.charIndex[d];
    }
    const std::uint64_t count =
        static_cast<std::uint64_t>(v.cellCount) * static_cast<std::uint64_t>(row.cellCount);
    out.cellCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kMaxCells + 1));
    return out;
}

// record ... end: its fields laid out one after another, each resolved as a variable is.
int Checker::RecordDeclaration(TypeSpec& t) {
    // Built aside and added at the end, because resolving a field may itself append to p_.records.
    // Inner records therefore get lower indices than the record that holds them.
    RecordType r;
    r.name = "record";
    r.line = t.baseLine;
    std::map<std::string, int> seen; // lower case: the line
    for (FieldDecl& group : t.fields) {
        // Resolved once per group, so the names in a, b: record ... end share one inner record.
        const Variable fv = ResolveType(*group.type);
        if (fv.file) {
            Fail(group.type->line, group.type->column,
                 "Файл в поле записи не поддерживается: объявите его отдельной переменной "
                 "типа text.");
        }
        // A Field receives two pairs of bounds below, so a third dimension would be lost.
        if (fv.dimensions > 2) {
            Fail(group.type->line, group.type->column,
                 "Массив с тремя измерениями в поле записи не поддерживается: объявите его "
                 "отдельной переменной.");
        }
        if (fv.record >= 0 && fv.dimensions > 0) {
            Fail(group.type->line, group.type->column,
                 "Массив записей внутри записи не поддерживается: объявите его отдельной "
                 "переменной.");
        }
        if (fv.record >= 0) { // a record in a record: its fields, named birth.day
            for (const Token& name : group.names) {
                if (auto it = seen.find(name.lower); it != seen.end()) {
                    Fail(name.line, name.column,
                         "Поле «" + name.text + "» уже есть в этой записи на строке " +
                             std::to_string(it->second) + ": выберите другое имя.");
                }
                seen[name.lower] = name.line;
                // The inner record's fields are already flat, so prefixing them once covers deeper
                // nesting: a field day.hour placed under birth becomes birth.day.hour.
                const RecordType inner = p_.records[static_cast<std::size_t>(fv.record)];
                for (Field f : inner.fields) {
                    f.name = name.text + "." + f.name;
                    // r.size is where the inner record starts. After one one-cell field, an inner
                    // record of day and month, one cell each, gets offsets 1 and 2.
                    f.offset += r.size;
                    r.fields.push_back(std::move(f));
                }
                // Grows only after all inner fields are placed; growing inside the loop would
                // shift each later offset twice.
                r.size += inner.size;
            }
            continue;
        }
        for (const Token& name : group.names) {
            if (auto it = seen.find(name.lower); it != seen.end()) {
                Fail(name.line, name.column,
                     "Поле «" + name.text + "» уже есть в этой записи на строке " +
                         std::to_string(it->second) + ": выберите другое имя.");
            }
            seen[name.lower] = name.line;
            Field f;
            f.name = name.text;
            f.type = fv.type;
            f.dimensions = fv.dimensions;
            std::copy_n(fv.low, 2, f.low);
            std::copy_n(fv.high, 2, f.high);
            f.offset = r.size;
            f.cellCount = fv.cellCount;
            f.ranged = fv.ranged;
            f.from = fv.from;
            f.to = fv.to;
            f.maxLength = fv.maxLength;
            f.enumType = fv.enumType;
            f.members = fv.members;
            f.line = name.line;
            // Added in 64 bits and tested before the size grows; an array capped at kMaxCells + 1
            // by ResolveType fails here by itself.
            if (static_cast<std::uint64_t>(r.size) + f.cellCount > kMaxCells) {
                Fail(name.line, name.column,
                     "Слишком много ячеек памяти: можно не больше " + std::to_string(kMaxCells) +
                         " на все переменные и массивы вместе.");
            }
            r.size += f.cellCount;
            r.fields.push_back(std::move(f));
        }
    }
    p_.records.push_back(std::move(r));
    return static_cast<int>(p_.records.size()) - 1;
}

// Free Pascal knows a declared name already inside its own declaration, so the name of a
// standard type there means the new variable or type itself: var word: array[1..2] of word
// and type WORD = word do not compile there.
void Checker::OwnNameAsType(const Token& name, const TypeSpec& t, bool isType) {
    // For an array, base is the name of its element type, so the test sees through the bounds.
    if (t.record || t.base != name.lower) {
        return;
    }
    Fail(t.baseLine, t.baseColumn,
         std::string(isType ? "Тип «" : "Переменная «") + name.text + "» объявлен" +
             (isType ? "" : "а") + " через тип «" + t.baseText +
             "» — то же имя (большие и малые буквы не различаются): в Free Pascal «" + t.baseText +
             "» здесь уже означает " + (isType ? "сам новый тип" : "саму эту переменную") +
             ". Выберите другое имя.");
}

void Checker::TypeDeclaration(TypeDecl& d) {
    // type integer = longint, an olympiad habit from 16-bit days: where integer already is
    // the longint, as in objfpc mode, it changes nothing.
    const TypeSpec& t = *d.type;
    // Nothing is declared in this case. In the modes with a short integer the declaration goes
    // through, and the types_ entry then takes precedence over the 16-bit branch in ResolveType.
    if (d.name.lower == "integer" && t.base == "longint" && t.bounds.empty() && !t.record &&
        !ShortInteger()) {
        return;
    }
    OwnNameAsType(d.name, *d.type, true);
    Variable v = ResolveType(*d.type);
    // A number from zero up means the declaration is an alias and shares the number of its
    // original. A new type takes the position its name is about to get in typeNames_, so this must
    // run before the push_back below.
    if (v.namedType < 0) {
        v.namedType = static_cast<int>(typeNames_.size());
    }
    Declare(d.name.text, d.name.line, d.name.column);
    // True only for a record written out in this declaration, so an alias does not rename the
    // original. The name replaces the general one set by RecordDeclaration.
    if (d.type->record) {
        p_.records[static_cast<std::size_t>(v.record)].name = d.name.text;
    }
    if (!d.type->enumNames.empty()) {
        p_.enums[static_cast<std::size_t>(v.enumType)].name = d.name.text;
    }
    typeNames_.push_back(d.name.text);
    // Entered only after the type is resolved, so the lookup in ResolveType cannot find the type
    // inside its own declaration.
    types_[d.name.lower] = v;
}

// Lays out a variable in the program's memory or in the routine's frame.
int Checker::Place(Variable v, const Token& name) {
    Declare(name.text, name.line, name.column);
    if (v.dynamic && !v.reference && v.dimensions == 2) { // rows of as many cells each
        const std::uint32_t room = routine_ >= 0 ? kLocalDynamicCells : globalDynamic_;
        // The square root makes rows and columns about equal. With room 1000: rowCapacity 31,
        // capacity 999 / 32 = 31, and 1 + 31 * 32 = 993 cells, the 1 being the outer length and
        // each row taking one cell beyond its elements.
        v.rowCapacity = std::max<std::uint32_t>(
            1, static_cast<std::uint32_t>(std::sqrt(static_cast<double>(room))));
        v.capacity = std::max<std::uint32_t>(1, (room - 1) / (v.rowCapacity + 1));
        v.high[0] = static_cast<int>(v.capacity) - 1;
        v.high[1] = static_cast<int>(v.rowCapacity) - 1;
        v.cellCount = 1 + v.capacity * (v.rowCapacity + 1);
    } else if (v.dynamic && !v.reference) { // its length, then room for its elements
        // The room divided by the element's size, but at least one element even if that one is
        // larger than the room: 1000 cells with a stride of 3 hold 333 elements, plus the length
        // cell.
        v.capacity = std::max<std::uint32_t>(
            1, (routine_ >= 0 ? kLocalDynamicCells : globalDynamic_) / p_.Stride(v));
        v.high[0] = static_cast<int>(v.capacity) - 1;
        v.cellCount = 1 + v.capacity * p_.Stride(v);
    }
    // A reference to the running total, so adding to it reserves the cells. If it stood at 10 and
    // the variable takes 5, it becomes 15 and the variable starts at 15 - 5 = 10.
    std::uint64_t& cells = Cells();
    cells += v.cellCount;
    // Only the first cell, the length, gets an initial zero. A reference is skipped, as it was for
    // the capacity above, and keeps the size it came with.
    if (v.dynamic && !v.reference) { // starts empty, as in Free Pascal
        (routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].initial : p_.initial)
            .push_back(InitialCell{static_cast<std::uint32_t>(cells - v.cellCount), 0});
    }
    // Here arrays that ResolveType capped at kMaxCells + 1 are refused, since one of them exceeds
    // the limit alone; many smaller variables add up to the same error.
    if (cells > kMaxCells) {
        Fail(name.line, name.column,
             "Слишком много ячеек памяти: можно не больше " + std::to_string(kMaxCells) +
                 (routine_ >= 0 ? " на параметры и переменные" + InRoutine() + " вместе."
                                : " на все переменные и массивы вместе."));
    }
    v.name = name.text;
    v.line = name.line;
    v.firstCell = static_cast<std::uint32_t>(cells - v.cellCount);
    std::vector<Variable>& list =
        routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].variables : p_.variables;
    // The index is the list's size before the variable is appended, so it has to be stored first.
    // It counts within the routine's list or the program's, depending on routine_.
    Current().variables[name.lower] = static_cast<int>(list.size());
    list.push_back(std::move(v));
    return static_cast<int>(list.size()) - 1;
}

void Checker::VariableDeclaration(VarDecl& d) {
    // All names are checked before the type is resolved, so a clash with the type's name is
    // reported ahead of errors inside the type.
    for (const Token& name : d.names) {
        OwnNameAsType(name, *d.type, false);
    }
    // Resolved once for all names: a second pass over an inline enumeration would declare its
    // constants again, and over an inline record would add another entry to p_.records.
    const Variable v = ResolveType(*d.type);
    if (v.file && d.init) {
        Fail(d.init->line, d.init->column,
             "У файловой переменной не бывает начального значения: имя файлу даёт "
             "assign(f, 'имя').");
    }
    for (const Token& name : d.names) {
        // Each name gets its own copy of v, so cells, capacity and initial values are set
        // separately for each of a, b: T.
        const int index = Place(v, name);
        if (d.init) {
            InitialValues(index, *d.init);
        }
    }
}

// Records are compared by index, so two written out separately differ even with identical fields.
// Bounds must match exactly: [0..2] and [1..3] are different shapes. Ranges and string lengths are
// left to SameValues.
bool Checker::SameShape(const Variable& a, const Variable& b) {
    if (a.type != b.type || a.dimensions != b.dimensions || a.record != b.record) {
        return false;
    }
    for (int d = 0; d < a.dimensions; ++d) {
        if (a.low[d] != b.low[d] || a.high[d] != b.high[d]) {
            return false;
        }
    }
    return true;
}

// The same values in two integers, strings or arrays of them: a byte is not an integer
// there, a string[10] not a string.
bool Checker::SameValues(const Variable& a, const Variable& b) {
    // from and to count only when both are ranged, and maxLength only for strings: byte against
    // plain integer is false, two ranges 1..10 are equal.
    return a.ranged == b.ranged && (!a.ranged || (a.from == b.from && a.to == b.to)) &&
           (a.type != ValueType::String || a.maxLength == b.maxLength);
}

// Free Pascal's integer type for the values low..high, the signed one where both fit
// (1..10 is a shortint's, 0..200 a byte's): 1 shortint, 2 byte, 3 smallint, 4 word,
// 5 longint.
int Checker::IntegerKind(std::int64_t low, std::int64_t high) {
    // The order decides where several types fit: 0..100 stops at 1 although a byte holds it too.
    // -1..200 gives 3, and -1..40000 matches no earlier test and gives 5, as does any wider range.
    return low >= -128 && high <= 127       ? 1
           : low >= 0 && high <= 255        ? 2
           : low >= -32768 && high <= 32767 ? 3
           : low >= 0 && high <= 65535      ? 4
                                            : 5;
}

} // namespace rowswap::pascal::checker

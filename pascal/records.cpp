/*
 * Turns flat cell numbers into what the user reads: a cell's name, type and value text. A lookup
 * finds the variable, subtracts the frame's base (if a frame holds the cell) and firstCell, steps
 * over a dynamic array's length cell, and takes the rest modulo the record's size to reach a field
 * through FieldAt. CellValueText combines CellType, CellEnum and CellMembers, so these must keep
 * the same arithmetic.
 */
#include "records.h"

#include "operations.h"
#include "sets.h"

#include <algorithm>

namespace rowswap::pascal {

const Field& RecordType::FieldAt(std::uint32_t offset) const {
    // upper_bound finds the first field that starts past the offset, so the one before it holds
    // the cell: with fields at 0, 1 and 4, offset 3 gives the field at 1. The fields must be
    // sorted by offset and the first must start at 0, or the step back could leave the vector.
    const auto it = std::upper_bound(fields.begin(), fields.end(), offset,
                                     [](std::uint32_t c, const Field& f) { return c < f.offset; });
    return *(it - 1);
}

std::string ElementPrefix(const Variable& v, std::uint32_t element) {
    if (v.dimensions == 0) {
        return v.name;
    }
    std::uint32_t index[kMaxDimensions] = {};
    // With extents 2 and 3, element 4 gives 4 % 3 = 1, then 4 / 3 = 1, so both indexes lie one
    // above their low bounds.
    for (int d = v.dimensions - 1; d >= 0; --d) { // the last index runs fastest
        const auto extent = static_cast<std::uint32_t>(v.Extent(d));
        index[d] = element % extent;
        element /= extent;
    }
    std::string name = v.name + "[";
    for (int d = 0; d < v.dimensions; ++d) {
        name += (d > 0 ? ", " : "") + IndexText(v, d, v.low[d] + static_cast<int>(index[d]));
    }
    return name + "]";
}

std::string RecordCellName(const Program& program, const Variable& v, std::uint32_t offset) {
    const RecordType& r = program.records[static_cast<std::size_t>(v.record)];
    const std::uint32_t within = offset % r.size;
    const Field& f = r.FieldAt(within);
    std::string name = ElementPrefix(v, offset / r.size) + "." + f.name;
    const std::uint32_t k = within - f.offset;
    if (f.dimensions == 1) {
        name += "[" + std::to_string(f.low[0] + static_cast<int>(k)) + "]";
    } else if (f.dimensions == 2) {
        // Rows lie one after another: in a 2 by 3 field, k = 5 is row 1, column 2, counted from
        // the low bounds.
        const auto columns = static_cast<std::uint32_t>(f.Extent(1));
        name += "[" + std::to_string(f.low[0] + static_cast<int>(k / columns)) + ", " +
                std::to_string(f.low[1] + static_cast<int>(k % columns)) + "]";
    }
    return name;
}

std::string ReferredName(const Program& program, const Variable& parameter, std::uint32_t target,
                         std::span<const Frame> frames) {
    if (parameter.dynamic) { // the caller's dynamic array, by its length's cell
        return program.VariableOf(target, frames).name;
    }
    std::string name = program.CellName(target, frames);
    // CellName gives a field here, such as "a[2].mark"; cutting at the first dot leaves the
    // record. Without a dot, resize would throw.
    if (parameter.record >= 0 && parameter.dimensions == 0) {
        name.resize(name.find('.'));
    }
    return name;
}

ValueType Program::CellType(std::uint32_t cell) const {
    const Variable& v = VariableOf(cell);
    // Must come before the field lookup: for a length cell at firstCell, the subtraction of 1
    // below would wrap round in unsigned arithmetic.
    if (IsDynamicLength(v, cell - v.firstCell)) { // its length, or a row's
        return ValueType::Integer;
    }
    if (v.record < 0) {
        return v.type;
    }
    const RecordType& r = records[static_cast<std::size_t>(v.record)];
    return r.FieldAt((cell - v.firstCell - (v.dynamic ? 1 : 0)) % r.size).type;
}

ValueType Program::CellType(std::uint32_t cell, std::span<const Frame> frames) const {
    const int f = FrameOf(cell, frames);
    if (f < 0) {
        return CellType(cell);
    }
    const Variable& v = VariableOf(cell, frames);
    // Inside a frame firstCell counts from the frame's base, so both are subtracted.
    if (IsDynamicLength(v, cell - frames[static_cast<std::size_t>(f)].base -
                               v.firstCell)) { // its length, or a row's
        return ValueType::Integer;
    }
    // A reference's own cell holds the number of its target, not a record's fields, so no layout
    // is applied to it.
    if (v.record < 0 || v.reference) {
        return v.type;
    }
    const RecordType& r = records[static_cast<std::size_t>(v.record)];
    const std::uint32_t offset =
        cell - frames[static_cast<std::size_t>(f)].base - v.firstCell - (v.dynamic ? 1 : 0);
    return r.FieldAt(offset % r.size).type;
}

int Program::CellEnum(std::uint32_t cell, std::span<const Frame> frames) const {
    const int f = FrameOf(cell, frames);
    const Variable& v = f < 0 ? VariableOf(cell) : VariableOf(cell, frames);
    if (IsDynamicLength(v, cell - (f < 0 ? 0 : frames[static_cast<std::size_t>(f)].base) -
                               v.firstCell)) {
        return -1; // its length, or a row's
    }
    // The -1 for a reference keeps CellValueText from reading the cell number it holds as an
    // enumeration's ordinal.
    if (v.record < 0 || v.reference) {
        return v.reference ? -1 : v.enumType;
    }
    const RecordType& r = records[static_cast<std::size_t>(v.record)];
    const std::uint32_t base = f < 0 ? 0 : frames[static_cast<std::size_t>(f)].base;
    return r.FieldAt((cell - base - v.firstCell - (v.dynamic ? 1 : 0)) % r.size).enumType;
}

// The members a set cell may hold.
static SetMembers CellMembers(const Program& program, std::uint32_t cell,
                              std::span<const Frame> frames) {
    // No test for length cells: CellType reports them as Integer, and CellValueText comes here
    // just for a Set.
    const int f = program.FrameOf(cell, frames);
    const Variable& v = f < 0 ? program.VariableOf(cell) : program.VariableOf(cell, frames);
    if (v.record < 0) {
        return v.members;
    }
    const RecordType& r = program.records[static_cast<std::size_t>(v.record)];
    const std::uint32_t base = f < 0 ? 0 : frames[static_cast<std::size_t>(f)].base;
    return r.FieldAt((cell - base - v.firstCell - (v.dynamic ? 1 : 0)) % r.size).members;
}

std::string ResultText(const Program& program, const Routine& routine, Value value) {
    // The index is not checked, so the routine must have a result variable.
    const Variable& v = routine.variables[static_cast<std::size_t>(routine.resultVariable)];
    if (v.record >= 0) {
        return "запись";
    }
    if (v.dynamic) {
        return "массив";
    }
    if (v.type == ValueType::Set) {
        return SetText(StringOf(value), v.members, program.enums);
    }
    if (v.enumType >= 0) {
        const auto& names = program.enums[static_cast<std::size_t>(v.enumType)].names;
        // An ordinal without a name, such as 5 among three names, falls through to ValueText.
        if (value.AsInteger() >= 0 && value.AsInteger() < static_cast<std::int64_t>(names.size())) {
            return names[static_cast<std::size_t>(value.AsInteger())];
        }
    }
    return ValueText(v.type, value);
}

std::string CellValueText(const Program& program, std::uint32_t cell, Value value,
                          std::span<const Frame> frames) {
    const ValueType type = frames.empty() ? program.CellType(cell) : program.CellType(cell, frames);
    if (type == ValueType::Set) {
        return SetText(StringOf(value), CellMembers(program, cell, frames), program.enums);
    }
    const int e = program.CellEnum(cell, frames);
    if (e >= 0) {
        const std::vector<std::string>& names = program.enums[static_cast<std::size_t>(e)].names;
        if (value.AsInteger() >= 0 && value.AsInteger() < static_cast<std::int64_t>(names.size())) {
            return names[static_cast<std::size_t>(value.AsInteger())];
        }
    }
    return ValueText(frames.empty() ? program.CellType(cell) : program.CellType(cell, frames),
                     value);
}

// The distance in cells between neighbouring elements: the record's size, or 1 for plain values.
std::uint32_t Program::Stride(const Variable& v) const {
    return v.record >= 0 ? records[static_cast<std::size_t>(v.record)].size : 1;
}

} // namespace rowswap::pascal

#pragma once

#include "program.h"
#include "trace.h"

#include <cstdint>
#include <span>
#include <string>

// Records laid out in cells: the names and types of the cells of a record variable or of an
// array of records.
namespace rowswap::pascal {

// The name of the cell `offset` cells from the first of a record variable or an array of
// records, as Pascal writes it: "p.mark", "a[2].mark", "a[2].marks[3]", "t[1, 2].x".
std::string RecordCellName(const Program& program, const Variable& v, std::uint32_t offset);

// "a[2]", "t[1, 2]": the element that holds the cell `offset` cells from the first of an
// array (for a scalar record, its name).
std::string ElementPrefix(const Variable& v, std::uint32_t element);

// What a var or const parameter stands for, given the cell its own cell holds: "m[3]", and for
// a record the whole record, "a[2]" (not its first field).
std::string ReferredName(const Program& program, const Variable& parameter, std::uint32_t target,
                         std::span<const Frame> frames);

// What a function handed back, for the user: its value as its variable shows it (an
// enumeration's by name, a set's members), or for a record the word «запись».
std::string ResultText(const Program& program, const Routine& routine, Value value);

// How a cell's value reads for the user: ValueText, a value of an enumeration by its name.
std::string CellValueText(const Program& program, std::uint32_t cell, Value value,
                          std::span<const Frame> frames = {});

} // namespace rowswap::pascal

#pragma once

#include "sample_run.h"
#include "step_picture.h"

namespace rowswap {

// The picture of a step of the sample, from its recorded frame: the current line and each
// line's loop emphasis, i, j, t and the fifteen cells with their marks, the screen, and the
// sentence, said by the same rule as a program's step.
StepPicture PictureOf(const SampleFrame& frame);

// The names of the sample's values in the picture's order: i, j, t, then A[1, 1] to A[3, 5].
const std::array<std::string, 3 + Grid<int>::kCells>& SampleValueNames();

} // namespace rowswap

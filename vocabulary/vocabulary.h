#pragma once

#include "colour.h"

#include <array>
#include <cstddef>

// The words and numbers every part of the program shows alike, named once: the value not set
// yet, the words of a run's end and of the marks, and the pace an automatic run starts at. The
// palette with the marks is colour.h beside it. Standard C++ only; every folder may read it.
namespace rowswap::words {

// What a cell, a panel or a sentence shows for a value not set yet.
inline constexpr const char* kUndefined = "?!";
// The same in words, after the value in a description: «i = ?!: значения ещё нет».
inline constexpr const char* kNoValueYet = "значения ещё нет";

// A console's last line when a run is over, by itself or by Stop.
inline constexpr const char* kEndMessage = "Программа закончена...";
// The sentence said for the screen's last line: «Экран: Программа закончена...».
inline constexpr const char* kScreenSays = "Экран: ";

// A mark in a value's description, and in a cell's accessible name.
inline constexpr const char* kWrittenWords = "записано на этом шаге";
inline constexpr const char* kReadWords = "прочитано на этом шаге";
inline constexpr const char* kWrittenWord = "записано";
inline constexpr const char* kReadWord = "прочитано";

// A condition's answer beside its line.
inline constexpr const char* kTrueAnswer = "→ true";
inline constexpr const char* kFalseAnswer = "→ false";

// The pauses an automatic run can take, fastest first, and the one it starts with: one step a
// second, the timer's interval before anyone chooses.
inline constexpr std::array<int, 6> kIntervalsMs = {100, 250, 500, 1000, 2000, 4000};
inline constexpr int kPaceAtStart = 3;
inline constexpr int kFirstPaceMs = kIntervalsMs[static_cast<std::size_t>(kPaceAtStart)];

} // namespace rowswap::words

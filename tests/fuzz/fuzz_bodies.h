#pragma once
// What each fuzz target does with one input. The libFuzzer entry points call
// these, and the replay test calls them on every checked-in input, so a crash
// found once stays a test in every build.
//
// A body returns normally for every input the program handles in a defined
// way (a report, or a refusal with a Chinese message). Anything else is a
// finding: a crash, an exception the program would not turn into a clear
// message, a written report our own reader cannot read back, a message
// without Chinese text, or a file left half-written. Findings abort.
#include <cstdint>
#include <span>

namespace tarvo::testing {

// Bytes as an .xls file through the reader.
void FuzzXlsReader(std::span<const std::uint8_t> data);

// Bytes as a measurement file, cut into runs and written in all three layouts;
// every workbook written is encoded and read back.
void FuzzMeasurement(std::span<const std::uint8_t> data);

// Bytes as each of the three template workbooks, through the report command
// with a small fixed measurement file.
void FuzzTemplate(std::span<const std::uint8_t> data);

}  // namespace tarvo::testing

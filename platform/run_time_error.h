// Run-time errors as the program reports them: their numbers, and the place in the code where one
// happened, shown as a segment and an offset.
#pragma once

#include <cstdint>

namespace brelix::platform {

// The run-time error numbers the program reports.
namespace run_time_error {
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kDivisionByZero = 200;
inline constexpr int kHeapOverflow = 203;
inline constexpr int kFloatingPointOverflow = 205;
inline constexpr int kFloatingPointUnderflow = 206;
inline constexpr int kInvalidFloatingPointOperation = 207;
inline constexpr int kArithmeticOverflow = 215;
inline constexpr int kUnhandledException = 217;
}  // namespace run_time_error

struct CodePlace {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// The place of a code address: its distance from the start of the loaded image that holds it
// (the executable or a shared library), so that it is the same on every run whatever the load
// address; the high 16 bits are shown as the segment, the low 16 bits as the offset.
CodePlace PlaceOfCode(const void* address);

// Ends the program with run-time error `number` at the place of the call: throws LeaveProgram.
[[noreturn]] void RaiseRunTimeError(int number);

}  // namespace brelix::platform

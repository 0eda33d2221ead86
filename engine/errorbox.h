// The Abort/Retry/Ignore error box through which every failure is reported, and the developer
// trace.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

// Answers of the box.
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;

// Any thread. Shows text (Shift-JIS or Big5 bytes, or both) and returns the answer; Abort also
// ends the game. Retry and Ignore both mean: go on after the failed step.
int ErrorBox(const char* text);
// The same box with the text followed by " (number)", cut to 255 bytes.
void ErrorBoxNum(const char* text, int number);
// The same box with the two texts joined (a message and a file name).
void ErrorBox2(const char* text, const char* second);

// One line on standard error for whoever writes the game's files (Big5 or Shift-JIS bytes, or
// both); the player sees nothing. Any thread.
void StderrNote(const char* text);

// One value of a trace line: a number, or a text as its bytes.
struct TraceValue {
  template <std::integral T>
  TraceValue(T n) : number(static_cast<int64_t>(n)) {}
  TraceValue(const char* t) : text(t ? t : "") {}

  int64_t number = 0;
  const char* text = nullptr;  // null for a number
};

// The diagnostic trace: one line of the message and its values, separated by blanks, for the
// developer (nothing the player sees). Any thread.
void TraceLog(const char* message, std::span<const TraceValue> values);
inline void TraceLog(const char* message, std::initializer_list<TraceValue> values = {}) {
  TraceLog(message, std::span<const TraceValue>(values.begin(), values.size()));
}

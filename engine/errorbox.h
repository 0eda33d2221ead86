// The Abort/Retry/Ignore error box through which every failure is reported.
#pragma once

// Answers of the box.
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;

// Shows text (Shift-JIS or Big5 bytes) and returns the answer; Abort also ends the game.
int ErrorBox(const char* text);
// The same box with the text followed by " (number)".
void ErrorBoxNum(const char* text, int number);

// The program's entry and its window thread.
#pragma once

// Runs the program; returns its exit status.
int WinMain();
// Asks the window thread to run the shutdown sequence. Callable from any thread.
void PostQuit();
// 1 once the shutdown sequence has begun.
int IsShuttingDown();

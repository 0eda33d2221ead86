// The program's start-up: the engine's, then what the game needs before its thread runs (the
// script text, the shared interface pictures), then the game thread. The shell runs it as the
// window is created.
#pragma once

// Runs the program; returns its exit status.
int WinMain();
// 0 when ready, else the number of the failed step (1, 3 or 4).
int StartUp();

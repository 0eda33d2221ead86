// The script text of the interpreter.
#pragma once

class mytext01 {
 public:
  // Reserves the buffers; 1 when the text buffer cannot be had.
  int Init();
  void Release();
  // The file name of the last script loaded ("" before any).
  const char* ScriptName();
};

extern mytext01 g_mytext01;

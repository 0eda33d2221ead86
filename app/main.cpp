/*
 * Hands control to WinMain, whose result becomes the process's exit status.
 */
#include "app/startup.h"

int main() {
  return WinMain();
}

// Where the program's error reports go: the error boxes, unless a test puts recorders in their
// place. The script's reports come here too, with their location added; the two below need none,
// so the screens below the script report them here directly. Any thread.
#pragma once

struct reportboxes {
  int (*box)(const char* text);
  void (*box_num)(const char* text, int number);
  void (*box2)(const char* text, const char* second);
};

// Null restores the error boxes.
void SetReportBoxes(const reportboxes* boxes);
const reportboxes& ReportBoxes();

// The interface pictures could not be read.
void ReportResource();
// A file the player's action needed (a save) failed: message + name.
void ReportFileBox(const char* message, const char* name);

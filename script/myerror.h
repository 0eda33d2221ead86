// The script error reports: one function per message, each shown at once in an error box; the
// caller then goes on. Most add the location: the script name, the line number (from 1) and the
// current line's text.
#pragma once

#include <cstdint>

#include "engine/reportboxes.h"

namespace myerror {

// Message + name, a newline and the location.
void ShowWithName(const char* message, const char* name);
// Message + n in decimal, a newline and the location.
void ShowWithNumber(const char* message, int32_t n);
// Message, a newline and the location.
void ShowWithLocation(const char* message);

// Expressions.
void Internal();
void UndefinedVariable(const char* name);
void ArrayDefinition(const char* operand);
void StorageExceeded(int32_t n);
void TooManyOperations(int32_t n);
void ExpressionTooComplex(int32_t n);
void RecordTooComplex(int32_t n);
void CellCountExceeded(int32_t n);
void CellCountWrong();
void NoLeftSide();
// Indentation blocks.
void InputError(int32_t n);
void InputOverLimit(int32_t n);
// Jumps and labels.
void JumpCall(const char* label);
void Jump(const char* label);
void ReturnWithoutCall(const char* word);
void JumpCode(int32_t n);
// Variables.
void ParameterCode(int32_t index);
void VariableRedefined(const char* name);
void ParameterLimit(int32_t n);
void CellCountBad();
// Script text: the line or token tables are full (n tells how far); the files do not fit the
// text buffer (name2 may be absent); a file cannot be opened or read.
void TextLineTable(int32_t n);
void TextCharTable(const char* name1, const char* name2);
void FileNotFound(const char* name);
// Screens and tables.
void Resource();
void FaceWindowNumber();
void FaceWindow();
void FileName();
void AIData();
void Parameter();
// A file the player's action needed (a save) failed: message + name, without a location.
void FileBox(const char* message, const char* name);

// Where the reports go: the error boxes unless a test puts recorders in their place.
using Boxes = reportboxes;
// Null restores the error boxes.
void SetBoxes(const Boxes* boxes);

}  // namespace myerror

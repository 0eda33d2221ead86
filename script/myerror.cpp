/*
 * Builds the text of each script error report and hands it to an error box. Messages that need the
 * script position pass through ShowWithName, ShowWithNumber or ShowWithLocation, which append
 * Location() and end in Show(); the others go straight to a box function, with a number or second
 * text as its own argument and no position. The position is read from g_mytext01 at the moment of
 * the call, so report before the program counter moves off the failing line. Nothing is returned,
 * so the caller decides how to go on.
 */
#include "script/myerror.h"

#include <cstdio>
#include <string>

#include "engine/reportboxes.h"
#include "engine/uustring.h"
#include "script/mytext01.h"

namespace {

// Asks for the boxes again at each report and keeps no copy here, so a change made through
// SetBoxes cannot leave a stale reference behind.
const reportboxes& Current() {
  return ReportBoxes();
}

// Script name, "の", line number, "行目", a newline and the line as written; empty when no line
// is current, and without the line text when it does not fit.
std::string Location() {
  const int32_t pc = g_mytext01.GetProgramCounter();
  uustring* line = g_mytext01.GetLine(pc);
  // The callers have already added their newline, so a report without a current line is the
  // message followed by an empty last line.
  if (!line) return "";
  uustring text(256);
  char number[16];
  // The counter starts at 0 and people count lines from 1: pc 0 prints "1". Sixteen bytes hold the
  // longest 32-bit value, 11 characters with its sign, and the terminator.
  std::snprintf(number, sizeof number, "%d", pc + 1);
  text.Set(g_mytext01.ScriptName());
  text.Append("\x82\xcc");  // の
  text.Append(number);
  text.Append("\x8ds\x96\xda\n");  // 行目
  // The whole capacity: the terminators that tokenizing wrote show as blanks.
  if (line->Data()) text.PutPrintable(line->Data(), text.GetLength(), line->Capacity());
  // The return type makes this a copy, taken before the local buffer is destroyed.
  return text.Data();
}

void Show(const std::string& text) {
  Current().box(text.c_str());
}

}  // namespace

namespace myerror {

void SetBoxes(const Boxes* boxes) {
  SetReportBoxes(boxes);
}

void ShowWithName(const char* message, const char* name) {
  // Starting from a std::string makes each + a concatenation instead of pointer arithmetic. A null
  // message or name counts as empty, because a std::string must not be built from null.
  Show(std::string(message ? message : "") + (name ? name : "") + "\n" + Location());
}

void ShowWithNumber(const char* message, int32_t n) {
  Show(std::string(message ? message : "") + std::to_string(n) + "\n" + Location());
}

void ShowWithLocation(const char* message) {
  Show(std::string(message ? message : "") + "\n" + Location());
}

void Internal() {
  Current().box(
      "\xa4\xba\xb3\xa1\xbf\xf9\xbb~\xb5o\xa5\xcd(mycalculate)");  // 內部錯誤發生(mycalculate)
}

void UndefinedVariable(const char* name) {
  // 使用未定義的變數(mycalculate)
  ShowWithName("\xa8\xcf\xa5\xce\xa5\xbc\xa9w\xb8q\xaa\xba\xc5\xdc\xbc\xc6(mycalculate)", name);
}

void ArrayDefinition(const char* operand) {
  // The literal is split because a hex escape takes every hex digit after it: joined, \xa6 and the
  // letter C would be read as one escape. Other split messages here need their break for the same
  // reason; keep it when editing the bytes.
  ShowWithName(
      "\xb0t\xa6"
      "C\xa9w\xb8q\xa6\xb3\xbb~(mycalculate)",
      operand);  // 配列定義有誤(mycalculate)
}

void StorageExceeded(int32_t n) {
  // 超過存取量 (Big5), the Shift-JIS full stop, then 請增加存取量 (Big5)
  Current().box_num(
      "\xb6W\xb9L\xa6s\xa8\xfa\xb6q"
      "\x81"
      "B(mycalculate)"
      "\xbd\xd0\xbcW\xa5[\xa6s\xa8\xfa\xb6q",
      n);
}

void TooManyOperations(int32_t n) {
  // 操作訊息過量。請增加操作信息量
  Current().box_num(
      "\xbe\xde\xa7@\xb0T\xae\xa7\xb9L\xb6q\xa1"
      "C\xbd\xd0\xbcW\xa5[\xbe\xde\xa7@\xabH\xae\xa7\xb6q",
      n);
}

void ExpressionTooComplex(int32_t n) {
  // 計錄計算式過於複雜。請增加計算用紀錄量
  ShowWithNumber(
      "\xadp\xbf\xfd\xadp\xba\xe2\xa6\xa1\xb9L\xa9\xf3\xbd\xc6\xc2\xf8\xa1"
      "C\xbd\xd0\xbcW\xa5[\xadp\xba\xe2\xa5\xce\xac\xf6\xbf\xfd\xb6q",
      n);
}

void RecordTooComplex(int32_t n) {
  // 紀錄計算試過於複雜。
  ShowWithNumber(
      "\xac\xf6\xbf\xfd\xadp\xba\xe2\xb8\xd5\xb9L\xa9\xf3\xbd\xc6\xc2\xf8\xa1"
      "C",
      n);
}

void CellCountExceeded(int32_t n) {
  ShowWithNumber("\xae\xe6\xa4l\xbc\xc6\xb6W\xb9L", n);  // 格子數超過
}

void CellCountWrong() {
  // This message ends in its own newline and ShowWithLocation adds another, so a blank line stands
  // before the position.
  ShowWithLocation("\xae\xe6\xa4l\xbc\xc6\xa5\xd8\xa4\xa3\xb9\xef\n");  // 格子數目不對
}

void NoLeftSide() {
  ShowWithLocation(
      "\xa8S\xa6\xb3\xa5\xaa\xc3\xe4\xaa\xba\xb1"
      "a\xa4J\xa6\xa1\n");  // 沒有左邊的帶入式
}

void InputError(int32_t n) {
  ShowWithNumber("\xbf\xe9\xa4J\xbf\xf9\xbb~(myireko)", n);  // 輸入錯誤(myireko)
}

void InputOverLimit(int32_t n) {
  ShowWithNumber("\xbf\xe9\xa4J\xb6W\xb9L\xa4W\xad\xad(myireko)", n);  // 輸入超過上限(myireko)
}

void JumpCall(const char* label) {
  // The trailing blank is part of the message: ShowWithName puts nothing between message and name,
  // so label "a" ends the first line with "call a".
  ShowWithName("\xa2\xf2\xa2\xfd\xa2\xf5\xa2\xf8\xbf\xf9\xbb~call ", label);  // ｊｕｍｐ錯誤call
}

void Jump(const char* label) {
  ShowWithName("\xa2\xf2\xa2\xfd\xa2\xf5\xa2\xf8\xbf\xf9\xbb~ ", label);  // ｊｕｍｐ錯誤
}

void ReturnWithoutCall(const char* word) {
  ShowWithName("return \xa8S\xa6\xb3 call", word);  // return 沒有 call
}

void JumpCode(int32_t n) {
  Current().box_num("(myjump)", n);
}

void ParameterCode(int32_t index) {
  // ParameterLimit uses the same text; this one puts the number in the message, as in
  // "(myparameter)3", and adds the position, which tells the two apart.
  ShowWithNumber("(myparameter)", index);
}

void VariableRedefined(const char* name) {
  ShowWithName("\xc5\xdc\xbc\xc6\xad\xab\xbd\xc6\xa9w\xb8q", name);  // 變數重複定義
}

void ParameterLimit(int32_t n) {
  Current().box_num("(myparameter)", n);
}

void CellCountBad() {
  ShowWithLocation("\xae\xe6\xa4l\xbc\xc6\xa6\xb3\xbb~");  // 格子數有誤
}

void TextLineTable(int32_t n) {
  // 文字行數內部ｔａｂｌｅ超過上限(mytext01)
  Current().box_num(
      "\xa4\xe5\xa6r\xa6\xe6\xbc\xc6\xa4\xba\xb3\xa1\xa2\xfc\xa2\xe9\xa2\xea\xa2\xf4\xa2\xed\xb6W"
      "\xb9L\xa4W\xad\xad(mytext01)",
      n);
}

void TextCharTable(const char* name1, const char* name2) {
  // Joins the names with a comma: "a" and "b" give "a,b", while a null or empty second name leaves
  // "a" alone.
  std::string names = name1 ? name1 : "";
  if (name2 && name2[0]) names += std::string(",") + name2;
  // 文字字數超過ｔａｂｌｅ上限 (Big5), then the Shift-JIS full stop
  Current().box2(
      "\xa4\xe5\xa6r\xa6r\xbc\xc6\xb6W\xb9L\xa2\xfc\xa2\xe9\xa2\xea\xa2\xf4\xa2\xed\xa4W\xad\xad"
      "\x81"
      "B(mytext01)",
      names.c_str());
}

void FileNotFound(const char* name) {
  ShowWithName("\xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7", name);  // 找不到檔案
}

void Resource() {
  ReportResource();
}

void FaceWindowNumber() {
  ShowWithLocation("\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xb8\xb9\xbdX\xbf\xf9\xbb~");  // 臉部視窗號碼錯誤
}

void FaceWindow() {
  ShowWithLocation("\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xbf\xf9\xbb~");  // 臉部視窗錯誤
}

void FileName() {
  ShowWithLocation("\xc0\xc9\xa6W\xbf\xf9\xbb~");  // 檔名錯誤
}

void AIData() {
  Current().box("\xa4H\xa4u\xb4\xbc\xbcz\xb8\xea\xae\xc6\xbf\xf9\xbb~");  // 人工智慧資料錯誤
}

void Parameter() {
  ShowWithLocation("\xb0\xd1\xbc\xc6\xbf\xf9\xbb~");  // 參數錯誤
}

void FileBox(const char* message, const char* name) {
  // Bypasses Location(), since the script line current at that time need not be related to the
  // file that failed.
  ReportFileBox(message, name);
}

}  // namespace myerror

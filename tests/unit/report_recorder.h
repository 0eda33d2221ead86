// Takes the script error reports in place of the error boxes while it lives. Each report is kept
// as the box would show it, after the name of the box: "box:", "num:" (text " (n)") or "two:".
#pragma once

#include <string>
#include <vector>

#include "script/myerror.h"

class ReportRecorder {
 public:
  ReportRecorder() {
    Reports().clear();
    myerror::SetBoxes(&kBoxes);
  }
  ~ReportRecorder() { myerror::SetBoxes(nullptr); }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  // The reports since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(Reports());
    return taken;
  }
  // The same, each cut before its first newline (the message and its argument).
  std::vector<std::string> TakeHeads() {
    std::vector<std::string> heads = Take();
    for (std::string& h : heads) h = h.substr(0, h.find('\n'));
    return heads;
  }

 private:
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }
  static int Box(const char* text) {
    Reports().push_back(std::string("box:") + text);
    return 5;
  }
  static void BoxNum(const char* text, int n) {
    Reports().push_back(std::string("num:") + text + " (" + std::to_string(n) + ")");
  }
  static void Box2(const char* text, const char* second) {
    Reports().push_back(std::string("two:") + text + second);
  }
  static constexpr myerror::Boxes kBoxes = {&Box, &BoxNum, &Box2};
};

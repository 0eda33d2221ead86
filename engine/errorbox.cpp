/*
 * Shows failures in a modal box and sends diagnostics to standard error or the trace. The numbered
 * and joined variants only build their text and then call ErrorBox, so Abort is handled in one
 * place. Null texts count as empty here, except in StderrNote, which passes its pointer on
 * unchanged.
 */
#include "engine/errorbox.h"

#include <cstdio>
#include <string>

#include "engine/shell.h"
#include "engine/uustring.h"
#include "platform/pf_dialog.h"
#include "platform/pf_trace.h"

namespace {

constexpr char kErrorCaption[] = "\x83G\x83\x89\x81[";  // エラー

}  // namespace

int ErrorBox(const char* text) {
  // No owner window: the box must not wait for the window thread, which may be shutting down.
  int answer = pf::MessageBox(text ? text : "", kErrorCaption, pf::CodePage::kShiftJis,
                              pf::kMbAbortRetryIgnore | pf::kMbIconWarning | pf::kMbSystemModal);
  // AbortRun posts the quit and sets flags, then returns, so the caller still gets the answer and
  // runs on.
  if (answer == kIdAbort) AbortRun();
  return answer;
}

void ErrorBoxNum(const char* text, int number) {
  char buf[256];
  int n = std::snprintf(buf, sizeof buf, "%s (%d)", text ? text : "", number);
  if (n >= static_cast<int>(sizeof buf)) {
    // Cut before a two-byte character that lost its second byte.
    int len = 0;
    // Steps whole characters from the start, since a byte's role depends on those before it. A
    // lead byte at 254 would need 256 bytes, over the limit of 255, so the text ends at 254.
    while (len < static_cast<int>(sizeof buf) - 1) {
      int step = uustring::IsLead(static_cast<uint8_t>(buf[len])) ? 2 : 1;
      if (len + step > static_cast<int>(sizeof buf) - 1) break;
      len += step;
    }
    buf[len] = '\0';
  }
  ErrorBox(buf);
}

void ErrorBox2(const char* text, const char* second) {
  std::string joined = text ? text : "";
  joined += second ? second : "";
  ErrorBox(joined.c_str());
}

void StderrNote(const char* text) {
  pf::StderrLine(text, pf::CodePage::kBig5);
}

void TraceLog(const char* message, std::span<const TraceValue> values) {
  std::string line = message ? message : "";
  for (const TraceValue& v : values) {
    line += ' ';
    line += v.text ? std::string(v.text) : std::to_string(v.number);
  }
  pf::AppendTrace(line);
}

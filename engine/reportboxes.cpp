/*
 * Routes error reports through a replaceable table of three functions. The pointer is atomic, so
 * threads can swap and read it, but the table itself is not copied and must outlive its use.
 */
#include "engine/reportboxes.h"

#include <atomic>

#include "engine/errorbox.h"

namespace {

const reportboxes kErrorBoxes = {&ErrorBox, &ErrorBoxNum, &ErrorBox2};
std::atomic<const reportboxes*> g_boxes{&kErrorBoxes};

}  // namespace

void SetReportBoxes(const reportboxes* boxes) {
  g_boxes = boxes ? boxes : &kErrorBoxes;
}

const reportboxes& ReportBoxes() {
  return *g_boxes.load();
}

void ReportResource() {
  // 無法讀取ｒｅｓｏｕｒｃｅ(myresorce)
  ReportBoxes().box(
      "\xb5L\xaak\xc5\xaa\xa8\xfa\xa2\xfa\xa2\xed\xa2\xfb\xa2\xf7\xa2\xfd\xa2\xfa\xa2\xeb\xa2\xed"
      "(myresorce)");
}

void ReportFileBox(const char* message, const char* name) {
  ReportBoxes().box2(message ? message : "", name ? name : "");
}

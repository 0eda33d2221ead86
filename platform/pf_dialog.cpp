#include "platform/pf_dialog.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pf_env.h"
#include "platform/pf_system.h"

namespace pf {

struct DialogImpl {
  bool ended = false;
  intptr_t result = -1;
};

namespace {

std::mutex g_stderr_mu;

void ToStderr(const std::string& caption, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_stderr_mu);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

inline constexpr int kNotShown = -2;

// SDL's box; the id of the button pressed (-1 when it was closed without one), or kNotShown.
int ShowSdlBox(const std::string& caption, const std::string& text, uint32_t flags,
               const std::vector<SDL_MessageBoxButtonData>& buttons) {
  if (IsHeadlessVideo()) return kNotShown;
  SDL_MessageBoxData data{};
  data.flags = flags;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return kNotShown;
  return pressed;
}

}  // namespace

BoxAnswer HeadlessAnswer() {
  std::string v = Env("VELL02_ERRORBOX");
  if (v == "abort") return BoxAnswer::kAbort;
  if (v == "retry") return BoxAnswer::kRetry;
  return BoxAnswer::kIgnore;
}

int MessageBox(const char* text, const char* caption, CodePage cp, uint32_t type) {
  std::string t = ToUtf8(cp, text ? text : "");
  std::string c = ToUtf8(cp, caption ? caption : "");
  ToStderr(c, t);
  bool ari = (type & 0xF) == kMbAbortRetryIgnore;
  std::vector<SDL_MessageBoxButtonData> buttons;
  if (ari) {
    buttons = {{0, kIdAbort, "Abort"},
               {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdRetry, "Retry"},
               {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdIgnore, "Ignore"}};
  } else {
    buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                kIdOk, "OK"}};
  }
  uint32_t flags = (type & 0xF0) == kMbIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
  int pressed = ShowSdlBox(c, t, flags, buttons);
  if (pressed > 0) return pressed;
  if (!ari) return kIdOk;
  if (pressed == -1) return kIdIgnore;
  switch (HeadlessAnswer()) {
    case BoxAnswer::kAbort:
      return kIdAbort;
    case BoxAnswer::kRetry:
      return kIdRetry;
    case BoxAnswer::kIgnore:
      break;
  }
  return kIdIgnore;
}

intptr_t DialogBox(Hwnd, const DialogTemplate& dialog, DlgProc proc) {
  if (!proc) return -1;
  DialogImpl dlg;
  proc(&dlg, kWmInitDialog, 0, 0);
  if (dlg.ended) return dlg.result;
  std::string caption = ToUtf8(dialog.cp, dialog.caption ? dialog.caption : "");
  std::string text = ToUtf8(dialog.cp, dialog.text ? dialog.text : "");
  std::vector<std::string> labels;
  std::vector<SDL_MessageBoxButtonData> buttons;
  labels.reserve(static_cast<size_t>(dialog.button_count));
  for (int i = 0; i < dialog.button_count; ++i) {
    labels.push_back(ToUtf8(dialog.cp, dialog.buttons[i].label));
  }
  for (int i = 0; i < dialog.button_count; ++i) {
    uint32_t flags = dialog.buttons[i].is_default ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    buttons.push_back({flags, dialog.buttons[i].id, labels[static_cast<size_t>(i)].c_str()});
  }
  // A box shows until a button ends the dialog; a headless run presses its one answer.
  for (int round = 0; round < 1000 && !dlg.ended; ++round) {
    ToStderr(caption, text);
    int pressed = ShowSdlBox(caption, text, SDL_MESSAGEBOX_INFORMATION, buttons);
    bool headless = pressed == kNotShown;
    if (headless) pressed = dialog.headless_ids[static_cast<int>(HeadlessAnswer())];
    if (pressed == -1) pressed = dialog.close_id;
    proc(&dlg, kWmCommand, MakeWParam(static_cast<uint32_t>(pressed), 0), 0);
    if (headless) break;
  }
  return dlg.ended ? dlg.result : -1;
}

void EndDialog(Hdlg dlg, intptr_t result) {
  if (!dlg) return;
  dlg->ended = true;
  dlg->result = result;
}

bool SetDlgItemText(Hdlg, int, const char*) {
  // The dialogs hold one fixed text and their buttons; no control takes a text.
  return false;
}

}  // namespace pf

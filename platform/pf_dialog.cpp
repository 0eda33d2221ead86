#include "platform/pf_dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pf_env.h"
#include "platform/pf_errorbox.h"
#include "platform/pf_system.h"
#include "platform/pf_window_internal.h"

namespace pf {

struct DialogImpl {
  bool ended = false;
  intptr_t result = -1;
  int edit_id = 0;
  std::string edit_text;  // Big5
  int x = 0;
  int y = 0;
};

namespace {

std::mutex g_stderr_mu;
// SDL's box reaches into the video subsystem's shared state: one at a time.
std::mutex g_box_mu;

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
  std::lock_guard<std::mutex> lock(g_box_mu);
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return kNotShown;
  return pressed;
}

std::unique_ptr<DialogImpl> NewDialog(const DialogTemplate& dialog) {
  auto dlg = std::make_unique<DialogImpl>();
  dlg->edit_id = dialog.edit_id;
  if (dlg->edit_id != 0) dlg->edit_text = FromUtf8(CodePage::kBig5, Env("VELL02_INPUTDLG"));
  return dlg;
}

// The button a headless run presses.
int HeadlessPress(const DialogImpl& dlg, const DialogTemplate& dialog) {
  if (dlg.edit_id == 0) return dialog.headless_ids[static_cast<int>(HeadlessAnswer())];
  if (Env("VELL02_INPUTDLG").empty()) return dialog.close_id;
  for (int i = 0; i < dialog.button_count; ++i) {
    if (dialog.buttons[i].is_default) return dialog.buttons[i].id;
  }
  return dialog.button_count > 0 ? dialog.buttons[0].id : dialog.close_id;
}

// The dialog's text, with what the edit control holds under it, since nobody can type into it.
std::string ShownText(const DialogImpl& dlg, const DialogTemplate& dialog) {
  std::string shown = ToUtf8(dialog.cp, dialog.text ? dialog.text : "");
  if (dlg.edit_id != 0) shown += "\n" + ToUtf8(CodePage::kBig5, dlg.edit_text);
  return shown;
}

std::string Caption(const DialogTemplate& dialog) {
  return ToUtf8(dialog.cp, dialog.caption ? dialog.caption : "");
}

int AbortPress(const DialogTemplate& dialog) {
  return dialog.headless_ids[static_cast<int>(BoxAnswer::kAbort)];
}

// Shows the dialog in SDL's box until a button ends it; a headless run presses its one answer.
void RunSdlDialog(DialogImpl& dlg, const DialogTemplate& dialog, DlgProc proc) {
  std::string caption = Caption(dialog);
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
  for (int round = 0; round < 1000 && !dlg.ended; ++round) {
    std::string shown = ShownText(dlg, dialog);
    ToStderr(caption, shown);
    int pressed = ShowSdlBox(caption, shown, SDL_MESSAGEBOX_INFORMATION, buttons);
    bool headless = pressed == kNotShown;
    if (headless) pressed = HeadlessPress(dlg, dialog);
    if (pressed == -1) pressed = dialog.close_id;
    proc(&dlg, kWmCommand, MakeWParam(static_cast<uint32_t>(pressed), 0), 0);
    if (headless) break;
  }
}

// Shows the dialog drawn in the owner until a button ends it. The window's closing, or a window
// that takes no more boxes, presses the Abort answer once and ends the showing.
void RunDrawnDialog(Hwnd owner, DialogImpl& dlg, const DialogTemplate& dialog, DlgProc proc) {
  BoxSpec spec;
  spec.caption = Caption(dialog);
  for (int i = 0; i < dialog.button_count; ++i) {
    spec.buttons.push_back({dialog.buttons[i].id, ToUtf8(dialog.cp, dialog.buttons[i].label)});
    if (dialog.buttons[i].is_default) spec.focus = i;
  }
  spec.escape_id = dialog.close_id;
  spec.close_id = AbortPress(dialog);
  for (int round = 0; round < 1000 && !dlg.ended; ++round) {
    spec.text = ShownText(dlg, dialog);
    ToStderr(spec.caption, spec.text);
    bool closed = false;
    int pressed = DrawnBox(owner, spec, &closed);
    if (pressed <= 0) {
      pressed = spec.close_id;
      closed = true;
    }
    proc(&dlg, kWmCommand, MakeWParam(static_cast<uint32_t>(pressed), 0), 0);
    if (closed) break;
  }
}

// Where the window is up, dialogs are drawn in it; SDL's box stands in only without one.
void RunDialog(DialogImpl& dlg, const DialogTemplate& dialog, DlgProc proc) {
  Hwnd window = IsHeadlessVideo() ? nullptr : MainWindow();
  if (window) {
    RunDrawnDialog(window, dlg, dialog, proc);
  } else {
    RunSdlDialog(dlg, dialog, proc);
  }
}

}  // namespace

BoxAnswer HeadlessAnswer() {
  std::string v = Env("VELL02_ERRORBOX");
  if (v == "abort") return BoxAnswer::kAbort;
  if (v == "retry") return BoxAnswer::kRetry;
  return BoxAnswer::kIgnore;
}

void StderrLine(const char* text, CodePage cp) {
  const std::string t = MixedToUtf8(text ? text : "", cp);
  std::lock_guard<std::mutex> lock(g_stderr_mu);
  std::fprintf(stderr, "%s\n", t.c_str());
  std::fflush(stderr);
}

int MessageBox(const char* text, const char* caption, CodePage cp, uint32_t type) {
  std::string t = MixedToUtf8(text ? text : "", cp);
  std::string c = MixedToUtf8(caption ? caption : "", cp);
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
  // Where the window is up, the box is drawn in it; SDL's box only stands in without one, and
  // on the window thread. Off it, a window going away takes no more boxes: they answer as if
  // closed with it.
  if (!IsHeadlessVideo()) {
    if (Hwnd w = MainWindow()) {
      const BoxSpec spec = MessageBoxSpec(c, t, ari);
      const int drawn = DrawnBox(w, spec);
      if (drawn > 0) return drawn;
      if (!IsWindowThread()) return spec.close_id;
    }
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

intptr_t DrawnDialogBox(Hwnd owner, const DialogTemplate& dialog, DlgProc proc) {
  if (!proc) return -1;
  std::unique_ptr<DialogImpl> dlg = NewDialog(dialog);
  proc(dlg.get(), kWmInitDialog, 0, 0);
  if (!dlg->ended) RunDrawnDialog(owner, *dlg, dialog, proc);
  return dlg->ended ? dlg->result : -1;
}

intptr_t DialogBox(Hwnd, const DialogTemplate& dialog, DlgProc proc) {
  if (!proc) return -1;
  std::unique_ptr<DialogImpl> dlg = NewDialog(dialog);
  proc(dlg.get(), kWmInitDialog, 0, 0);
  if (!dlg->ended) RunDialog(*dlg, dialog, proc);
  return dlg->ended ? dlg->result : -1;
}

Hdlg CreateDialog(Hwnd owner, const DialogTemplate& dialog, DlgProc proc) {
  if (!proc || !IsWindow(owner)) return nullptr;
  std::shared_ptr<DialogImpl> dlg = NewDialog(dialog);
  proc(dlg.get(), kWmInitDialog, 0, 0);
  // The dialog lives in its queued answer: it goes with it, answered or refused at shutdown.
  bool queued = PostWindowCall(owner, [dlg, dialog, proc] {
    if (!dlg->ended) RunDialog(*dlg, dialog, proc);
  });
  return queued ? dlg.get() : nullptr;
}

void EndDialog(Hdlg dlg, intptr_t result) {
  if (!dlg) return;
  dlg->ended = true;
  dlg->result = result;
}

bool SetDlgItemText(Hdlg dlg, int id, const char* text) {
  if (!dlg || id == 0 || id != dlg->edit_id) return false;
  dlg->edit_text = text ? text : "";
  return true;
}

int GetDlgItemText(Hdlg dlg, int id, char* out, int n) {
  if (!out || n <= 0) return 0;
  out[0] = '\0';
  if (!dlg || id == 0 || id != dlg->edit_id) return 0;
  const size_t len = FittingBytes(dlg->edit_text, static_cast<size_t>(n - 1));
  std::memcpy(out, dlg->edit_text.data(), len);
  out[len] = '\0';
  return static_cast<int>(len);
}

void MoveDialog(Hdlg dlg, int x, int y) {
  if (!dlg) return;
  dlg->x = x;
  dlg->y = y;
}

}  // namespace pf

/*
 * Runs the slot screen and moves the game's variables to and from numbered save files. Open scans
 * the slots into slots_ and copies them to the list rows before the frame slides in, and Update
 * then carries state_ from kOpening to kOpen and from kClosing to kClosed. ConfirmStep turns the
 * chosen row into script variables through Decide, and the picked slot number is what
 * WriteSaveFile and ReadSaveFile take. The redraw passes follow state_: a moving frame is drawn
 * with the list on it, while an open one is already part of the background and just the list is
 * drawn.
 */
#include "game/frmsaveload.h"

#include <cstdio>
#include <cstring>

#include "engine/mypath.h"
#include "engine/reportboxes.h"
#include "engine/scriptvars.h"
#include "engine/uucomplemented.h"
#include "engine/uufile.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "platform/pf_file.h"
#include "screens/frmmenubar.h"

frmsaveload g_frmsaveload;

namespace {

constexpr int32_t kListX = 152, kListY = 41;
constexpr int32_t kNameSize = 256;
// No save the store can write comes near this; anything larger is not a save.
constexpr int64_t kMostBytes = 64 << 20;
// The fifth line of a save starts with this, readable or complemented, which is how ParseSaveFile
// tells the two kinds of file apart.
constexpr std::string_view kDumpHead = "ParamMax=";

// 無法寫入存檔, 找不到存檔, 存檔已損毀 (Big5), each followed by the file name.
constexpr char kWriteFailed[] = "\xb5L\xaak\xbcg\xa4J\xa6s\xc0\xc9 ";
constexpr char kMissing[] = "\xa7\xe4\xa4\xa3\xa8\xec\xa6s\xc0\xc9 ";
constexpr char kDamaged[] = "\xa6s\xc0\xc9\xa4w\xb7l\xb7\xb4 ";

void SetIntVariable(const char* name, int32_t value) {
  ScriptVars().SetInt(name, value, 0);
}

// The decimal number a line starts with (blanks and a sign allowed), as the old atoi reading.
int64_t LeadingNumber(std::string_view s) {
  // Text without digits gives 0, and reading stops at the first byte that is not a digit, so
  // "12abc" gives 12.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Stopping here keeps v below about ten times this limit, far inside 64 bits. The exact value
    // no longer matters, because ParseSlotDate turns anything outside 0 to 99 into 0.
    if (v > 1000000000) break;
  }
  return negative ? -v : v;
}

// Line 3 becomes a script path: a bare name only. A byte above 0x80 starts a two-byte
// character, whose second byte may be the backslash's.
bool IsBareName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  // Neither is ever the second byte of a character, so a lead byte cannot hide one.
  if (name.find_first_of("/:") != std::string_view::npos) return false;
  // Walks by character, not by byte: in the pair A5 5C the 5C belongs to the character and is
  // skipped, while a 5C standing alone is a path separator and fails. An empty name passes.
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<uint8_t>(name[i]);
    if (b == '\\') return false;
    // A lead byte at the very end moves i past the size, which just ends the loop.
    if (b > 0x80) ++i;
  }
  return true;
}

}  // namespace

frmsaveload::frmsaveload() {
  script_name_.Create(kNameSize);
  label_name_.Create(kNameSize);
}

int frmsaveload::Load() {
  frames_.DeleteAll();
  // The order matters: frame_index_ picks element 0 for loading and element 1 for saving.
  uusprite* load = frames_.AddNew();
  uusprite* save = frames_.AddNew();
  if (load->AddFrame(g_mypath.ImgFrm("frmload1")) != 0) return 1;
  if (save->AddFrame(g_mypath.ImgFrm("frmsave1")) != 0) return 2;
  if (list_.Load() != 0) return 3;
  list_.SetOrigin(kListX, kListY);
  for (frmsaveslot& s : slots_) s = frmsaveslot{};
  frame_index_ = 0;
  return 0;
}

// The script and label names and load_failed_ survive this; with state_ closed, the redraw passes
// do nothing.
void frmsaveload::Release() {
  frames_.DeleteAll();
  list_.Release();
  for (frmsaveslot& s : slots_) s = frmsaveslot{};
  state_ = kClosed;
  save_mode_ = 0;
  frame_index_ = 0;
}

// --- the words

void frmsaveload::Open() {
  state_ = kOpening;
  // Update counts this down once the slide is over, so the frame is drawn four times at rest
  // before the state becomes kOpen.
  countdown_ = 4;
  // Frame() is whichever window frame_index_ selects at this moment, and that one gets the motion.
  if (uusprite* frame = Frame()) {
    frame->SetPosition(0, 0);
    frame->MoveEaseOut(frame_x_, -frame->GetSize().y, frame_x_, frame_y_, g_uuwaitscale.Scale(8));
  }
  list_.ResetForOpen();
  SetCancel(0);
  // Has to come before FillRows, which copies what the scan left in slots_.
  ScanSaveFiles();
  FillRows();
}

// Starts the slide up; save_mode_ and frame_index_ must stay as they are meanwhile, because the
// same window is still being drawn. Update resets them once the countdown set here has run out.
void frmsaveload::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  if (uusprite* frame = Frame()) {
    frame->MoveEaseIn(frame_x_, frame_y_, frame_x_, -frame->GetSize().y, g_uuwaitscale.Scale(8));
  }
  // The frame and the rows were drawn into the background: it is made afresh.
  g_frmmenubar.ApplyScreenMode();
}

// Call this before Open: Open gives its slide to the current frame, and a later switch would leave
// the save window without one.
void frmsaveload::SetSaveMode() {
  list_.SetSaveMode(1);
  save_mode_ = 1;
  frame_index_ = 1;
}

// Rows count from 0 and slots from 1, so row 0 gives 1 and row 17 gives 18. The 0 for no row makes
// SlotFileName return an empty name, on which writing and reading fail without touching a file.
int32_t frmsaveload::GetPickedSlot() const {
  const int32_t row = list_.GetCurrentRow();
  return row >= 0 && row < kSlots ? row + 1 : 0;
}

std::string frmsaveload::SlotFileName(int32_t slot) {
  if (slot < 1 || slot > kSlots) return {};
  // Slot 7 gives "zzzcor07.txt", 12 characters and the terminator, so 16 bytes are enough.
  char name[16];
  std::snprintf(name, sizeof name, "zzzcor%02d.txt", static_cast<int>(slot));
  return name;
}

// A null name is stored as an empty one. Setting names also clears the mark of an earlier failed
// load.
void frmsaveload::SetLoadScriptName(const char* script, const char* label) {
  script_name_.Set(script ? script : "");
  label_name_.Set(label ? label : "");
  load_failed_ = 0;
}

// Keeps the member and the script variable "cancel" equal; change them through here.
void frmsaveload::SetCancel(int32_t flag) {
  cancel_result_ = flag;
  SetIntVariable("cancel", flag);
}

// --- the files

int frmsaveload::WriteSaveFile(int32_t slot) {
  // A slot outside the range fails here without a message box.
  const std::string name = SlotFileName(slot);
  if (name.empty()) return 1;
  uufile file;
  pf::File& handle = file.Handle();
  bool ok = handle.Open(name, pf::File::Mode::kReplace);
  if (ok) {
    // Two 32-bit numbers take at most 11 characters each and the line ends 4, so 26 and the
    // terminator fit.
    char line[48];
    // Month and day stay plain text although the name lines below are complemented, so
    // ScanSaveFiles can read them from the first bytes without decoding.
    const int n = std::snprintf(line, sizeof line, "%d\r\n%d\r\n",
                                static_cast<int>(ScriptVars().GetInt("month", 0)),
                                static_cast<int>(ScriptVars().GetInt("day", 0)));
    // The chain stops at the first step that fails, and Commit stands last so that a partly
    // written file does not replace the old save.
    ok = file.Write(line, n) == n &&
         WriteComplementedLine(file, script_name_.Data(), script_name_.GetLength()) == 0 &&
         WriteComplementedLine(file, label_name_.Data(), label_name_.GetLength()) == 0 &&
         ScriptVars().WriteDump(file) == 0 && handle.Commit();
  }
  if (!ok) {
    // Closing an unfinished replacement removes it; the old save stays as it was.
    handle.Close();
    ReportFileBox(kWriteFailed, name.c_str());
    return 1;
  }
  return 0;
}

void frmsaveload::LoadFailed(const char* message, const std::string& name) {
  load_failed_ = 1;
  ReportFileBox(message, name.c_str());
}

int frmsaveload::ReadSaveFile(int32_t slot) {
  // Nothing of the game's state but load_failed_ changes until the file has been read and parsed
  // in full; the names and variables are set after that.
  const std::string name = SlotFileName(slot);
  if (name.empty()) {
    load_failed_ = 1;
    return 1;
  }
  pf::File file;
  if (!file.Open(name, pf::File::Mode::kRead)) {
    LoadFailed(kMissing, name);
    return 1;
  }
  std::string bytes;
  const int64_t size = file.Size();
  // Tested before the resize: a negative size would turn into a huge unsigned one.
  bool read = size >= 0 && size <= kMostBytes;
  if (read) {
    bytes.resize(static_cast<size_t>(size));
    // A short read counts as damage, even if the bytes that arrived would parse.
    read = file.Read(bytes.data(), bytes.size()) == size;
  }
  file.Close();
  frmsavecontents contents;
  if (!read || !ParseSaveFile(bytes, contents)) {
    LoadFailed(kDamaged, name);
    return 1;
  }
  script_name_.Set(contents.script.c_str());
  label_name_.Set(contents.label.c_str());
  // The lines go in one by one in file order; they were collected and counted beforehand, so no
  // format error can stop this halfway.
  for (const std::string& line : contents.dump) ScriptVars().AssignDumpLine(line);
  load_failed_ = 0;
  return 0;
}

// Expects five head lines and then exactly as many variable lines as the fifth announces:
// "ParamMax=12" needs 17 lines in all. When it returns false, out may already be partly filled, so
// use it only after true.
bool frmsaveload::ParseSaveFile(std::string_view bytes, frmsavecontents& out) {
  std::vector<std::string_view> lines;
  for (size_t i = 0; i < bytes.size();) {
    const size_t end = bytes.find("\r\n", i);
    if (end == std::string_view::npos) return false;  // a line without its line end: cut
    lines.push_back(bytes.substr(i, end - i));
    i = end + 2;
  }
  if (lines.size() < 5) return false;
  std::string head;
  if (lines[4].starts_with(kDumpHead)) {
    out.plain = 1;
    head = lines[4];
  } else {
    // Not readable as it stands, so the line is decoded and must then show the same head; anything
    // else is not a save.
    DecodeComplementedLine(lines[4], head);
    if (!std::string_view(head).starts_with(kDumpHead)) return false;
    out.plain = 0;
  }
  const std::string_view count_text = std::string_view(head).substr(kDumpHead.size());
  // Nine digits at most keep the sum below a billion, so it cannot wrap.
  if (count_text.empty() || count_text.size() > 9) return false;
  size_t count = 0;
  for (char c : count_text) {
    if (c < '0' || c > '9') return false;
    count = count * 10 + static_cast<size_t>(c - '0');
  }
  // Comparing before the resize below means a wrong count cannot ask for more strings than the
  // file has lines.
  if (lines.size() - 5 != count) return false;
  // Reads out.plain, so it can be used only after the fifth line has settled which kind of file
  // this is.
  auto text = [&out](std::string_view raw, std::string& into) {
    if (out.plain) {
      into.assign(raw);
    } else {
      DecodeComplementedLine(raw, into);
    }
  };
  text(lines[2], out.script);
  if (!IsBareName(out.script)) return false;
  text(lines[3], out.label);
  out.dump.resize(count);
  for (size_t i = 0; i < count; ++i) text(lines[5 + i], out.dump[i]);
  return true;
}

// Works on a cut piece of the file: "9\r\n14\r\n" gives month 9 and day 14, and "120" as a first
// line gives month 0.
void frmsaveload::ParseSlotDate(std::string_view head, int32_t& month, int32_t& day) {
  month = day = 0;
  const size_t first = head.find("\r\n");
  if (first == std::string_view::npos || first + 2 >= head.size()) return;
  std::string_view second = head.substr(first + 2);
  // Without a second line end the find gives npos and the rest of the piece is taken.
  second = second.substr(0, second.find("\r\n"));
  const int64_t m = LeadingNumber(head.substr(0, first));
  const int64_t d = LeadingNumber(second);
  month = m >= 0 && m <= 99 ? static_cast<int32_t>(m) : 0;
  day = d >= 0 && d <= 99 ? static_cast<int32_t>(d) : 0;
}

void frmsaveload::ScanSaveFiles() {
  for (int32_t slot = 1; slot <= kSlots; ++slot) {
    frmsaveslot& record = slots_[slot - 1];
    // Cleared first, so a slot whose file has gone since the last scan becomes empty again.
    record = frmsaveslot{};
    const std::string name = SlotFileName(slot);
    pf::LocalTime written;
    // A file whose write time cannot be read is treated as an empty slot.
    if (!pf::FileExists(name) || !pf::FileLastWrite(name, written)) continue;
    record.used = 1;
    record.year = written.year;
    record.month = written.month;
    record.day = written.day;
    // Only the first two lines count; two numbers and their line ends fit in this.
    char head[64] = {};
    pf::File file;
    // The slot stays used with a game date of 0, so saving over it still sets "overwrite". Damage
    // further down the file is not noticed until ReadSaveFile.
    if (!file.Open(name, pf::File::Mode::kRead)) continue;
    const int64_t n = file.Read(head, sizeof head);
    if (n > 0) {
      ParseSlotDate(std::string_view(head, static_cast<size_t>(n)), record.game_month,
                    record.game_day);
    }
  }
}

void frmsaveload::FillRows() {
  for (int32_t i = 0; i < kSlots; ++i) {
    const frmsaveslot& s = slots_[i];
    // The setters below take no row number and work on the row chosen here, so this comes first.
    list_.SetRowIndex(i);
    list_.SetRowGameDate(s.game_month, s.game_day);
    list_.SetRowFileDate(s.year, s.month, s.day);
    list_.SetRowEmpty(s.used ? 0 : 1);
  }
}

void frmsaveload::Decide() {
  // Cleared first, so it stays 0 when loading or when no row is picked.
  SetIntVariable("overwrite", 0);
  const int32_t row = list_.GetCurrentRow();
  // A save shows the game's present date, a load the date found in the slot. Slots hold no week,
  // hence the 0 in the load branch.
  if (save_mode_) {
    week_ = ScriptVars().GetInt("week", 0);
    day_ = ScriptVars().GetInt("day", 0);
    month_ = ScriptVars().GetInt("month", 0);
    ScriptVars().SetDateText("saveload.date", month_, day_, week_);
    const pf::LocalTime now = pf::LocalNow();
    list_.SetPickDates(now.year, now.month, now.day, month_, day_, week_);
    if (row >= 0 && row < kSlots) SetIntVariable("overwrite", slots_[row].used);
  } else if (row >= 0 && row < kSlots) {
    ScriptVars().SetDateText("saveload.date", slots_[row].game_month, slots_[row].game_day, 0);
  }
}

// --- the frame loop

void frmsaveload::MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal) {
  list_.MoveCursor(mouse, vertical, horizontal);
}

// Ends the choice at once, without the blink that the list's own cancel button goes through in
// ConfirmStep.
void frmsaveload::CancelSelect() {
  SetCancel(1);
  list_.EndSelect();
}

int frmsaveload::ConfirmStep(int confirm) {
  // Two phases share this call: first a confirm starts the blink, then later calls ignore confirm
  // and wait for the blink to finish. The result is 1 in a single call, after which the first
  // phase applies again.
  if (!list_.IsConfirmBlinking()) {
    if (!confirm || !list_.IsSelecting()) return 0;
    if (list_.IsRowSelected()) {
      // An empty slot has nothing to load: the list keeps selecting.
      if (!save_mode_ && !list_.RowHasFile(list_.GetCurrentRow())) return 0;
      list_.EndSelect();
      // Runs as the blink starts, so the date and "overwrite" are set well before the caller gets
      // its 1.
      Decide();
    } else if (list_.IsCancelFocused()) {
      list_.EndSelect();
    } else {
      return 0;
    }
    list_.StartConfirmBlink();
    return 0;
  }
  if (!list_.IsConfirmDone()) return 0;
  // "cancel" is set here and not when the button was confirmed, so it changes together with the
  // end of the choice.
  if (list_.IsCancelFocused()) SetCancel(1);
  list_.EndConfirmBlink();
  return 1;
}

// Marks where things stood before this frame's drawing; AddNewRects marks where they were drawn.
// While the window slides its own rectangle stands for the list too.
void frmsaveload::AddOldRects() {
  if (state_ == kOpen) {
    for (int32_t i = 0; i < kSlots; ++i) g_frmmenubar.InsertRectToTable(list_.Row(i)->GetRect());
    g_frmmenubar.InsertRectToTable(list_.CancelButton().GetDirtyRect());
  } else if (state_ != kClosed) {
    if (uusprite* frame = Frame()) g_frmmenubar.InsertRectToTable(frame->GetDirtyRect());
  }
}

void frmsaveload::CutOpaqueArea() {
  // An open window is not drawn by Update, so it may not cut anything from the table.
  if (state_ != kOpening && state_ != kClosing) return;
  if (uusprite* frame = Frame()) g_frmmenubar.CutRectFromTable(frame->GetMotionRect());
}

void frmsaveload::AddNewRects() {
  if (state_ == kOpen) {
    for (int32_t i = 0; i < kSlots; ++i) g_frmmenubar.InsertRectToTable(list_.Row(i)->GetRect());
    g_frmmenubar.InsertRectToTable(list_.CancelButton().drawn);
  } else if (state_ != kClosed) {
    if (uusprite* frame = Frame()) g_frmmenubar.InsertRectToTable(frame->drawn);
  }
}

void frmsaveload::Update() {
  uusprite* target = g_frmmenubar.GetBackBuffer();
  uusprite* frame = Frame();
  if (state_ == kOpen) {
    list_.Draw(target);
    return;
  }
  if ((state_ != kOpening && state_ != kClosing) || !frame) return;
  const bool moving = !frame->IsMotionDone();
  if (state_ == kClosing && !moving) {
    // These frames draw nothing, which lets the window's last rectangles be repaired before the
    // state becomes kClosed.
    if (countdown_-- == 1) {
      state_ = kClosed;
      list_.SetSaveMode(0);
      save_mode_ = 0;
      // Back to the load window, so the next Open is a load unless SetSaveMode is called again.
      frame_index_ = 0;
      list_.ClearBlink();
    }
    return;
  }
  const uupoint p = frame->GetMotionPoint();
  // The list rides on the window: with the frame at (0, -200) its origin is (152, -159).
  list_.SetOrigin(p.x + kListX, p.y + kListY);
  frame->DrawAuto(target);
  list_.DrawAll(target);
  // The countdown stands last in the condition so that it runs only after the slide has ended.
  if (state_ == kOpening && !moving && countdown_-- == 1) {
    state_ = kOpen;
    // Window first, rows over it. From the next frame on just the changing list is drawn on top of
    // this background.
    g_frmmenubar.DrawOnBackground(frame);
    list_.DrawAll(g_frmmenubar.GetBackground());
  }
}

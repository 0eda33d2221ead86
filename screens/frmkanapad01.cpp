/*
 * Runs an on-screen kana keyboard: HitTest finds the key under the mouse, Click acts on it, and
 * Update draws the key blocks with the hovered key lit. Typed characters go both into text_ and to
 * the message window, and the two must change together, since erasing takes the same two bytes
 * from each. Enter and Cancel hand the result to the script variables keyin.word and cancel and
 * end the selection. Open resets the text and the selecting flag, so BeginSelect belongs after it.
 */
#include "screens/frmkanapad01.h"

#include <cstdio>
#include <cstring>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "engine/uuini.h"
#include "engine/uurepairframes.h"
#include "screens/frmmenubar.h"
#include "screens/frmmes01.h"

frmkanapad01 g_frmkanapad01;

namespace {

constexpr int32_t kCellW = 31, kCellH = 30;
constexpr int32_t kButtonW = 90, kButtonH = 28;

// Key k types bytes 2k and 2k + 1 (Shift-JIS).
constexpr char kKana[] =
    // アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン
    "\x83"
    "A\x83"
    "C\x83"
    "E\x83G\x83I\x83J\x83L\x83N\x83P\x83R\x83T\x83V\x83X\x83Z\x83\\\x83^"
    "\x83`\x83"
    "c\x83"
    "e\x83g\x83i\x83j\x83k\x83l\x83m\x83n\x83q\x83t\x83w\x83z\x83}\x83~\x83\x80"
    "\x83\x81\x83\x82\x83\x84\x83\x86\x83\x88\x83\x89\x83\x8a\x83\x8b\x83\x8c\x83\x8d\x83\x8f"
    "\x83\x92\x83\x93"
    // ァィゥェォッャュョ゛゜ー～♀
    "\x83@\x83"
    "B\x83"
    "D\x83"
    "F\x83H\x83"
    "b\x83\x83\x83\x85\x83\x87\x81J\x81K\x81[\x81`\x81\x8a"
    // あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん
    "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3"
    "\x82\xb5\x82\xb7\x82\xb9\x82\xbb\x82\xbd\x82\xbf\x82\xc2\x82\xc4\x82\xc6\x82\xc8\x82\xc9"
    "\x82\xca\x82\xcb\x82\xcc\x82\xcd\x82\xd0\x82\xd3\x82\xd6\x82\xd9\x82\xdc\x82\xdd\x82\xde"
    "\x82\xdf\x82\xe0\x82\xe2\x82\xe4\x82\xe6\x82\xe7\x82\xe8\x82\xe9\x82\xea\x82\xeb\x82\xed"
    "\x82\xf0\x82\xf1"
    // ぁぃぅぇぉっゃゅょ゛゜ー～♀
    "\x82\x9f\x82\xa1\x82\xa3\x82\xa5\x82\xa7\x82\xc1\x82\xe1\x82\xe3\x82\xe5\x81J\x81K\x81[\x81`"
    "\x81\x8a";
// The 120 keys need 240 bytes plus the terminator, so a lost byte fails here. The literals are
// split where a letter from A to F follows an escape, because a hex escape swallows every hex
// digit after it: \x83A would be read as one number.
static_assert(sizeof kKana == 2 * frmkanapad01::kCharKeys + 1);

// ゛ turns a character of the first list into the one at the same place in the second.
constexpr char kDakutenBase[] =
    // ウカキクケコサシスセソタチツテトハヒフヘホ
    "\x83"
    "E\x83J\x83L\x83N\x83P\x83R\x83T\x83V\x83X\x83Z\x83\\\x83^\x83`\x83"
    "c\x83"
    "e\x83g"
    "\x83n\x83q\x83t\x83w\x83z"
    // かきくけこさしすせそたちつてとはひふへほ
    "\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb\x82\xbd"
    "\x82\xbf\x82\xc2\x82\xc4\x82\xc6\x82\xcd\x82\xd0\x82\xd3\x82\xd6\x82\xd9";
constexpr char kDakuten[] =
    // ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ
    "\x83\x94\x83K\x83M\x83O\x83Q\x83S\x83U\x83W\x83Y\x83[\x83]\x83_\x83"
    "a\x83"
    "d\x83"
    "f\x83h"
    "\x83o\x83r\x83u\x83x\x83{"
    // がぎぐげござじずぜぞだぢづでどばびぶべぼ
    "\x82\xaa\x82\xac\x82\xae\x82\xb0\x82\xb2\x82\xb4\x82\xb6\x82\xb8\x82\xba\x82\xbc\x82\xbe"
    "\x82\xc0\x82\xc3\x82\xc5\x82\xc7\x82\xce\x82\xd1\x82\xd4\x82\xd7\x82\xda";
// ゜: はひふへほハヒフヘホ into ぱぴぷぺぽパピプペポ.
constexpr char kHandakutenBase[] =
    "\x82\xcd\x82\xd0\x82\xd3\x82\xd6\x82\xd9\x83n\x83q\x83t\x83w\x83z";
constexpr char kHandakuten[] = "\x82\xcf\x82\xd2\x82\xd5\x82\xd8\x82\xdb\x83p\x83s\x83v\x83y\x83|";
// Voiced uses one index for both lists, so base and result must have the same length.
static_assert(sizeof kDakutenBase == sizeof kDakuten);
static_assert(sizeof kHandakutenBase == sizeof kHandakuten);

// The second row is for layout 2. Entries 0 to 3 place the character blocks and 4 to 6 the
// buttons, which stand at the same places in both layouts.
constexpr uupoint kOrigins[2][frmkanapad01::kParts] = {
    {{15, 65}, {201, 65}, {387, 65}, {573, 275}, {699, 547}, {699, 470}, {699, 427}},
    {{100, 76}, {266, 286}, {600, 76}, {435, 286}, {699, 547}, {699, 470}, {699, 427}},
};

// The voiced form of the two bytes at c by the lists, or null.
const char* Voiced(const char* c, const char* base, const char* voiced, size_t bytes) {
  // Steps of two bytes keep the search on whole characters, so a second byte is not mistaken for a
  // first one. カ is found at i = 2 in the base list, and the result points at ガ at i = 2 of the
  // other.
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    if (base[i] == c[0] && base[i + 1] == c[1]) return voiced + i;
  }
  return nullptr;
}

// The typed character joins the message window's queue, as text of its own.
void Echo(const char* c) {
  const char one[3] = {c[0], c[1], '\0'};
  g_frmmes01.AddText(one);
}

void SetCancel(int32_t value) {
  ScriptVars().SetInt("cancel", value, 0);
}

void SetWord(const char* text) {
  ScriptVars().SetString("keyin.word", text);
}

}  // namespace

int frmkanapad01::LoadIfEnabled() {
  // With KANJIPANEL off this succeeds with empty lists, which is why the code reading them checks
  // for null elements.
  if (!KANJIPANEL) return 0;
  return Load() != 0 ? 1 : 0;
}

int frmkanapad01::Load() {
  // A second call adds nothing, so the lists do not grow twice; Release clears the flag again.
  if (loaded_) return 0;
  loaded_ = 1;
  text_.fill('\0');
  length_ = 0;
  for (int32_t p = 0; p < kParts; ++p) origins_.AddNew();
  for (int32_t k = 0; k < kKeys; ++k) keys_.AppendNewRect();
  parts_.SetLimit(-1);
  lit_.SetLimit(-1);
  char name[16];
  for (int32_t p = 0; p < kParts; ++p) {
    // Part 0 loads namex01 and its lit twin namex01t.
    std::snprintf(name, sizeof name, "namex%02d", static_cast<int>(p + 1));
    uusprite* part = parts_.AddNew();
    if (part->AddFrame(g_mypath.ImgFrm(name)) != 0) return 2;
    std::snprintf(name, sizeof name, "namex%02dt", static_cast<int>(p + 1));
    uusprite* lit = lit_.AddNew();
    if (lit->AddFrame(g_mypath.ImgFrm(name)) != 0) return 3;
    // The buttons' parts 5 and 6 are opaque.
    if (p <= 4) {
      part->SetColorKeyFromCorner();
      lit->SetColorKeyFromCorner();
    }
  }
  selecting_ = 0;
  Layout(1);
  return 0;
}

void frmkanapad01::Release() {
  keys_.DeleteAll();
  origins_.DeleteAll();
  parts_.DeleteAllSprites2();
  lit_.DeleteAllSprites2();
  loaded_ = 0;
  state_ = kClosed;
  selecting_ = 0;
  hovered_ = -1;
  length_ = 0;
  text_.fill('\0');
}

int32_t frmkanapad01::PartOf(int32_t key) {
  if (key >= kCharKeys) return 4 + key - kCharKeys;
  const int32_t half = key / 60, k = key % 60;
  // Each half of 60 keys is a main block of 46 and a block of 14 small letters and marks. Key 50
  // is in part 1, key 70 in part 2, and key 121, a button, in part 5.
  return 2 * half + (k < 46 ? 0 : 1);
}

void frmkanapad01::Layout(int32_t layout) {
  // Any number other than 2 gives the first layout.
  const uupoint* origins = kOrigins[layout == 2 ? 1 : 0];
  for (int32_t p = 0; p < kParts; ++p) {
    if (uupoint* o = origins_.ElementAt(p)) *o = origins[p];
    if (uusprite* s = parts_.ElementAt(p)) s->SetPosition(origins[p].x, origins[p].y);
    if (uusprite* s = lit_.ElementAt(p)) s->SetPosition(origins[p].x, origins[p].y);
  }
  for (int32_t key = 0; key < kKeys; ++key) {
    uurect* r = keys_.ElementAt(key);
    if (!r) break;
    const uupoint o = origins[PartOf(key)];
    if (key >= kCharKeys) {
      *r = uurect{o.x, o.y, o.x + kButtonW, o.y + kButtonH};
      continue;
    }
    int32_t col = 0, row = 0;
    const int32_t k = key % 60;
    if (k < 46) {
      // Rows of 5; rows 7 and 9 hold only columns 0, 2 and 4.
      if (k < 35) {
        row = k / 5, col = k % 5;
      } else if (k < 38) {
        row = 7, col = 2 * (k - 35);
      } else if (k < 43) {
        row = 8, col = k - 38;
      } else {
        row = 9, col = 2 * (k - 43);
      }
    } else {
      // Rows of 5, 4 and 5.
      const int32_t s = k - 46;
      if (s < 5) {
        row = 0, col = s;
      } else if (s < 9) {
        row = 1, col = s - 5;
      } else {
        row = 2, col = s - 9;
      }
    }
    // Key 36 in the first layout has row 7 and column 2, so its cell starts at 15 + 62 = 77, 65 +
    // 210 = 275 and ends at 108, 305.
    const int32_t x = o.x + kCellW * col, y = o.y + kCellH * row;
    *r = uurect{x, y, x + kCellW, y + kCellH};
  }
}

void frmkanapad01::Open(int32_t layout) {
  Layout(layout);
  text_.fill('\0');
  length_ = 0;
  hovered_ = -1;
  // A cancel left from an earlier input is cleared before the new one starts.
  SetCancel(0);
  selecting_ = 0;
  state_ = kOpening;
  StartRepairFrames(countdown_);
}

void frmkanapad01::Close() {
  selecting_ = 0;
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

void frmkanapad01::BeginSelect() {
  SetWord("");
  // The flag stays up until Enter or Cancel is clicked, or until the pad is closed, opened again
  // or released.
  selecting_ = 1;
}

int frmkanapad01::IsSelecting() {
  return selecting_;
}

int frmkanapad01::IsOpen() {
  return state_ != kClosed ? 1 : 0;
}

int frmkanapad01::IsVisible() {
  return state_ == kOpening || state_ == kShown ? 1 : 0;
}

uurect frmkanapad01::KeyRect(int32_t key) const {
  const uurect* r = keys_.ElementAt(key);
  return r ? *r : uurect{};
}

uupoint frmkanapad01::Origin(int32_t part) const {
  const uupoint* p = origins_.ElementAt(part);
  return p ? *p : uupoint{};
}

void frmkanapad01::HitTest(const uupoint& mouse, uulogicalkey, uulogicalkey) {
  hovered_ = -1;
  int32_t key = 0;
  keys_.ForEach([&](uurect* r) {
    // Both edges count as inside, so neighbouring cells share a border line: x = 46 lies in keys 0
    // and 1 of the first layout. The test for -1 lets the lower key win.
    if (hovered_ == -1 && r->left <= mouse.x && mouse.x <= r->right && r->top <= mouse.y &&
        mouse.y <= r->bottom) {
      hovered_ = key;
    }
    ++key;
  });
}

void frmkanapad01::EraseLast() {
  // Every character takes two bytes, so a shorter text has nothing to erase.
  if (length_ < 2) return;
  g_frmmes01.EraseBack(2);
  length_ -= 2;
  text_[static_cast<size_t>(length_)] = '\0';
  text_[static_cast<size_t>(length_) + 1] = '\0';
}

void frmkanapad01::TypeKey() {
  if (hovered_ < 0 || hovered_ >= kCharKeys) return;
  const char* c = kKana + 2 * hovered_;
  // Keys 55 and 115 are the ゛ of the two halves, 56 and 116 the ゜. Either half's mark works on
  // both kana sets, as each list holds both.
  const bool dakuten = hovered_ == 55 || hovered_ == 115;
  const bool handakuten = hovered_ == 56 || hovered_ == 116;
  const char* voiced = nullptr;
  // After カ the ゛ key replaces it with ガ. When the last character has no voiced form, or there is
  // none, voiced stays null and the mark is typed as a character of its own.
  if ((dakuten || handakuten) && length_ >= 2) {
    const char* last = text_.data() + length_ - 2;
    voiced = dakuten ? Voiced(last, kDakutenBase, kDakuten, sizeof kDakutenBase - 1)
                     : Voiced(last, kHandakutenBase, kHandakuten, sizeof kHandakutenBase - 1);
  }
  // A voiced mark that replaces the last character does not lengthen the text.
  if (!voiced && length_ >= kMaxBytes) return;
  if (voiced) {
    // The character may still wait in the message window's queue: shown first, so that the
    // erase takes it and not text before it.
    g_frmmes01.ShowAll();
    EraseLast();
    // This points into the constant list and not into text_, so the erase above has not touched
    // it.
    c = voiced;
  }
  Echo(c);
  text_[static_cast<size_t>(length_)] = c[0];
  text_[static_cast<size_t>(length_) + 1] = c[1];
  length_ += 2;
}

int frmkanapad01::Click(int32_t lclick, int32_t, int32_t decide, int32_t) {
  // A left click and the decide input act alike on the hovered key, so HitTest has to run first.
  // The result is 1 only when Enter or Cancel has ended the input.
  if (!lclick && !decide) return 0;
  switch (hovered_) {
    case kEraseKey:
      if (length_ > 0) {
        g_frmmes01.ShowAll();
        EraseLast();
      }
      return 0;
    case kCancelKey:
      // The queued text is shown first, so that the erasing below finds all typed characters in
      // the message window.
      g_frmmes01.ShowAll();
      while (length_ > 0) EraseLast();
      SetCancel(1);
      // By now the loop has removed the typed text, so none of it reaches the script; cancel = 1
      // tells this case from Enter.
      SetWord(text_.data());
      selecting_ = 0;
      return 1;
    case kEnterKey:
      SetCancel(0);
      SetWord(text_.data());
      selecting_ = 0;
      return 1;
    case -1:
      return 0;
    default:
      TypeKey();
      return 0;
  }
}

void frmkanapad01::DrawHighlight(uusprite* back) {
  if (hovered_ < 0 || hovered_ >= kKeys) return;
  // When no key is hovered, the return above keeps the last rectangle, so AddOldRects still queues
  // the place where the highlight was.
  hovered_rect_ = KeyRect(hovered_);
  const int32_t part = PartOf(hovered_);
  uusprite* lit = lit_.ElementAt(part);
  if (!lit) return;
  if (hovered_ >= kCharKeys) {
    // A button is a whole part, so its lit picture is drawn complete.
    lit->Draw(back);
    return;
  }
  const uupoint o = Origin(part);
  const uurect& r = hovered_rect_;
  // The key's rectangle is moved into the block's own coordinates to cut the cell from the lit
  // picture. Key 36 of the first layout takes 62, 210 to 93, 240 and is drawn at 77, 275.
  lit->DrawPartAuto(back, uurect{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y},
                    uupoint{r.left, r.top});
}

void frmkanapad01::AddOldRects() {
  // Before Update this is still the highlight of the previous frame; AddNewRects, called after it,
  // queues the new one.
  g_frmmenubar.InsertRectToTable(hovered_rect_);
  parts_.ForEach([](uusprite* s) { g_frmmenubar.InsertRectToTable(s->GetDirtyRect()); });
}

void frmkanapad01::AddNewRects() {
  g_frmmenubar.InsertRectToTable(hovered_rect_);
  parts_.ForEach([](uusprite* s) { g_frmmenubar.InsertRectToTable(s->drawn); });
}

void frmkanapad01::Update() {
  if (state_ == kClosing) {
    // Nothing is drawn while closing, so the pad is gone from the first closing frame on.
    if (CountDownFrame(countdown_)) state_ = kClosed;
    return;
  }
  if (state_ == kOpening && CountDownFrame(countdown_)) state_ = kShown;
  if (state_ == kClosed) return;
  uusprite* back = g_frmmenubar.GetBackBuffer();
  parts_.ForEach([back](uusprite* s) { s->Draw(back); });
  // The highlight comes last because the parts would cover it.
  DrawHighlight(back);
}

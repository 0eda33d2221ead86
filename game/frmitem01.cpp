/*
 * Loads the item board's pictures, copies a page of an item table into fifteen slot records and
 * draws slots, item details and numbers into frame 0 of the board picture. Load has to succeed
 * first, since the slot records are made at its end. LoadBoard then replaces frame 0 and with it
 * whatever was drawn there, so it belongs before the drawing methods and before Open. SetSource or
 * BuildDressList chooses the table, FillPage copies from it, and DrawSlots and DrawDetail read the
 * copies. Numbers become lists of glyph positions first, in static functions that touch no member,
 * and DrawGlyphs then copies them from a digit strip.
 */
#include "game/frmitem01.h"

#include <cstdlib>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "game/frmcommand.h"
#include "screens/frmuiimage.h"

frmitem01 g_frmitem01;

namespace {

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0;
// The mask value that leaves the item picture nearly opaque over the board.
constexpr uint32_t kDetailMask = 0x161616;
// Indexed by type, which starts at 1, so entry 0 is a filler. Types 7 and 8 share a picture;
// LoadBoard adds a title to 8.
constexpr int32_t kTypes = 9;
constexpr const char* kBoardPictures[kTypes + 1] = {nullptr,    "it1gp",    "it1guest", "it1fenn",
                                                    "it1matsu", "it1tolve", "it1sv",    "it1goods",
                                                    "it1goods", "it1komi"};
// Open in the other source file fills the mask at the same point, written there as 198 and 85, so
// the two have to move together.
constexpr uupoint kDetailPicture{198, 85};

bool IsBagBoard(int32_t type) {
  return type == 7 || type == 8;
}

// The decimal digits of v (at least 0) from the units upwards; none for 0.
std::vector<int32_t> Digits(int64_t v) {
  // 1205 gives 5, 0, 2, 1. The empty result for 0 leaves it to the caller whether a zero is shown.
  std::vector<int32_t> out;
  for (; v > 0; v /= 10) out.push_back(static_cast<int32_t>(v % 10));
  return out;
}

uurect Cell(int32_t x, int32_t w, int32_t h) {
  return uurect{x, 0, x + w, h};
}

// A strip of digits, a thousands mark and a lead glyph, all of one height, from its left edge.
struct GroupedStrip {
  int32_t height;
  int32_t digit_left, digit_width, digit_step;
  // The mark goes mark_back right of where the next digit would; that digit then goes
  // mark_step left of the mark.
  int32_t mark_left, mark_width, mark_back, mark_step;
  int32_t lead_width;
};
// The strips of prices (itsum) and gold (itsul), in the fields' order.
constexpr GroupedStrip kPriceStrip{18, 19, 11, 10, 15, 4, 7, 11, 15};
// The digit step is one less than the digit width, 14 against 15 here and 10 against 11 for
// prices, so neighbours overlap by a pixel.
constexpr GroupedStrip kGoldStrip{22, 26, 15, 14, 20, 7, 9, 14, 20};

// From p leftwards: the digits from the units up, a mark before every third, then the lead.
std::vector<itemglyph> GroupedGlyphs(const GroupedStrip& s, uupoint p,
                                     const std::vector<int32_t>& digits) {
  std::vector<itemglyph> out;
  for (size_t l = 0; l < digits.size(); ++l) {
    if (l > 0 && l % 3 == 0) {
      // Price 1234 from x 355: 4, 3 and 2 go to 355, 345 and 335, which leaves p at 325. The mark
      // goes to 332, the 1 to 321, and the lead, after one more digit step and 4 pixels, to 307.
      p.x += s.mark_back;
      out.push_back({Cell(s.mark_left, s.mark_width, s.height), p});
      p.x -= s.mark_step;
    }
    out.push_back({Cell(s.digit_left + s.digit_width * digits[l], s.digit_width, s.height), p});
    p.x -= s.digit_step;
  }
  p.x -= 4;
  out.push_back({Cell(0, s.lead_width, s.height), p});
  return out;
}

}  // namespace

// Stops at the first picture that fails and keeps what was loaded until then; Release clears it.
int frmitem01::Load() {
  const char* board = g_mypath.ImgFrm("it1sv");
  if (board_.AddFrameAndMask(board, g_mypath.ImgFrm("it1svm")) != 0) return 1;
  for (const char* name : {"it1good1", "it1good2", "it1good3"}) {
    if (goods_.AddNew()->AddFrameKeyed(g_mypath.ImgFrm(name), kGreen) != 0) return 1;
  }
  if (dress_title_.AddFrame(g_mypath.ImgFrm("it1dres1")) != 0) return 1;
  dress_title_.SetPosition(209, 38);
  const struct {
    const char* names[3];
    int32_t x, y;
  } places[] = {
      {{"it1ss1a", "it1ss1b", "it1ss1c"}, 410, 51},
      {{"it1pg1a", "it1pg1b", "it1pg1b"}, 25, 459},
      {{"it1pg2a", "it1pg2b", "it1pg2b"}, 413, 459},
  };
  // The order of the places gives the buttons their indices, which have to match kCloseButton,
  // kPageBack and kPageForward.
  for (const auto& place : places) {
    uuanimpic* button = buttons_.AddNew();
    if (LoadButtonFrames(&button->sprite, g_mypath.ImgFrm(place.names[0]),
                         g_mypath.ImgFrm(place.names[1]), g_mypath.ImgFrm(place.names[2])) != 0) {
      return 2;
    }
    uusprite& s = button->sprite;
    s.SetOffset(0, 0);
    s.SetPosition(place.x, place.y);
    s.blend = 1;
    s.blend_mode = 6;
    s.blend_param = 0;
    s.blend_param2 = 70;
    s.tint = 0;
    button->frame = 0;
    // -1 draws without a limit; a positive value is a number of frames still to draw.
    button->repeat = -1;
  }
  if (cursor_.AddFrame(g_mypath.ImgFrm("it1svc")) != 0) return 3;
  cursor_.blend = 1;
  cursor_.blend_mode = 3;
  cursor_.blend_param = 20;
  cursor_.blend_param2 = 80;
  cursor_.tint = 0;
  // DrawSlots relies on this order: frame 0 lies behind a filled slot, frame 1 stands for an empty
  // one.
  if (slot_back_.AddFrame(g_mypath.ImgFrm("ig001")) != 0 ||
      slot_back_.AddFrame(g_mypath.ImgFrm("ig002")) != 0) {
    return 4;
  }
  if (price_label_.AddFrame(g_mypath.ImgFrm("isl")) != 0) return 5;
  AddPageSlots();
  return 0;
}

void frmitem01::AddPageSlots() {
  for (int32_t i = 0; i < kSlots; ++i) page_slots_.AddNew()->values.fill(0);
}

// Has to come before a second Load, which appends to the lists. With thirty page slots FillPage
// would copy two pages and filled_ would pass kSlots.
void frmitem01::Release() {
  for (uusprite* s : {&board_, &dress_title_, &cursor_, &slot_back_, &price_label_}) s->Release();
  goods_.DeleteAll();
  buttons_.DeleteAll();
  page_slots_.DeleteAll();
  filled_ = 0;
}

// Moves the pointer alone. The shown page changes with the next FillPage, and the page count with
// the next Open.
void frmitem01::SetSource(int32_t which) {
  if (which == 1) {
    source_ = &itemboardlist;
  } else if (which == 2) {
    source_ = &itembag;
  }
}

int frmitem01::LoadBoard(int32_t type) {
  if (type < 1 || type > kTypes) return 1;
  // The bag boards change the mask when they open.
  if (!IsBagBoard(type) && IsBagBoard(board_type_)) {
    // Done before the type changes, so a failed mask is tried again by the next call. Between 7
    // and 8 no reload is needed, as Open makes the same mask changes for both.
    if (board_.LoadMask(g_mypath.ImgFrm("it1svm"), 0) != 0) return 1;
  }
  board_type_ = type;
  if (board_.LoadFrame(g_mypath.ImgFrm(kBoardPictures[type]), 0) != 0) return 1;
  board_.SelectFrame(0);
  if (type == 8) dress_title_.DrawAuto(&board_);
  if (uuanimpic* close = buttons_.ElementAt(kCloseButton)) {
    uusprite& s = close->sprite;
    const char* names[3] = {"it1ss1a", "it1ss1b", "it1ss1c"};
    for (int32_t n = 0; n < 3; ++n) s.LoadFrame(g_mypath.ImgFrm(names[n]), n);
    s.SetColorKey(kGreen);
    close->Draw(&board_);
  }
  return 0;
}

// Walks the bag with the bag's own cursor and does not put it back. The board list's former
// entries are lost.
void frmitem01::BuildDressList() {
  itemboardlist.Clear();
  itembag.SetCurrent(0);
  while (itembag.GetCurrent() < itembag.Count()) {
    const itementry* e = itembag.At(itembag.GetCurrent());
    if ((e->Icon() == 2 || e->Icon() == 18) && e->Number() != 14) itemboardlist.Append(e->values);
    const int32_t at = itembag.GetCurrent();
    itembag.StepCurrent();
    if (itembag.GetCurrent() == at) break;  // the storage ends here
  }
  source_ = &itemboardlist;
}

// Page 1 of 20 entries starts at 15: five are copied, filled_ becomes 5 and ten slots are zeroed.
// The source's cursor is moved by the walk, so whoever needs an entry current sets it afterwards,
// as Confirm does.
void frmitem01::FillPage() {
  filled_ = 0;
  itemtable& t = *source_;
  // In 64 bits, because SetPage takes any number and the product could overflow. A start outside
  // the storage leaves the page empty.
  const int64_t start = static_cast<int64_t>(kSlots) * page_;
  itementry* slot = page_slots_.Top();
  if (start >= 0 && start < t.Capacity()) {
    t.SetCurrent(static_cast<int32_t>(start));
    while (t.GetCurrent() < t.Count() && slot) {
      slot->values = t.At(t.GetCurrent())->values;
      ++filled_;
      slot = page_slots_.Next();
      const int32_t at = t.GetCurrent();
      t.StepCurrent();
      if (t.GetCurrent() == at) break;  // the storage ends here
    }
  }
  for (; slot; slot = page_slots_.Next()) slot->values.fill(0);
}

// x and y count from the board picture's corner, not the screen's. The sprite keeps this position
// afterwards.
void frmitem01::DrawAt(uusprite& s, int32_t x, int32_t y) {
  s.SetPosition(x, y);
  s.DrawAuto(&board_);
}

void frmitem01::DrawSlots() {
  board_.SelectFrame(0);
  frmuicellset& plates = g_frmuiimage.ig000;
  frmuicellset& icons = g_frmuiimage.it00;
  for (int32_t i = 0; i < kSlots; ++i) {
    const uupoint p = SlotOrigin(i);
    const itementry* e = page_slots_.ElementAt(i);
    if (i >= filled_ || !e) {
      slot_back_.SelectFrame(1);
      DrawAt(slot_back_, p.x, p.y);
      continue;
    }
    slot_back_.SelectFrame(0);
    DrawAt(slot_back_, p.x, p.y);
    // A frame outside the sheet would pick another item's cell.
    if (e->Number() >= 1 && e->Number() <= plates.sprite.frames.Count()) {
      plates.sprite.SelectFrame(e->Number() - 1);
      DrawAt(plates.sprite, p.x + 40, p.y + 12);
    }
    if (e->Icon() >= 1 && e->Icon() <= icons.sprite.frames.Count()) {
      uusprite& icon = icons.sprite;
      // Set anew for each icon because DrawHover uses the same shared sprite with other blend
      // values.
      icon.blend = 1;
      icon.blend_mode = 1;
      icon.blend_param = 0;
      icon.blend_param2 = 30;
      icon.tint = 0;
      icon.SelectFrame(e->Icon() - 1);
      icon.SetPosition(p.x + 7, p.y + 5);
      icon.DrawBlend(&board_);
    }
  }
}

// n selects the pictures, but price and effects come from hovered_slot_, so that slot has to be
// set and the page filled before the call.
void frmitem01::DrawDetail(int32_t n) {
  detail_item_ = n;
  // The pane's pixels stay. Recording -1 is enough to make DrawHover draw the next item, whose
  // number then differs.
  if (n == -1) return;
  board_.SelectFrame(0);
  // The previous item's price and effects would otherwise stay beside this one.
  board_.FillRect(296, 146, 70, 18, kBlack);
  for (int32_t y : {88, 105, 122}) board_.FillRect(348 - 61, y, 82, 13, kBlack);

  const bool known = n >= 1 && n <= g_frmuiimage.ic.Count();
  if (known) {
    uusprite& picture = *g_frmuiimage.ic.ElementAt(n - 1);
    // Kept for Open, which empties the mask over just this area.
    detail_size_ = picture.GetSize();
    board_.FillMaskRect(kDetailPicture.x, kDetailPicture.y, detail_size_.x, detail_size_.y,
                        kDetailMask);
    DrawAt(picture, kDetailPicture.x, kDetailPicture.y);
  }
  if (const itementry* e = hovered_slot_ >= 0 ? page_slots_.ElementAt(hovered_slot_) : nullptr) {
    DrawAt(price_label_, 286, 84);
    // A price below 0 shows as 0 does: not at all.
    if (e->Gold() > 0) DrawPrice(e->Gold());
    for (int32_t k = 0; k < 3; ++k) DrawParamRow(348, 88 + 17 * k, e->Num1(k), e->Add1(k));
  }
  if (n >= 1 && n <= g_frmuiimage.is.Count()) DrawAt(*g_frmuiimage.is.ElementAt(n - 1), 93, 77);
}

// The cleared area ends at x 366, where the units digit ends too: it starts at 355 and is 11 wide.
void frmitem01::DrawPrice(int32_t gold) {
  price_number_ = number{366, 146, gold};
  board_.FillRect(296, 146, 70, 18, kBlack);
  DrawGlyphs(g_frmuiimage.itsum, PriceGlyphs(gold));
}

void frmitem01::DrawParamRow(int32_t x, int32_t y, int32_t k, int32_t amount) {
  // Nothing is cleared in this case, which is why DrawDetail wipes the three rows beforehand.
  if (k < 1 || k > 9) return;
  row_number_ = number{x, y, amount};
  board_.SelectFrame(0);
  board_.FillRect(x - 61, y, 82, 13, kBlack);
  uusprite& labels = g_frmuiimage.itsmj1.sprite;
  labels.SelectFrame(k - 1);
  DrawAt(labels, x - 61, y);
  DrawAmount();
}

void frmitem01::DrawAmount() {
  DrawGlyphs(g_frmuiimage.itsus, AmountGlyphs(row_number_.x, row_number_.y, row_number_.value));
}

void frmitem01::DrawGold() {
  DrawGlyphs(g_frmuiimage.itsul, GoldGlyphs(gold_number_.x, gold_number_.y, gold_number_.value));
}

// The old number is wiped first, as a shorter new one would leave its leading digits standing.
void frmitem01::FlashGold() {
  board_.SelectFrame(0);
  board_.FillRect(136, 458, 210, 29, kBlack);
  gold_ = ScriptVars().GetInt("gold", 0);
  gold_number_ = number{338, 460, gold_};
  DrawGold();
  uusprite& label = g_frmuiimage.itshoji;
  label.SetPosition(136, 462);
  label.Draw(&board_);
}

void frmitem01::DrawGlyphs(uusprite& strip, const std::vector<itemglyph>& glyphs) {
  board_.SelectFrame(0);
  for (const itemglyph& g : glyphs) strip.DrawPart(&board_, g.source, g.at);
}

std::vector<itemglyph> frmitem01::PriceGlyphs(int32_t gold) {
  // A price of 0 or below shows nothing.
  if (gold <= 0) return {};
  return GroupedGlyphs(kPriceStrip, {355, 146}, Digits(gold));
}

std::vector<itemglyph> frmitem01::AmountGlyphs(int32_t x, int32_t y, int32_t amount) {
  std::vector<itemglyph> out;
  // In 64 bits: the magnitude of the most negative amount does not fit 32.
  const std::vector<int32_t> digits = Digits(std::llabs(static_cast<int64_t>(amount)));
  const int32_t c = static_cast<int32_t>(digits.size());
  int32_t dx = x + 8 * c + 1;
  for (int32_t d : digits) {
    // The two sign cells of 9 pixels fill the strip up to 18, where the digits begin. For -25 at x
    // 348 the 5 goes to 365 and the 2 to 358.
    out.push_back({Cell(18 + 8 * d, 8, 13), uupoint{dx, y}});
    dx -= 7;
  }
  // The sign ends up 8 pixels left of the leading digit, at 350 for -25. An amount of 0 has no
  // digits and shows the plus cell alone.
  out.push_back({Cell(amount >= 0 ? 0 : 9, 9, 13), uupoint{x + c, y}});
  return out;
}

std::vector<itemglyph> frmitem01::GoldGlyphs(int32_t x, int32_t y, int32_t value) {
  std::vector<int32_t> digits = Digits(value > 0 ? value : 0);
  // Gold of 0 or below shows a single 0.
  if (digits.empty()) digits.push_back(0);
  // x is the number's right edge: the units digit is 15 wide and starts 15 to its left.
  return GroupedGlyphs(kGoldStrip, {x - 15, y}, digits);
}

#include "platform/pf_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/pf_codepage.h"
#include "platform/pf_surface_internal.h"

namespace pf {

namespace {

// The face every Windows name, and every name without a CJK face of its own, stands for.
constexpr char kDefaultFamily[] = "AR PL UMing TW";

// Names of the Windows fonts a game may ask for: none is installed here, and fontconfig would
// give them a face without CJK characters.
constexpr const char* kWindowsNames[] = {
    "MingLiU",
    "PMingLiU",
    "MingLiU_HKSCS",
    "\xe7\xb4\xb0\xe6\x98\x8e\xe9\xab\x94",
    "\xe6\x96\xb0\xe7\xb4\xb0\xe6\x98\x8e\xe9\xab\x94",  // 新細明體
    "DFKai-SB",
    "\xe6\xa8\x99\xe6\xa5\xb7\xe9\xab\x94",  // 標楷體
    "MS Gothic",
    "MS PGothic",
    "MS Mincho",
    "MS PMincho",
    "\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",  // ＭＳ ゴシック
    "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d",                          // ＭＳ 明朝
    "SimSun",
    "NSimSun",
    "SimHei",
    "Microsoft JhengHei",
    "Microsoft YaHei",
    "Arial",
    "Courier New",
    "Times New Roman",
    "Terminal",
    "System",
    "Fixedsys",
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80 && std::tolower(x) != std::tolower(y)) return false;
    if ((x >= 0x80 || y >= 0x80) && x != y) return false;
  }
  return true;
}

struct FaceRef {
  std::string path;
  int index = 0;
  std::string family;
};

// Where fonts-arphic-uming installs the default face: Windows names, which every game uses, are
// looked up here first, since loading fontconfig's configuration and font list costs more than
// the rest of the display's start-up.
constexpr char kDefaultFile[] = "/usr/share/fonts/truetype/arphic/uming.ttc";
// The face of that family in the file as the package ships it, tried first: opening a face of a
// CJK file reads much of it, so the others are opened only when it is not that one.
constexpr int kDefaultIndex = 2;

// --- fontconfig: one configuration for the process, asked under one lock.
std::mutex g_fc_mu;
std::atomic<bool> g_fc_loaded{false};

FcConfig* Config() {
  static FcConfig* config = [] {
    g_fc_loaded = true;
    return FcInitLoadConfigAndFonts();
  }();
  return config;
}

bool HasCjk(FcPattern* p) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  return FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x3002);
}

// The best face for family (any family when empty) with Traditional Chinese; with exact, only a
// face of that family counts.
bool Match(const std::string& family, bool exact, FaceRef* out) {
  FcConfig* config = Config();
  if (!config) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  if (!family.empty()) {
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-tw"));
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return false;
  bool ok = HasCjk(m);
  FcChar8* file = nullptr;
  int index = 0;
  ok = ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok && FcPatternGetInteger(m, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  std::string found_family;
  bool family_ok = !exact;
  FcChar8* name = nullptr;
  for (int i = 0; ok && FcPatternGetString(m, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const std::string n = reinterpret_cast<const char*>(name);
    if (i == 0) found_family = n;
    if (exact && SameName(n, family)) {
      family_ok = true;
      found_family = n;
    }
  }
  if (ok && family_ok) {
    out->path = reinterpret_cast<const char*>(file);
    out->index = index;
    out->family = found_family;
  }
  FcPatternDestroy(m);
  return ok && family_ok;
}

bool HasCjk(FT_Face face);

// The default family's face in its installed file, found without fontconfig: the first face of
// the file of that family with Traditional Chinese, as fontconfig's match gives.
bool DefaultFaceInFile(FaceRef* out);

// What a face name gives, looked up once per name.
bool Resolve(const std::string& name, FaceRef* out) {
  std::lock_guard<std::mutex> lock(g_fc_mu);
  static std::map<std::string, FaceRef> resolved;
  auto it = resolved.find(name);
  if (it != resolved.end()) {
    *out = it->second;
    return true;
  }
  bool windows = name.empty();
  for (const char* w : kWindowsNames) windows = windows || SameName(name, w);
  FaceRef ref;
  const bool found = (windows && DefaultFaceInFile(&ref)) ||
                     (!windows && Match(name, true, &ref)) || Match(kDefaultFamily, true, &ref) ||
                     Match("", false, &ref);
  if (!found) return false;
  resolved.emplace(name, ref);
  *out = ref;
  return true;
}

// --- FreeType: one library and one face per file, used under one lock.
std::mutex g_ft_mu;
std::atomic<bool> g_cache_on{true};

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

std::map<std::pair<std::string, int>, FT_Face>& Faces() {
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  return faces;
}

// A face reads its file as FreeType asks for the bytes instead of mapping the whole file: every
// page of a mapping that a glyph load touches, and its neighbours mapped with it, counts as the
// process's memory, and a CJK file's glyphs lie all over its 20 MB (7 MB of it over a story).
unsigned long ReadFontFile(FT_Stream s, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  if (count == 0) return offset > s->size ? 1 : 0;  // a seek: nonzero is its error
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = ::pread(static_cast<int>(s->descriptor.value), buffer + done, count - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

void CloseFontFile(FT_Stream s) {
  ::close(static_cast<int>(s->descriptor.value));
  delete s;
}

// FT_New_Face, reading the file through ReadFontFile.
FT_Error NewFace(FT_Library lib, const char* path, FT_Long index, FT_Face* face) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FT_Err_Cannot_Open_Resource;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->descriptor.value = fd;
  stream->read = ReadFontFile;
  stream->close = CloseFontFile;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  // The stream is closed by FT_Done_Face, or here on any error.
  return FT_Open_Face(lib, &args, index, face);
}

FT_Face OpenFace(const FaceRef& ref) {
  auto key = std::make_pair(ref.path, ref.index);
  auto it = Faces().find(key);
  if (it != Faces().end()) return it->second;
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || NewFace(lib, ref.path.c_str(), ref.index, &face) != 0) return nullptr;
  Faces().emplace(key, face);
  return face;
}

bool HasCjk(FT_Face face) {
  return FT_Get_Char_Index(face, 0x4E2D) != 0 && FT_Get_Char_Index(face, 0x3002) != 0;
}

// g_ft_mu held. Whether face index of the default file is of the default family with
// Traditional Chinese; *faces gets the file's number of faces (0 when it cannot be read).
bool DefaultFaceAt(FT_Long index, FT_Long* faces, FaceRef* out) {
  FT_Library lib = Library();
  FT_Face face = nullptr;
  *faces = 0;
  if (!lib || NewFace(lib, kDefaultFile, index, &face) != 0) return false;
  *faces = face->num_faces;
  const std::string family = face->family_name ? face->family_name : "";
  if (!SameName(family, kDefaultFamily) || !HasCjk(face)) {
    FT_Done_Face(face);
    return false;
  }
  *out = FaceRef{kDefaultFile, static_cast<int>(index), family};
  // Kept for the fonts made of it.
  if (!Faces().emplace(std::make_pair(out->path, out->index), face).second) FT_Done_Face(face);
  return true;
}

bool DefaultFaceInFile(FaceRef* out) {
  std::lock_guard<std::mutex> lock(g_ft_mu);
  FT_Long faces = 0;
  if (DefaultFaceAt(kDefaultIndex, &faces, out)) return true;
  // The others in order; the first tells how many there are when that face could not be read.
  for (FT_Long i = 0, n = std::max<FT_Long>(faces, 1); i < n; ++i) {
    if (i == kDefaultIndex) continue;
    FT_Long count = 0;
    if (DefaultFaceAt(i, &count, out)) return true;
    if (i == 0 && faces == 0) n = count;
  }
  return false;
}

// A rendered glyph: coverage 0..255 of w x h pixels placed at (left, top) from the cell's
// top-left.
struct Glyph {
  int32_t left = 0;
  int32_t top = 0;
  int32_t w = 0;
  int32_t h = 0;
  std::vector<uint8_t> coverage;
};

}  // namespace

struct FontInstance {
  FT_Face face = nullptr;
  FT_F26Dot6 em_x = 0;
  FT_F26Dot6 em_y = 0;
  bool bold = false;
  CodePage cp = CodePage::kBig5;
  int32_t cell_w = 0;
  int32_t cell_h = 0;
  int32_t ascent = 0;
  std::string family;
  mutable std::mutex mu;  // guards glyphs
  mutable std::unordered_map<uint32_t, std::shared_ptr<const Glyph>> glyphs;
};

namespace {

// The cache key of a character: its one or two bytes, the two-byte ones marked.
uint32_t CharKey(const uint8_t* p, int bytes) {
  return bytes == 2 ? 0x10000u | static_cast<uint32_t>(p[0]) << 8 | p[1] : p[0];
}

// g_ft_mu held.
// The character of 1 or 2 bytes in the font's code page, or (p null) the code point unicode.
std::shared_ptr<const Glyph> Render(const FontInstance& f, const uint8_t* p, int bytes,
                                    char32_t unicode) {
  auto g = std::make_shared<Glyph>();
  FT_Face face = f.face;
  FT_UInt index = 0;
  if (!p) {
    if (unicode != kReplacementChar) index = FT_Get_Char_Index(face, unicode);
  } else if (bytes == 2 || p[0] <= 0x80) {
    int used = 0;
    const char32_t c = DecodeChar(
        f.cp, std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(bytes)),
        &used);
    if (c != kReplacementChar && used == bytes) index = FT_Get_Char_Index(face, c);
  }
  if (FT_Set_Char_Size(face, f.em_x, f.em_y, 72, 72) != 0) return g;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return g;
  if (f.bold) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g->left = face->glyph->bitmap_left;
  g->top = f.ascent - face->glyph->bitmap_top;
  g->w = static_cast<int32_t>(bm.width);
  g->h = static_cast<int32_t>(bm.rows);
  g->coverage.assign(static_cast<size_t>(g->w) * g->h, 0);
  for (int32_t y = 0; y < g->h; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out = &g->coverage[static_cast<size_t>(y) * g->w];
    for (int32_t x = 0; x < g->w; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        out[x] =
            static_cast<uint8_t>(bm.num_grays == 256 ? row[x] : row[x] * 255 / (bm.num_grays - 1));
      }
    }
  }
  return g;
}

std::shared_ptr<const Glyph> GetGlyph(const FontInstance& f, const uint8_t* p, int bytes,
                                      char32_t unicode = 0) {
  // Code points are kept apart from the byte keys, which stay below 0x20000.
  const uint32_t key = p ? CharKey(p, bytes) : 0x1000000u | static_cast<uint32_t>(unicode);
  const bool cache = g_cache_on.load(std::memory_order_relaxed);
  if (cache) {
    std::lock_guard<std::mutex> lock(f.mu);
    auto it = f.glyphs.find(key);
    if (it != f.glyphs.end()) return it->second;
  }
  std::shared_ptr<const Glyph> g;
  {
    std::lock_guard<std::mutex> lock(g_ft_mu);
    g = Render(f, p, bytes, unicode);
  }
  if (cache) {
    std::lock_guard<std::mutex> lock(f.mu);
    f.glyphs.emplace(key, g);
  }
  return g;
}

// Instances are few (one per size and weight): they live for the process, with their glyphs.
std::mutex g_instances_mu;
std::map<std::tuple<std::string, int, FT_F26Dot6, FT_F26Dot6, bool, int>,
         std::shared_ptr<FontInstance>>&
Instances() {
  static auto* instances =
      new std::map<std::tuple<std::string, int, FT_F26Dot6, FT_F26Dot6, bool, int>,
                   std::shared_ptr<FontInstance>>;
  return *instances;
}

int32_t RoundDiv(int64_t a, int64_t b) {
  return static_cast<int32_t>((a + b / 2) / b);
}

std::shared_ptr<const FontInstance> MakeInstance(const LogFont& lf) {
  const CodePage cp = lf.char_set == kShiftJisCharset ? CodePage::kShiftJis : CodePage::kBig5;
  char name_bytes[kLfFaceSize + 1] = {};
  std::memcpy(name_bytes, lf.face_name, kLfFaceSize);
  FaceRef ref;
  if (!Resolve(ToUtf8(cp, name_bytes), &ref)) return nullptr;

  std::lock_guard<std::mutex> ft_lock(g_ft_mu);
  FT_Face face = OpenFace(ref);
  if (!face || face->units_per_EM == 0) return nullptr;
  const int64_t upem = face->units_per_EM;
  int64_t asc = face->ascender, desc = -static_cast<int64_t>(face->descender);
  int64_t avg = upem / 2;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) avg = os2->xAvgCharWidth;
  }
  if (asc + desc <= 0) return nullptr;

  auto inst = std::make_shared<FontInstance>();
  int64_t height = lf.height == 0 ? 16 : lf.height;
  height = std::clamp<int64_t>(height, -1000, 1000);
  if (height > 0) {
    inst->cell_h = static_cast<int32_t>(height);
    inst->em_y = RoundDiv(height * upem * 64, asc + desc);
    inst->ascent = RoundDiv(height * asc, asc + desc);
  } else {
    inst->em_y = static_cast<FT_F26Dot6>(-height * 64);
    inst->cell_h = RoundDiv(-height * (asc + desc), upem);
    inst->ascent = RoundDiv(-height * asc, upem);
  }
  const int64_t width = std::clamp<int64_t>(lf.width, 0, 1000);
  if (width > 0) {
    inst->cell_w = static_cast<int32_t>(width);
    inst->em_x = RoundDiv(width * upem * 64, avg);
  } else {
    inst->em_x = inst->em_y;
    inst->cell_w = RoundDiv(inst->em_y * avg, upem * 64);
  }
  if (inst->em_x <= 0 || inst->em_y <= 0) return nullptr;
  inst->face = face;
  inst->bold = lf.weight >= 600;
  inst->cp = cp;
  inst->family = ref.family;

  std::lock_guard<std::mutex> lock(g_instances_mu);
  auto key = std::make_tuple(ref.path, ref.index, inst->em_x, inst->em_y, inst->bold,
                             static_cast<int>(cp));
  auto [it, added] = Instances().emplace(key, inst);
  if (added) return inst;
  // A font of the same face, size, weight and code page shares the glyphs already rendered;
  // only its cell may differ by rounding.
  if (it->second->cell_w == inst->cell_w && it->second->cell_h == inst->cell_h &&
      it->second->ascent == inst->ascent) {
    return it->second;
  }
  return inst;
}

// Colours a pixel of the surface's format by the coverage a.
class Painter {
 public:
  Painter(Surface& s, uint32_t rgb)
      : pal_(s.GetPalette()),
        rgb_(rgb),
        format_(s.GetDesc().format),
        bytes_(SurfacePixels::Bytes(s)),
        full_(RgbToPixel(format_, pal_, rgb)) {}

  void Put4(uint8_t* p, uint32_t a) {
    if (a == 255) {
      std::memcpy(p, &full_, 4);
      return;
    }
    uint32_t under;
    std::memcpy(&under, p, 4);
    if (under == ground_->ground) {
      std::memcpy(p, &ground_->blend[a], 4);
      return;
    }
    p[0] = Mix(p[0], rgb_ & 0xFF, a);
    p[1] = Mix(p[1], rgb_ >> 8 & 0xFF, a);
    p[2] = Mix(p[2], rgb_ >> 16 & 0xFF, a);
    p[3] = 0;
  }

  void Put(uint8_t* p, uint32_t a) {
    if (a == 255 || (bytes_ == 1 && a >= 128)) {
      StorePixel(p, bytes_, full_);
      return;
    }
    switch (bytes_) {
      case 1:
        return;  // a palette has no colours in between
      case 3:
      case 4:
        // Bytes blue, green, red (and unused, which a stored colour leaves 0).
        p[0] = Mix(p[0], rgb_ & 0xFF, a);
        p[1] = Mix(p[1], rgb_ >> 8 & 0xFF, a);
        p[2] = Mix(p[2], rgb_ >> 16 & 0xFF, a);
        if (bytes_ == 4) p[3] = 0;
        return;
      default: {
        const uint32_t under = PixelToRgb(format_, pal_, LoadPixel(p, bytes_));
        const uint32_t out = Mix(under >> 16 & 0xFF, rgb_ >> 16 & 0xFF, a) << 16 |
                             Mix(under >> 8 & 0xFF, rgb_ >> 8 & 0xFF, a) << 8 |
                             Mix(under & 0xFF, rgb_ & 0xFF, a);
        StorePixel(p, bytes_, RgbToPixel(format_, pal_, out));
        return;
      }
    }
  }

 private:
  // d moved towards c by a / 255, rounded to nearest.
  static uint8_t Mix(uint32_t d, uint32_t c, uint32_t a) {
    const int32_t di = static_cast<int32_t>(d), ci = static_cast<int32_t>(c);
    const int32_t ai = static_cast<int32_t>(a);
    return static_cast<uint8_t>(di + ((ci - di) * ai + (ci >= di ? 127 : -127)) / 255);
  }

  // The colour blended at every coverage over one 32-bit ground: the text layers are mostly a
  // plain ground, so most edge pixels become one look-up.
  struct Ground {
    uint32_t rgb = 0xFFFFFFFF;
    uint32_t ground = 0;
    uint32_t blend[256] = {};
  };
  static const Ground* GroundFor(uint32_t rgb, uint32_t ground) {
    thread_local Ground cache[4];
    thread_local int next = 0;
    for (const Ground& g : cache) {
      if (g.rgb == rgb && g.ground == ground) return &g;
    }
    Ground& g = cache[next];
    next = (next + 1) % 4;
    g.rgb = rgb;
    g.ground = ground;
    for (uint32_t a = 0; a < 256; ++a) {
      uint8_t px[4];
      std::memcpy(px, &ground, 4);
      px[0] = Mix(px[0], rgb & 0xFF, a);
      px[1] = Mix(px[1], rgb >> 8 & 0xFF, a);
      px[2] = Mix(px[2], rgb >> 16 & 0xFF, a);
      px[3] = 0;
      std::memcpy(&g.blend[a], px, 4);
    }
    return &g;
  }

  const Palette& pal_;
  uint32_t rgb_;
  PixelFormat format_;
  int bytes_;
  uint32_t full_;

 public:
  // The ground of this draw: the pixel at the glyph cell's corner, whatever it is.
  void SetGround(uint32_t ground) { ground_ = GroundFor(rgb_, ground); }

 private:
  const Ground* ground_ = nullptr;
};

void DrawGlyph(Surface& s, Painter& paint, const Glyph& g, int64_t x, int64_t y) {
  const int32_t sw = SurfacePixels::Width(s), sh = SurfacePixels::Height(s);
  const int bytes = SurfacePixels::Bytes(s);
  const int64_t gx = x + g.left, gy = y + g.top;
  const int64_t x0 = std::max<int64_t>(0, -gx), x1 = std::min<int64_t>(g.w, sw - gx);
  const int64_t y0 = std::max<int64_t>(0, -gy), y1 = std::min<int64_t>(g.h, sh - gy);
  if (bytes == 4 && x0 < x1 && y0 < y1) {
    // Edges over the plain ground under the glyph's first pixel come from a table.
    uint32_t ground;
    std::memcpy(
        &ground,
        SurfacePixels::Row(s, static_cast<int32_t>(gy + y0)) + static_cast<size_t>(gx + x0) * 4, 4);
    paint.SetGround(ground);
  }
  for (int64_t j = y0; j < y1; ++j) {
    const uint8_t* cov = &g.coverage[static_cast<size_t>(j * g.w)];
    uint8_t* row = SurfacePixels::Row(s, static_cast<int32_t>(gy + j));
    if (bytes == 4) {
      for (int64_t i = x0; i < x1; ++i) {
        if (cov[i] != 0) paint.Put4(row + static_cast<size_t>(gx + i) * 4, cov[i]);
      }
      continue;
    }
    for (int64_t i = x0; i < x1; ++i) {
      if (cov[i] != 0) paint.Put(row + static_cast<size_t>(gx + i) * bytes, cov[i]);
    }
  }
}

}  // namespace

// --- Font

std::unique_ptr<Font> Font::CreateIndirect(const LogFont& lf) {
  std::shared_ptr<const FontInstance> inst = MakeInstance(lf);
  if (!inst) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->instance_ = std::move(inst);
  return font;
}

Font::~Font() = default;

std::string Font::Family() const {
  return instance_->family;
}
int32_t Font::CellWidth() const {
  return instance_->cell_w;
}
int32_t Font::CellHeight() const {
  return instance_->cell_h;
}
int32_t Font::Ascent() const {
  return instance_->ascent;
}

// --- the DC's text state

void Dc::SelectFont(const Font* font) {
  font_ = font ? font->instance_ : nullptr;
}

int Dc::SetBkMode(int mode) {
  const int old = bk_mode_;
  if (mode == kTransparent || mode == kOpaque) bk_mode_ = mode;
  return old;
}

uint32_t Dc::SetTextColor(uint32_t colour) {
  const uint32_t old = text_colour_;
  text_colour_ = colour & 0xFFFFFF;
  return old;
}

bool TextOut(Dc& dc, int32_t x, int32_t y, const char* text, int32_t n) {
  Surface* s = dc.Target();
  const std::shared_ptr<const FontInstance>& f = dc.SelectedFont();
  if (!s || !f) return false;
  if (!text || n <= 0) return true;
  const uint32_t c = dc.TextColor();
  const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  Painter paint(*s, rgb);
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  int64_t pen = x;
  for (int32_t i = 0; i < n;) {
    const int bytes = p[i] > 0x80 && i + 1 < n ? 2 : 1;
    if (dc.BkMode() == kOpaque) {
      PatBlt(dc, static_cast<int32_t>(std::clamp<int64_t>(pen, INT32_MIN, INT32_MAX)), y,
             bytes * f->cell_w, f->cell_h, kWhiteness);
    }
    std::shared_ptr<const Glyph> g = GetGlyph(*f, p + i, bytes);
    DrawGlyph(*s, paint, *g, pen, y);
    pen += static_cast<int64_t>(bytes) * f->cell_w;
    i += bytes;
  }
  return true;
}

bool TextOutUtf8(Dc& dc, int32_t x, int32_t y, std::string_view utf8) {
  Surface* s = dc.Target();
  const std::shared_ptr<const FontInstance>& f = dc.SelectedFont();
  if (!s || !f) return false;
  const uint32_t c = dc.TextColor();
  Painter paint(*s, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  int64_t pen = x;
  while (!utf8.empty()) {
    int used = 0;
    const char32_t cp = DecodeUtf8(utf8, &used);
    utf8.remove_prefix(static_cast<size_t>(std::max(used, 1)));
    std::shared_ptr<const Glyph> g = GetGlyph(*f, nullptr, 0, cp);
    DrawGlyph(*s, paint, *g, pen, y);
    const bool narrow = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
    pen += static_cast<int64_t>(narrow ? 1 : 2) * f->cell_w;
  }
  return true;
}

bool FontConfigLoaded() {
  return g_fc_loaded.load();
}

void SetGlyphCache(bool on) {
  g_cache_on = on;
}

void ClearGlyphCache() {
  std::lock_guard<std::mutex> lock(g_instances_mu);
  for (auto& [key, inst] : Instances()) {
    std::lock_guard<std::mutex> glyph_lock(inst->mu);
    inst->glyphs.clear();
  }
}

}  // namespace pf

/*
 * Builds resource paths by choosing a base folder and extension for each kind of resource and
 * writing the result into one of three rotating slots. The public makers end in Join, for fixed
 * prefixes, or in JoinDir, which puts backslashes between the parts. Settings are read on each
 * call, so a changed base folder shows in the next path.
 */
#include "engine/mypath.h"

#include "engine/uuini.h"

mypath g_mypath;

namespace {

const char* OrEmpty(const char* text) {
  return text ? text : "";
}

}  // namespace

// The cursor rests on the third slot, so the first path goes into the first.
mypath::mypath() {
  slots_.AddNewStrings(3, 512);
}

uustring& mypath::NextSlot() {
  uustring* slot = slots_.Next();
  // Next gives null past the last slot, and Top then restarts at the first.
  if (!slot) slot = slots_.Top();
  return *slot;
}

void mypath::AddBackslash(uustring& text) {
  const int32_t n = text.GetLength();
  if (n > 0 && text.Data()[n - 1] != '\\') text.AppendChar('\\');
}

// No argument may point into the slot about to be reused, because it is cleared before they are
// read.
const char* mypath::Join(const char* prefix, const char* name, const char* suffix) {
  uustring& slot = NextSlot();
  slot.Clear();
  slot.Set(OrEmpty(prefix));
  slot.Append(OrEmpty(name));
  slot.Append(OrEmpty(suffix));
  return slot.Data();
}

// Base "..", folder "girl", name "a" and ".bmp" grow through "..\" and "..\girl\" to
// "..\girl\a.bmp". An empty base gets no backslash, so the path stays relative.
const char* mypath::JoinDir(const char* base, const char* folder, const char* name,
                            const char* extension) {
  uustring& slot = NextSlot();
  slot.Clear();
  slot.Set(OrEmpty(base));
  AddBackslash(slot);
  slot.Append(OrEmpty(folder));
  AddBackslash(slot);
  slot.Append(OrEmpty(name));
  slot.Append(OrEmpty(extension));
  return slot.Data();
}

const char* mypath::Script(const char* name) {
  // The ".." climbs out of PATHTEXT, so scripts come from exec beside that folder.
  if (TEXT != 0) return JoinDir(PATHTEXT.Data(), "..\\exec", name, ".txt");
  return Join("", name, ".txt");
}

const char* mypath::Picture(const char* folder, const char* name) {
  if (PATHLIBREAD_SET) return JoinDir(PATHLIBREAD.Data(), folder, name, ".bmp");
  return JoinDir("..", folder, name, ".bmp");
}

const char* mypath::ImgFrm(const char* name) {
  return Picture("imgfrm", name);
}
const char* mypath::Girl(const char* name) {
  return Picture("girl", name);
}
const char* mypath::Event(const char* name) {
  return Picture("event", name);
}
const char* mypath::Face(const char* name) {
  return Picture("face", name);
}

const char* mypath::Voice(const char* name) {
  if (PATHVOICE_SET) return JoinDir(PATHVOICE.Data(), "voice", name, ".mpi");
  return Join("..\\voice\\", name, ".mpi");
}

const char* mypath::Se(const char* name) {
  return Join("..\\se\\", name, ".wav");
}
const char* mypath::Music(const char* name) {
  return Join("..\\music\\", name, ".wav");
}

const char* mypath::Sound(int32_t kind, const char* name) {
  switch (kind) {
    case 2:
    case 4:
      return Se(name);
    case 3:
      return Music(name);
    default:
      return Voice(name);
  }
}

// Resource names made into paths: folder, name and extension, optionally behind a base folder
// from the settings. Each result lives in one of three slots used in turn, so a path stays
// valid until three more have been made: use or copy it before then.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uustring.h"

class mypath {
 public:
  mypath();

  // name + ".txt", in the current directory; with TEXT set, behind PATHTEXT and "..\exec\".
  const char* Script(const char* name);
  // Pictures: "..\<folder>\" + name + ".bmp", or behind PATHLIBREAD when it is set.
  const char* ImgFrm(const char* name);
  const char* Girl(const char* name);
  const char* Event(const char* name);
  const char* Face(const char* name);
  // "..\voice\" + name + ".mpi", or behind PATHVOICE when it is set.
  const char* Voice(const char* name);
  // "..\se\" or "..\music\" + name + ".wav", never behind a base folder.
  const char* Se(const char* name);
  const char* Music(const char* name);
  // Kind 2 and 4 sound effects, 3 music, any other a voice.
  const char* Sound(int32_t kind, const char* name);
  const char* Join(const char* prefix, const char* name, const char* suffix);
  // base, folder, name and extension, with a backslash after base and folder when needed.
  const char* JoinDir(const char* base, const char* folder, const char* name,
                      const char* extension);
  // Appends "\" unless text is empty or its last byte is already "\".
  static void AddBackslash(uustring& text);
  // The slot after the one used last, after the third the first.
  uustring& NextSlot();

 private:
  const char* Picture(const char* folder, const char* name);

  uulist<uustring> slots_;
};

extern mypath g_mypath;

// The "sound." words: play and stop by channel kind, the file's folder by the number of tokens.
#include <cstdint>

#include "engine/mypath.h"
#include "engine/vvsound.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// Kind 1 voice, 2 se, 3 music, 4 se2; any other kind plays nothing.
void PlayOn(int32_t kind, const char* file, int loop) {
  switch (kind) {
    case 1:
      g_vvsound.PlayVoice(file, loop);
      break;
    case 2:
      g_vvsound.PlaySe(file, loop);
      break;
    case 3:
      g_vvsound.PlayMusic(file, loop);
      break;
    case 4:
      g_vvsound.PlaySe2(file, loop);
      break;
    default:
      break;
  }
}

// Token 0 is the word itself, so two tokens are a bare file name, played as a voice with loop 0.
// Longer lines give the kind, the name, the loop value and, with exactly five tokens, a number for
// g_mypath.Sound, which then replaces the folder chosen by kind.
void Play() {
  const int32_t count = g_mytext01.GetTokenCount();
  if (count == 2) {
    g_vvsound.PlayVoice(g_mypath.Voice(g_mytext01.GetString(1)), 0);
    return;
  }
  const int32_t kind = g_mytext01.GetNumber(1);
  const char* name = g_mytext01.GetString(2);
  if (count == 5) {
    const int loop = g_mytext01.GetNumber(3);
    PlayOn(kind, g_mypath.Sound(g_mytext01.GetNumber(4), name), loop);
    return;
  }
  // Three tokens leave the loop at 0. Six or more come here too, and whatever follows the loop
  // value is ignored.
  const int loop = count >= 4 ? g_mytext01.GetNumber(3) : 0;
  switch (kind) {
    case 1:
      PlayOn(kind, g_mypath.Voice(name), loop);
      break;
    // Kinds 2 and 4 share a folder; only the player that PlayOn picks differs.
    case 2:
    case 4:
      PlayOn(kind, g_mypath.Se(name), loop);
      break;
    case 3:
      PlayOn(kind, g_mypath.Music(name), loop);
      break;
    default:
      break;
  }
}

void Stop() {
  const int32_t count = g_mytext01.GetTokenCount();
  if (count < 2) return;
  // Two tokens mean the voice here as in Play, whatever token 1 holds; the kind is read only from
  // three tokens up.
  const int32_t kind = count == 2 ? 1 : g_mytext01.GetNumber(1);
  switch (kind) {
    case 1:
      g_vvsound.StopVoice();
      break;
    case 2:
      g_vvsound.StopSe();
      break;
    case 3:
      g_vvsound.StopMusic();
      break;
    case 4:
      g_vvsound.StopSe2();
      break;
    default:
      break;
  }
}

}  // namespace

int myscript::ExecSound() {
  if (g_mytext01.IsCommand("sound.play")) {
    Play();
  } else if (g_mytext01.IsCommand("sound.stop")) {
    Stop();
  } else if (g_mytext01.IsCommand("sound.stop.all")) {
    g_vvsound.StopAll();
  } else if (g_mytext01.IsCommand("sound.stop0102")) {
    g_vvsound.StopVoiceSe();
  }
  return kResultNext;
}

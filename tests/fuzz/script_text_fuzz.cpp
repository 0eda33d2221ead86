// Arbitrary bytes as a script: split and tokenized in a buffer of exactly their size, then
// loaded as a script file whose every line is fetched twice (the second time from the cache).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/uububffer.h"
#include "engine/uuini.h"
#include "engine/uustrlist.h"
#include "script/myparameter.h"
#include "script/mytext01.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

std::string Setup() {
  myerror::SetBoxes(&fuzzutil::kQuiet);
  TEXT = 0;
  g_myparameter.LoadBuiltins();
  if (g_mytext01.Init() != 0) std::abort();
  return (fuzzutil::MakeFolder() / "fuzz.txt").string();
}

// The buffer gets one byte more than the input, so even an empty input asks for a buffer of size
// 1.
void SplitAndTokenize(const uint8_t* data, size_t size) {
  uububffer buffer;
  if (buffer.create(static_cast<int32_t>(size) + 1) != 0) return;
  std::memcpy(buffer.Data(), data, size);
  // Copied before the first split, so the word pass starts from the input bytes whatever splitting
  // and tokenizing do to the first buffer.
  uububffer copy;
  copy.create(buffer.Size());
  copy.Copy(buffer);
  uustrlist lines;
  uustrlist tokens;
  uustrlist words;
  tokens.ReserveTokens(4);
  const int32_t n = lines.SplitLines(buffer);
  for (int32_t i = 0; i < n; ++i) {
    if (uustring* line = lines.GetAt(i)) tokens.Tokenize(*line);
  }
  const int32_t m = lines.SplitLines(copy);
  for (int32_t i = 0; i < m; ++i) {
    if (uustring* line = lines.GetAt(i)) words.SplitWords(*line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A function-local static, so Setup runs on the first input only and later inputs reuse the
  // loaded variables and the path.
  static const std::string path = Setup();
  if (size > static_cast<size_t>(mytext01::kTextBytes)) return 0;
  SplitAndTokenize(data, size);

  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A refused load is an accepted outcome and ends the input without an abort.
  if (g_mytext01.Load(path.c_str()) != 0) return 0;
  for (int pass = 0; pass < 2; ++pass) {
    g_mytext01.Jump(0);
    do {
      // In a do-while, continue jumps to the condition, so NextLine still advances past a line
      // that gives nothing to fetch.
      if (!g_mytext01.FetchLine()) continue;
      for (int32_t k = 0; k < g_mytext01.GetTokenCount(); ++k) {
        int32_t length = 0;
        const char* text = g_mytext01.GetString(k, &length);
        // For kinds below 3 the reported length must match the terminator: a length of 4 with a
        // NUL at index 2 aborts.
        if (std::strlen(text) != static_cast<size_t>(length) && g_mytext01.GetTokenKind(k) < 3) {
          std::abort();
        }
        (void)g_mytext01.GetToken(k)->GetLength();
      }
      (void)g_mytext01.GetCurrentLine()->GetLength();
    } while (g_mytext01.NextLine());
  }
  return 0;
}

// The yardsticks that tools/perf_compare.py measures the program against, as a program of their
// own: the least any program can spend on the same job.
//   vell02-yardstick sleep SECONDS   a bare loop sleeping 30 ms at a time (the idle floor)
//   vell02-yardstick present [DIR]  SDL opens an 800x600 window and presents one black frame,
//                                    then writes DIR/000001.bmp as the program's capture does
// It lives under platform/ because it is a bare SDL program.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

int SleepLoop(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return 0;
}

// An 800x600 black 24-bit BMP, the size of the program's capture file. The file is timed until it
// appears, so all that comes before its opening is the least a program can do: memory the system
// hands over zeroed, of which only the header's page is touched.
bool WriteBlackFrame(const std::string& dir) {
  constexpr uint32_t w = 800, h = 600, header = 54, image = w * 3 * h;
  std::unique_ptr<uint8_t, decltype(&std::free)> bytes(
      static_cast<uint8_t*>(std::calloc(header + image, 1)), &std::free);
  if (!bytes) return false;
  uint8_t* const file = bytes.get();
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, header + image);
  put32(10, header);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1;
  file[28] = 24;
  put32(34, image);
  const std::string path = dir + "/000001.bmp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file, 1, header + image, f) == header + image;
  return std::fclose(f) == 0 && ok;
}

int PresentOne(const char* dir) {
  // As the program has it: the window surface in the desktop's own format.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vell02-yardstick: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("yardstick", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 800, 600, SDL_WINDOW_SHOWN);
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "vell02-yardstick: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  const bool ok = !dir || WriteBlackFrame(dir);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "sleep") == 0) return SleepLoop(std::atof(argv[2]));
  if (argc >= 2 && std::strcmp(argv[1], "present") == 0) {
    return PresentOne(argc >= 3 ? argv[2] : nullptr);
  }
  std::fprintf(stderr, "usage: vell02-yardstick sleep SECONDS | present [DIR]\n");
  return 2;
}

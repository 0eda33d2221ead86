// Complemented lines, the line form of the save files and the variable dump: every byte
// complemented, then CR LF. A complemented byte that is CR, LF or 0xFF is written as 0xFF followed
// by the byte before complementing, so the line end is unambiguous; 0xFF never comes from text (it
// would be a complemented NUL), so lines written without this framing read the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class uufile;

// 0, or 1 when the write failed.
int WriteComplementedLine(uufile& file, const char* text, int32_t n);
// The text of one complemented line as stored (without its CR LF).
void DecodeComplementedLine(std::string_view raw, std::string& text);

// Bar patterns of Code 128 (code set B) and Code 39 as module strings: '1' a bar module, '0' a
// space module, quiet zones not included.
#pragma once

#include <string>
#include <string_view>

namespace barcode {

// Start B, the characters, the check symbol and the stop symbol. False (bars untouched) for a
// byte outside 32..127.
bool Code128Pattern(std::string_view text, std::string& bars);

// Modules of a wide Code 39 element (a narrow one is 1).
inline constexpr int kCode39Wide = 3;
// "*", the characters, "*", one narrow space between characters. False (bars untouched) for a
// character outside 0-9, A-Z, "-", ".", " ", "$", "/", "+", "%".
bool Code39Pattern(std::string_view text, std::string& bars);

}  // namespace barcode

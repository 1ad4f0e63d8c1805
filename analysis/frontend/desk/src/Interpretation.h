// The interpretation text and verdict of a statement list, from the Chinese column of the
// statement catalogue (the library's own copy).
#pragma once

#include <EcgResult.h>

#include <cstdint>
#include <string>

namespace desk {

struct Interpretation {
    std::u16string text;
    int32_t verdict = 1;
};

// pairs: up to `count` {code, lead mask} pairs, ending at the first code 0. leadCount: leads of
// the recording; extraLeads: lead numbers of leads 13 and on (each at most 24).
Interpretation BuildInterpretation(const EcgStatementPair* pairs, int count, int leadCount,
                                   const uint8_t* extraLeads);

// Converts to the system code page, at most `capacity - 1` bytes, never cutting a character.
std::string ToSystemText(const std::u16string& text, std::size_t capacity);

}  // namespace desk

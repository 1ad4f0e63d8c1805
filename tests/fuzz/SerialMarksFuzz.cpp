// A tty's received stream with breaks and error bytes marked, as the serial library reads it:
// the first input byte picks the size of the pieces the reads return and the error-byte setting,
// the rest is the raw stream. Decoding in pieces must stay inside its output room, agree with
// decoding at once, and give back any data unchanged once it is marked as the line discipline
// marks it (0377 doubled).
#include "FuzzSupport.h"

#include <SerialMarks/SerialMarks.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> SerialMarksFuzzDecode(const uint8_t* raw, std::size_t size, std::size_t piece, bool errorAsNul,
                                           uint32_t& events) {
    linkserial::SerialMarkDecoder decoder;
    decoder.SetErrorAsNul(errorAsNul);
    std::vector<uint8_t> decoded;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        // Exactly the room the decoder is promised, so a write past it is caught.
        std::vector<uint8_t> out(n + 1);
        const std::size_t got = decoder.Decode(raw + at, n, out.data(), events);
        if (got > n + 1) std::abort();
        decoded.insert(decoded.end(), out.begin(), out.begin() + static_cast<long>(got));
    }
    return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    quenta::fuzz::InputReader input(data, size);
    const uint8_t pick = input.Take<uint8_t>();
    const std::size_t piece = 1 + (pick & 0x3F);
    const bool errorAsNul = (pick & 0x40) != 0;
    const uint8_t* raw = input.RestData();
    const std::size_t rawSize = input.RestSize();

    uint32_t piecesEvents = 0, wholeEvents = 0;
    const auto inPieces = SerialMarksFuzzDecode(raw, rawSize, piece, errorAsNul, piecesEvents);
    const auto whole = SerialMarksFuzzDecode(raw, rawSize, rawSize > 0 ? rawSize : 1, errorAsNul, wholeEvents);
    if (inPieces != whole || piecesEvents != wholeEvents) std::abort();
    if (whole.size() > rawSize || (wholeEvents & ~(kEvBreak | kEvErr))) std::abort();

    // The raw bytes taken as line data, marked as the line discipline marks them.
    std::vector<uint8_t> marked;
    marked.reserve(rawSize * 2);
    for (std::size_t i = 0; i < rawSize; ++i) {
        marked.push_back(raw[i]);
        if (raw[i] == 0377) marked.push_back(0377);
    }
    uint32_t markedEvents = 0;
    const auto back = SerialMarksFuzzDecode(marked.data(), marked.size(), piece, errorAsNul, markedEvents);
    if (markedEvents != 0 || back.size() != rawSize || !std::equal(back.begin(), back.end(), raw)) std::abort();
    return 0;
}

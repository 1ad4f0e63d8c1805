// Value types of the drawing interfaces: rectangles, points and colours in the Windows form the
// drawing callers were written against. A rectangle's right and bottom edges are exclusive; a
// colour is a COLORREF, 0x00BBGGRR. All are plain 32-bit fields so that they may appear in
// stored layouts.
#pragma once

#include <cstddef>
#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;   // exclusive
    int32_t bottom;  // exclusive
};
static_assert(sizeof(RECT) == 16 && offsetof(RECT, right) == 8);

struct POINT {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(POINT) == 8);

struct SIZE {
    int32_t cx;
    int32_t cy;
};
static_assert(sizeof(SIZE) == 8);

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t((c >> 16) & 0xFF); }

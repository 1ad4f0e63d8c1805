// The constant catalogue data: codes, grades and the UTF-16 texts of each language, all in
// catalogue order (CatalogTexts.cpp).
#pragma once

#include <cstdint>

namespace ecgstatement {

inline constexpr int kCatalogEntryCount = 221;

extern const uint32_t kCatalogCodes[kCatalogEntryCount];
extern const uint32_t kCatalogGrades[kCatalogEntryCount];
extern const char16_t* const kChineseTexts[kCatalogEntryCount];
extern const char16_t* const kEnglishTexts[kCatalogEntryCount];
extern const char16_t* const kRussianTexts[kCatalogEntryCount];
extern const char16_t* const kFrenchTexts[kCatalogEntryCount];
extern const char16_t* const kGermanTexts[kCatalogEntryCount];
extern const char16_t* const kSpanishTexts[kCatalogEntryCount];
extern const char16_t* const kItalianTexts[kCatalogEntryCount];
extern const char16_t* const kPortugueseTexts[kCatalogEntryCount];
extern const char16_t* const kPolishTexts[kCatalogEntryCount];
extern const char16_t* const kCzechTexts[kCatalogEntryCount];

}  // namespace ecgstatement

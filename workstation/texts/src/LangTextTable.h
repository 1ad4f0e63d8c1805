// The numbered interface texts: one row per number, one UTF-8 column per language.
#pragma once

#include "WorkstationTexts/LangText.h"

extern const char* const g_langTexts[CLangText::kRowCount][CLangText::kLanguageCount];

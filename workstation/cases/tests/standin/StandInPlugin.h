// What a stand-in special-analysis plug-in offers its test besides its entry: the arguments of
// the last call and the texts it hands back.
#pragma once

#include <cstdint>

// The last call's arguments (texts as they came in); calls counts every call.
struct StandInCall {
    int32_t calls;
    int32_t language;          // VCG: the language index; -1 for the others
    char languageName[32];     // VLP and HRV: the language name
    char inputPath[512];
    char productFolder[64];
    int32_t inputFileExisted;  // whether the input file was there when the entry ran
    char16_t feature[8192];
    char16_t diagnosis[8192];
};

// Texts the next calls hand back (null: hand back what came in).
using StandInReplyFn = void (*)(const char16_t* feature, const char16_t* diagnosis);
using StandInLastCallFn = const StandInCall* (*)();

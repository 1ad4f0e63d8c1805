// What the stand-in long-term module saw and what it is told to answer. The stand-in is built
// into a folder of its own (never the program folder, where it would shadow the real module);
// tests reach its one state record through the export StandInHolterStateOf.
#pragma once

#include <cstdint>
#include <string>

struct StandInHolterState {
    // seen
    int clientType = -1;
    int verifyFlag = -1;
    int openCalls = 0;
    int releases = 0;
    int exportAbpCalls = 0;
    // answered by OpenHolterCase
    uint32_t flags = 0;
    bool editDiagnosis = false;
    std::u16string diagnosis;  // the text written into the result when editDiagnosis
};

using StandInHolterStateFn = StandInHolterState* (*)();

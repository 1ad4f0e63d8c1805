// What the stand-in long-term module saw and what it is told to answer. The stand-in is built
// into a folder of its own (never the program folder, where it would shadow the real module);
// tests reach its one state record through the export StandInHolterStateOf.
#pragma once

#include <IHolter.h>

#include <cstdint>
#include <string>
#include <vector>

struct StandInHolterState {
    // seen
    int clientType = -1;
    int verifyFlag = -1;
    int openCalls = 0;
    std::vector<std::u16string> openedFiles;  // local paths of the last case opened
    int releases = 0;
    int exportAbpCalls = 0;
    int unpackChecks = 0;
    std::vector<std::u16string> unpacked;  // "source|target" of each unpacking
    // answered by HolterIsDecompressComplete: 1 when set
    bool unpackedAlready = true;
    // answered by OpenHolterCase
    uint32_t flags = 0;
    bool editDiagnosis = false;
    std::u16string diagnosis;  // the text written into the result when editDiagnosis

    // Case packages: what ReadImportCaseInfo reports (whatever the packages), ...
    struct PackageCase {
        tagECGCheckList checkList{};
        tagDeviceSet deviceSet{};
        uint32_t flags = 0;
        std::u16string diagnosis;
    };
    std::vector<PackageCase> packageCases;
    HolterFileList importFiles;  // the files of every case ImportCases installs
    // ... and what ImportCases and ExportCases were given.
    std::vector<std::u16string> importedNames;
    std::vector<std::u16string> importedPackages;
    std::vector<tagDeviceSet> importedSets;
    std::vector<std::u16string> importedIds;  // the check records' application ids
    int exportCalls = 0;
    std::u16string exportTarget;
    std::vector<HolterFileList> exportedFiles;
    std::u16string exportedDiagnosis;
    // ExportAbpCases writes a file into its target folder when set.
    bool abpExportWrites = false;
    std::vector<HolterFileList> abpExportedFiles;
};

using StandInHolterStateFn = StandInHolterState* (*)();

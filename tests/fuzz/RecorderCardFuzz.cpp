// Recorder cards as the long-term module reads them from a removable medium: the input is a
// small archive of card files, laid out as a card folder, which is then searched, recognised and
// read the way every card layout is (ini card, set-up-file card, Zelo 3 card with its record
// list and each offered recording's patient file).
//
// The archive is described in CardArchive.h.
#include "CardArchive.h"
#include "FuzzSupport.h"

#include <HolterHost/RecorderCard.h>
#include <HolterHost/Zelo3Card.h>

#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder card("card");
    if (!card.Empty())
        quenta::fuzz::Unreachable("the scratch card folder cannot be emptied");
    const auto& names = quenta::fuzz::CardFiles();
    quenta::fuzz::InputReader in(data, size);
    const bool readPatient = (in.Take<uint8_t>() & 1) != 0;
    while (in.RestSize() > 0) {
        const char* name = names[in.Take<uint8_t>() % names.size()];
        const std::size_t length = std::min<std::size_t>(in.Take<uint32_t>(), in.RestSize());
        const fs::path path = card.Path() / name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error || !quenta::fuzz::WriteFile(path, in.RestData(), length))
            quenta::fuzz::Unreachable("a card file cannot be written to the scratch folder");
        in = quenta::fuzz::InputReader(in.RestData() + length, in.RestSize() - length);
    }
    const fs::path& root = card.Path();

    const SRecorderCardScan scan = ScanRecorderCards({root});
    const int layout = RecognizeRecordingFolder(root);
    if (scan.HasRecording && scan.Layout != layout)
        __builtin_trap();  // the card search and the folder recognition disagree

    SDiagnosisInfo ini;
    if (ReadIniCard(root, ini, readPatient))
        CardCopySpaceNeeded(ini, root / kCardIniSamples);

    SDiagnosisInfo setup;
    const fs::path dat = root / kCardSetupSamples;
    if (ReadSetupFileCard(dat, setup, readPatient)) {
        CardCopySpaceNeeded(setup, dat);
        SetupFileHeader header{};
        std::ifstream file(dat, std::ios::binary);
        file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
        if (SetupFileDayCount(dat, header) < 1)
            __builtin_trap();
    }

    const fs::path ecg = root / kCardZelo3Folder;
    for (const SZelo3Entry& entry : LoadZelo3RecordList(ecg)) {
        if (entry.Name.empty() || entry.Name.find('/') != std::string::npos || entry.Name == "." || entry.Name == "..")
            __builtin_trap();  // an offered recording lies in a folder of the card's "ECG"
        Zelo3LengthSeconds(entry);
        SDiagnosisInfo zelo;
        if (ReadZelo3InfoFile(ecg / entry.Name / kCardZelo3Info, entry, zelo))
            CardCopySpaceNeeded(zelo, ecg / entry.Name / kCardZelo3Samples);
    }
    return 0;
}

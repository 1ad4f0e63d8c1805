// Preparing a recorder's memory card for the next patient, and the other writes to a card: the
// set-up of an ini card ("ConfigInfo.ini" and the name picture "Info.dat"), the set-up file
// "ECGBP.SYS" of a set-up-file card, clearing the last recording, the identity keys a card
// carries, and copying a firmware image onto a card. Headless; the windows that collect the
// values live in the recorder dialogs.
//
// Every write leaves a card either as it was or fully written: files are written under a
// temporary name on the card and renamed over the old one.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <platform/RemovableMedia.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The card kinds the preparation knows.
enum ERecorderCardKind : int {
    CARD_KIND_INI = 0,         // holds "ConfigInfo.ini"
    CARD_KIND_SETUP_FILE = 1,  // holds "ECGBP.SYS"
};

// A card found by the preparation's search.
struct SPreparableCard {
    bool Found = false;
    int Kind = CARD_KIND_INI;
    std::filesystem::path Root;
};

// Free bytes a set-up-file card needs above this to count as a card.
inline constexpr uint64_t kSetupCardMinFreeBytes = 10240;

// The preparation's card search over volumes in the provider's order: the first volume holding
// "ConfigInfo.ini" (an ini card); else the first whose file system has a size, more than
// 10240 free bytes and "ECGBP.SYS" (a set-up-file card).
HOLTERVIEW_EXPORT SPreparableCard FindPreparableCard(const std::vector<platform::RemovableVolume>& volumes);
HOLTERVIEW_EXPORT SPreparableCard FindPreparableCard();

// A calendar date; all 0 when none.
struct SCardDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// Whole years from `birth` to `today`: the year difference, one less before this year's
// birthday. kBornAfterDate when the birth date lies after today.
inline constexpr int kBornAfterDate = -1;
HOLTERVIEW_EXPORT int AgeOnDate(const SCardDate& birth, const SCardDate& today);

// The patient number as a card stores it, exactly 11 characters: a longer one cut, a shorter
// one padded on the left with "0". A number equal to the one read from the card, or an empty
// one, counts as empty ("00000000000") and gives switch 1; a new number gives switch 0.
HOLTERVIEW_EXPORT std::string CardPatientNumber(const std::string& entered, const std::string& numberOnCard,
                                                int& numberSwitch);

// What the preparation writes. Texts in UTF-8; the list fields are the indexes of the dialog's lists.
struct SRecorderSetup {
    std::string Name;
    std::string Number;        // as entered
    std::string NumberOnCard;  // the card's PatientNum when the fields were filled
    int PatientType = 0;
    int Sex = 0;               // 0, 1 or 2
    int Age = 0;               // whole years
    SCardDate Birth;
    int LeadsIndex = 1;        // 0: 3 leads, 1: 12 leads
    int PaceIndex = 0;         // 0 off, 1 on
    int PaceSwitch = 0;        // ini cards: 0, or the pacing channel code written as PaceSwitch
    int SampleRateIndex = 0;   // ini: 0 256 Hz, 1 1024 Hz; set-up file: 0 128 Hz, 1 256 Hz
    int VlpIndex = 0;          // 0 off, 1 on
    int LengthIndex = 0;       // 0, 1, 2: 24, 48, 72 hours
    SCardDate Start;           // start date; Year 0 when the picker gives none
    int StartHour = -1, StartMinute = -1, StartSecond = -1;  // -1 when the picker gives none
    std::string StartTimeText; // the time picker's text, such as "9:05:00"
};

// Results of the writers.
enum ECardWriteResult : int {
    CARD_WRITTEN = 0,
    CARD_READ_ONLY = 1,    // "ConfigInfo.ini" is read-only: nothing written
    CARD_WRITE_FAILED = 2, // the card could not be written: it is left as it was
};

// Writes the set-up of an ini card: every key into a new "ConfigInfo.ini" (the keys already
// there kept, the file in the legacy code page with CR LF line ends) that replaces the old one
// in one step, then the name picture "Info.dat" (when `namePicture` is given). A failure leaves
// "ConfigInfo.ini" and "Info.dat" as they were.
[[nodiscard]] HOLTERVIEW_EXPORT ECardWriteResult WriteIniCardSetup(const std::filesystem::path& root,
                                                                  const SRecorderSetup& setup,
                                                                  const std::vector<uint8_t>* namePicture);

// The 1024 bytes of "ECGBP.SYS" for a set-up: 0 to 510 zero, 511 0xCC, the 512-byte header after.
HOLTERVIEW_EXPORT std::array<uint8_t, 1024> BuildSetupSystemFile(const SRecorderSetup& setup);
// Writes "ECGBP.SYS" whole (replacing an old one in one step).
[[nodiscard]] HOLTERVIEW_EXPORT ECardWriteResult WriteSetupFileCard(const std::filesystem::path& root,
                                                                   const SRecorderSetup& setup);

// The name picture: 120 x 12 pixels, one byte a pixel (1 dark, 0 light), rows top to bottom.
inline constexpr int kNamePictureWidth = 120;
inline constexpr int kNamePictureHeight = 12;
inline constexpr size_t kNamePictureBytes = kNamePictureWidth * kNamePictureHeight;
// Writes "Info.dat" (1440 bytes) and hides it where the file system has the attribute (FAT).
// False, and the card unchanged, when it cannot be written or the picture has another size.
HOLTERVIEW_EXPORT bool WriteNamePicture(const std::filesystem::path& root, const std::vector<uint8_t>& picture);
// Sets the FAT hidden attribute of a file; false where the file system has none.
HOLTERVIEW_EXPORT bool SetFatHidden(const std::filesystem::path& file);

// Whether the card holds a recording the workstation may not have copied yet: an ini card
// whose [RecordInfo] CopyFlag is 0 or missing; a set-up-file card holding "ECGBP.DAT" or
// "PACE.DAT" (these cards keep no copy mark).
HOLTERVIEW_EXPORT bool CardRecordingNotCopied(const std::filesystem::path& root, int kind);

// The data files the clearing deletes, in order: ini card "VELMORAECG.DAT", "VELMORAPACE.DAT",
// "VELMORAEVENT.DAT"; set-up-file card "ECGBP.DAT", "PACE.DAT".
HOLTERVIEW_EXPORT std::vector<std::string> CardDataFiles(int kind);

// [RecordInfo] RecorderType of the card's "ConfigInfo.ini"; 0 when the file or the key is missing.
HOLTERVIEW_EXPORT int CardRecorderType(const std::filesystem::path& root);

// Whether a firmware image of this file name may go onto a card of the recorder type: type 0
// takes only "Brask3_APP_Velmora.bin", type 1 only "Brask12_APP_Velmora.bin" (exact, letter
// case included), other types any name. The name is the only check: images carry no signature.
HOLTERVIEW_EXPORT bool FirmwareNameAccepted(int recorderType, const std::string& fileName);

// Copies a firmware image to `destination`: under a temporary name beside it first, read back
// and compared, then renamed over `destination`. `progress` gets each whole percent once (0 to
// 100) from the calling thread. True when the image is in place; on false no image and no
// temporary file is left at `destination`. An empty image is copied as an empty file.
HOLTERVIEW_EXPORT bool CopyFirmwareImage(const std::filesystem::path& source, const std::filesystem::path& destination,
                                         const std::function<void(int)>& progress);

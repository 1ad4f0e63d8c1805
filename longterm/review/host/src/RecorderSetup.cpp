/*
 * Prepares a recorder card for the next recording, tells whether an earlier recording on it is
 * still to be copied, and copies firmware images to it. FindPreparableCard reports the kind of
 * card, which tells which of the two set-up writers fits. The codes and offsets they store are
 * those that ReadIniCard and ReadSetupFileCard decode later, so both sides must change together.
 * Set-ups and images are completed apart from the old file and then replace it, so a failed write
 * does not leave a half-written one.
 */
#include <HolterHost/RecorderSetup.h>

#include <HolterHost/RecorderCard.h>

#include <HolterBase/IniReadWrite.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool RecorderSetupExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// A file without any write permission bit: what the FAT read-only attribute shows as.
bool IsReadOnly(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A file whose state cannot be read is not called read-only, so the write goes ahead and
    // reports its own failure.
    if (error)
        return false;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & write) == fs::perms::none;
}

// Decimal digits of a number into a header field, no terminator, cut to the field.
void PutDigits(std::array<uint8_t, 1024>& bytes, size_t offset, size_t width, int value)
{
    const std::string digits = std::to_string(value);
    std::memcpy(bytes.data() + offset, digits.data(), std::min(width, digits.size()));
}

// The first `width` bytes of a text in the legacy code page (no terminator when it fills them).
void PutText(std::array<uint8_t, 1024>& bytes, size_t offset, size_t width, const std::string& utf8)
{
    const std::string legacy = platform::Utf8ToLegacy(utf8);
    std::memcpy(bytes.data() + offset, legacy.data(), std::min(width, legacy.size()));
}

// A start field of the picker, or its all-ones value when the picker gives none.
uint8_t StartByte(int value)
{
    return value < 0 || value > 255 ? uint8_t{0xFF} : static_cast<uint8_t>(value);
}

// The start-time text as stored: a one-digit hour ("9:05:00") gets a leading "0".
std::string StoredStartTime(const std::string& text)
{
    return text.size() == 7 ? "0" + text : text;
}

// Birthdays are stored without padding, as 2024-3-9, while StartDateText pads to 2024-03-09.
std::string DateText(const SCardDate& date)
{
    char text[40];
    std::snprintf(text, sizeof text, "%d-%d-%d", date.Year, date.Month, date.Day);
    return text;
}

std::string StartDateText(const SCardDate& date)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

bool SameBytes(std::ifstream& a, std::ifstream& b)
{
    char left[65536];
    char right[65536];
    for (;;) {
        a.read(left, sizeof left);
        b.read(right, sizeof right);
        if (a.gcount() != b.gcount())
            return false;
        // Neither stream delivered anything: a true end of both counts as equal, a read error does
        // not.
        if (a.gcount() == 0)
            return a.eof() && b.eof();
        if (std::memcmp(left, right, static_cast<size_t>(a.gcount())) != 0)
            return false;
    }
}

}  // namespace

// An ini card on any volume wins over a set-up-file card, whatever the volume order or the free
// space. A set-up-file card also needs a readable volume size and strictly more than
// kSetupCardMinFreeBytes free.
SPreparableCard FindPreparableCard(const std::vector<platform::RemovableVolume>& volumes)
{
    SPreparableCard card;
    for (const platform::RemovableVolume& volume : volumes) {
        if (RecorderSetupExists(volume.root / kCardIniFile)) {
            card = {true, CARD_KIND_INI, volume.root};
            return card;
        }
    }
    for (const platform::RemovableVolume& volume : volumes) {
        uint64_t total = 0;
        uint64_t free = 0;
        if (!platform::VolumeSpace(volume.root, total, free) || total == 0 || free <= kSetupCardMinFreeBytes)
            continue;
        if (RecorderSetupExists(volume.root / kCardSetupSystem)) {
            card = {true, CARD_KIND_SETUP_FILE, volume.root};
            return card;
        }
    }
    return card;
}

SPreparableCard FindPreparableCard()
{
    return FindPreparableCard(platform::RemovableVolumes());
}

// Dates are compared as one number, 9 March 2024 being 20240309. A birth on 20 May 2000 seen on 19
// May 2024 gives 24 and then 23, as the birthday is still to come; a birth on the day itself gives
// 0.
int AgeOnDate(const SCardDate& birth, const SCardDate& today)
{
    const auto key = [](const SCardDate& d) { return (d.Year * 100 + d.Month) * 100 + d.Day; };
    if (key(birth) > key(today))
        return kBornAfterDate;
    int age = today.Year - birth.Year;
    if (today.Month < birth.Month || (today.Month == birth.Month && today.Day < birth.Day))
        --age;
    return age;
}

// The result is exactly 11 bytes, filled with zeros on the left: "1234" becomes "00000001234". An
// empty entry, or one equal to the number already on the card, gives eleven zeros and sets the
// switch to 1; a new number sets it to 0.
std::string CardPatientNumber(const std::string& entered, const std::string& numberOnCard, int& numberSwitch)
{
    std::string number = entered;
    if (!number.empty() && number != numberOnCard) {
        numberSwitch = 0;
    } else {
        numberSwitch = 1;
        number.clear();
    }
    if (number.size() > 11) {
        // Cut to 11 bytes, never inside a character.
        size_t cut = 11;
        // number[cut] is the first byte dropped; while it is a UTF-8 continuation byte the cut
        // moves back. Four 3-byte characters are cut at 9, and two zeros then fill the field.
        while (cut > 0 && (static_cast<unsigned char>(number[cut]) & 0xC0) == 0x80)
            --cut;
        number.resize(cut);
    }
    return std::string(11 - number.size(), '0') + number;
}

ECardWriteResult WriteIniCardSetup(const fs::path& root, const SRecorderSetup& s, const std::vector<uint8_t>* namePicture)
{
    const fs::path file = root / kCardIniFile;
    if (IsReadOnly(file))
        return CARD_READ_ONLY;
    int numberSwitch = 1;
    const std::string number = CardPatientNumber(s.Number, s.NumberOnCard, numberSwitch);

    // The whole new file is built in memory and replaces the old one in one step.
    CIniReadWrite::SetPath(file.string());
    CIniBatch ini(INI_CUSTOM);
    ini.WriteInLegacyCodePage();
    ini.SaveInt("RecordInfo", "PatientNumSw", numberSwitch);
    ini.SaveString("RecordInfo", "PatientNum", number);
    ini.SaveString("PatientInfo", "PatientName", s.Name);
    ini.SaveInt("PatientInfo", "Type", s.PatientType);
    ini.SaveInt("PatientInfo", "Sex", s.Sex);
    ini.SaveInt("PatientInfo", "Age", s.Age);
    ini.SaveString("PatientInfo", "Birthday", DateText(s.Birth));
    ini.SaveString("RecordInfo", "StartTime", StartDateText(s.Start) + " " + StoredStartTime(s.StartTimeText));
    ini.SaveInt("RecordInfo", "VLPSwitch", s.VlpIndex);
    ini.SaveInt("RecordInfo", "LeadType", s.LeadsIndex);
    ini.SaveInt("RecordInfo", "PaceSwitch", s.PaceIndex == 0 ? 0 : s.PaceSwitch);
    ini.SaveInt("RecordInfo", "SampleRate", s.SampleRateIndex);
    // The card counts from 1: index 0 is stored as 1, which ReadIniCard reads as 86400 seconds,
    // and index 2 as 3, which it reads as 259200.
    ini.SaveInt("RecordInfo", "TimeLength", s.LengthIndex + 1);
    ini.SaveInt("RecordInfo", "InitFlag", 1);
    if (ini.Commit() != 0)
        return CARD_WRITE_FAILED;
    // The name picture follows the set-up; the recorder shows the name only, so a picture that
    // cannot be written does not undo the set-up.
    if (namePicture != nullptr)
        (void)WriteNamePicture(root, *namePicture);
    return CARD_WRITTEN;
}

// The second half holds the header fields at the offsets ReadSetupFileCard uses, counted from byte
// 512. Bytes not written stay 0 from the initialisation, which also ends a text or number shorter
// than its field.
std::array<uint8_t, 1024> BuildSetupSystemFile(const SRecorderSetup& s)
{
    std::array<uint8_t, 1024> bytes{};
    bytes[511] = 0xCC;
    constexpr size_t h = 512;  // the set-up header, laid out like the head of "ECGBP.DAT"
    PutText(bytes, h + 0, 20, s.Name);
    PutDigits(bytes, h + 20, 3, s.Age);
    bytes[h + 23] = static_cast<uint8_t>(s.Sex);
    // Only 11 bytes are written although ReadSetupFileCard takes 16; the 0 bytes after them end
    // the text there.
    PutText(bytes, h + 32, 11, s.Number);
    PutDigits(bytes, h + 128, 4, s.Birth.Year);
    PutDigits(bytes, h + 132, 2, s.Birth.Month);
    PutDigits(bytes, h + 134, 2, s.Birth.Day);
    bytes[h + 304] = 1;
    bytes[h + 305] = s.LeadsIndex == 1 ? 12 : 3;
    const uint16_t rate = s.SampleRateIndex == 1 ? 256 : 128;
    bytes[h + 306] = static_cast<uint8_t>(rate & 0xFF);
    bytes[h + 307] = static_cast<uint8_t>(rate >> 8);
    bytes[h + 308] = 2;
    // ReadSetupFileCard takes the byte at this offset as the AD gain, here 51.
    bytes[h + 309] = 0x33;
    bytes[h + 311] = 0x0A;
    bytes[h + 313] = 0xFF;
    bytes[h + 341] = static_cast<uint8_t>(s.VlpIndex);
    bytes[h + 343] = static_cast<uint8_t>(24 * (s.LengthIndex + 1));
    // A start year of 0 or less means no date, and year, month and day then become all ones
    // together; the time bytes are judged one by one.
    const uint16_t year = s.Start.Year > 0 && s.Start.Year <= 0xFFFF ? static_cast<uint16_t>(s.Start.Year) : 0xFFFF;
    bytes[h + 384] = static_cast<uint8_t>(year & 0xFF);
    bytes[h + 385] = static_cast<uint8_t>(year >> 8);
    bytes[h + 386] = s.Start.Year > 0 ? StartByte(s.Start.Month) : uint8_t{0xFF};
    bytes[h + 387] = s.Start.Year > 0 ? StartByte(s.Start.Day) : uint8_t{0xFF};
    bytes[h + 388] = StartByte(s.StartHour);
    bytes[h + 389] = StartByte(s.StartMinute);
    bytes[h + 390] = StartByte(s.StartSecond);
    bytes[h + 394] = static_cast<uint8_t>(s.PaceIndex);
    return bytes;
}

ECardWriteResult WriteSetupFileCard(const fs::path& root, const SRecorderSetup& setup)
{
    const std::array<uint8_t, 1024> bytes = BuildSetupSystemFile(setup);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::WriteFileAtomically(root / kCardSetupSystem, view) ? CARD_WRITTEN : CARD_WRITE_FAILED;
}

// Works only where the file system answers the FAT requests; elsewhere the ioctl fails and the
// result is false. The attributes read serve just as a probe, since the value written replaces
// them instead of adding to them.
bool SetFatHidden(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint32_t attributes = 0;
    bool ok = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
    if (ok) {
        attributes = ATTR_HIDDEN;  // hidden alone, as the card's other files expect
        ok = ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes) == 0;
    }
    ::close(fd);
    return ok;
}

// A picture of another size is refused before anything is written. Hiding the file is optional:
// the result is true even when that fails.
bool WriteNamePicture(const fs::path& root, const std::vector<uint8_t>& picture)
{
    if (picture.size() != kNamePictureBytes)
        return false;
    const fs::path file = root / "Info.dat";
    const std::string_view view(reinterpret_cast<const char*>(picture.data()), picture.size());
    if (!platform::WriteFileAtomically(file, view))
        return false;
    (void)SetFatHidden(file);
    return true;
}

// A set-up-file card counts as not copied while its samples or its pacing file is there, an ini
// card while its CopyFlag is 0.
bool CardRecordingNotCopied(const fs::path& root, int kind)
{
    if (kind == CARD_KIND_SETUP_FILE)
        return RecorderSetupExists(root / kCardSetupSamples) || RecorderSetupExists(root / kCardSetupPace);
    CIniReadWrite::SetPath((root / kCardIniFile).string());
    int copied = 0;
    (void)CIniReadWrite::LoadInt("RecordInfo", "CopyFlag", copied, INI_CUSTOM);
    return copied == 0;
}

std::vector<std::string> CardDataFiles(int kind)
{
    if (kind == CARD_KIND_SETUP_FILE)
        return {kCardSetupSamples, kCardSetupPace};
    return {kCardIniSamples, kCardIniPace, kCardIniEvents};
}

int CardRecorderType(const fs::path& root)
{
    CIniReadWrite::SetPath((root / kCardIniFile).string());
    int type = 0;
    if (CIniReadWrite::LoadInt("RecordInfo", "RecorderType", type, INI_CUSTOM) != 0)
        return 0;
    return type;
}

// The two named recorders take one exact, case-sensitive file name each; for other types any
// non-empty name passes.
bool FirmwareNameAccepted(int recorderType, const std::string& fileName)
{
    if (recorderType == RECORDER_BRASK3)
        return fileName == "Brask3_APP_Velmora.bin";
    if (recorderType == RECORDER_BRASK12)
        return fileName == "Brask12_APP_Velmora.bin";
    return !fileName.empty();
}

// Writes a temporary beside the destination, on the same file system so that it can be renamed,
// and compares it with the source before the rename, so a partial image never takes the
// destination's name. Progress ends at 100 whether or not the copy succeeded; only the result
// tells.
bool CopyFirmwareImage(const fs::path& source, const fs::path& destination, const std::function<void(int)>& progress)
{
    int shown = -1;
    const auto report = [&](int percent) {
        if (percent != shown && progress)
            progress(percent);
        shown = percent;
    };
    std::error_code error;
    if (source.empty() || destination.empty() || destination.filename().empty()) {
        report(100);
        return false;
    }
    const fs::path temp = destination.parent_path() / ("." + destination.filename().string() + ".part");
    bool ok = false;
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (in && out) {
            const uint64_t length = fs::file_size(source, error);
            ok = !error;
            uint64_t copied = 0;
            char buffer[4096];
            if (length > 0)
                report(0);
            while (ok && copied < length) {
                in.read(buffer, static_cast<std::streamsize>(std::min<uint64_t>(sizeof buffer, length - copied)));
                const std::streamsize got = in.gcount();
                if (got <= 0 || !out.write(buffer, got)) {
                    ok = false;
                    break;
                }
                copied += static_cast<uint64_t>(got);
                // Whole percent, computed in single precision as the recorder tool always showed it.
                report(static_cast<int>(static_cast<float>(static_cast<double>(copied) / static_cast<double>(length) * 100.0)));
            }
            // Buffered bytes may fail to be written only now, so the stream is tested after the
            // flush. The end of the block then closes both streams before the temporary is read
            // again.
            out.flush();
            ok = ok && static_cast<bool>(out);
        }
    }
    if (ok) {
        // Read the image back from the card and compare before it counts as copied.
        std::ifstream a(source, std::ios::binary);
        std::ifstream b(temp, std::ios::binary);
        ok = a && b && SameBytes(a, b);
    }
    if (ok)
        ok = (fs::rename(temp, destination, error), !error);
    // Covers a source that could not be opened as well, because opening the output may already
    // have created the temporary.
    if (!ok)
        fs::remove(temp, error);
    report(100);
    return ok;
}

/*
 * Runs a recording copy under test and supplies both ends of it. Frame12 and Frame3 pack raw
 * values into frames, Block fills a sector with them and EcgbpFile joins the sectors into a card
 * file. RunCopy then copies such a source with chosen filter settings and an optional read
 * failure, and collects the code, the case record and the progress. The Read and Bytes helpers
 * convert between little-endian files and values, so results can be compared either way.
 */
#include "CopyFixture.h"

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace copy_fixture {

namespace {

// A copy whose card reads fail once `failAfter` bytes have been read.
class FailingCopy : public CRecordingCopy {
public:
    // A negative count switches the failure off, and reads then go straight to the base class.
    explicit FailingCopy(int64_t failAfter) : m_left(failAfter) {}

protected:
    ssize_t ReadSource(int fd, void* buffer, size_t size) override
    {
        if (m_left < 0)
            return CRecordingCopy::ReadSource(fd, buffer, size);
        // A read larger than what is left fails as a whole, with no partial data. With 1000 bytes
        // allowed, a first read of 512 leaves 488 and a second one of 512 fails. The size asked
        // for is counted, not the size returned.
        if (static_cast<int64_t>(size) > m_left)
            return -1;
        m_left -= static_cast<int64_t>(size);
        return CRecordingCopy::ReadSource(fd, buffer, size);
    }

private:
    int64_t m_left;
};

}  // namespace

// The members are initialised in the order of their declaration: scratch must come before the
// paths built on it, and folder before target. Only the folders are created, not the recording
// file.
CaseFolders::CaseFolders(const std::string& name)
    : card(scratch / "card"), folder(scratch / "Holter File" / name), target(folder / (name + ".DAT"))
{
    fs::create_directories(card);
    fs::create_directories(folder);
}

SDiagnosisInfo CardInfo(int recorderType, int channels, int cardRate, int adGain, int days)
{
    SDiagnosisInfo info;
    info.PatientNo = "00000000100";
    info.Record.DeviceType = recorderType;
    info.Record.LeadType = static_cast<int16_t>(channels);
    info.Record.SampleRate = cardRate;
    info.Record.ADGain = adGain;
    info.DayCount = days;
    return info;
}

CopyResult RunCopy(const fs::path& source, const fs::path& target, const SDiagnosisInfo& info, int highPass,
                   int mains, int64_t failAfter)
{
    holter_base::SetAlgorithmLibraryFolder(ALGORITHM_LIBRARY_DIR);
    SFilterCfg cfg;
    cfg.HighPassFilter = highPass;
    cfg.TrapFilter = mains;
    // The filter settings go into a shared singleton and stay there after the call, so each run
    // sets both values anew.
    CEnvSingleton::Instance()->SetFilterCfg(cfg);
    FailingCopy copy(failAfter);
    CopyResult result;
    copy.SetFilePath(source, target);
    copy.SetDiagnosisInfo(info);
    copy.SetProgress([&](int percent) { result.progress.push_back(percent); });
    result.code = copy.Run();
    result.info = copy.GetDiagnosisInfo();
    return result;
}

std::vector<int16_t> ReadSamples(const fs::path& file)
{
    const std::string bytes = card_fixture::ReadBytes(file);
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> out(bytes.size() / 2);
    // Little-endian samples: on such a host one copy (the test code is unoptimised, where the
    // per-sample loop takes seconds on a day file).
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
    } else {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return out;
}

// Bytes are joined lowest first, whatever the host's byte order: 01 02 00 00 gives 513. Up to
// three bytes left over at the end are ignored.
std::vector<int32_t> ReadPositions(const fs::path& file)
{
    const std::string bytes = card_fixture::ReadBytes(file);
    std::vector<int32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 * i + k])) << (8 * k);
        out[i] = static_cast<int32_t>(u);
    }
    return out;
}

// The inverse of ReadPositions. Shifting the unsigned value keeps the two's complement bytes, so
// -2 becomes FE FF FF FF.
std::string Int32Bytes(const std::vector<int32_t>& values)
{
    std::string out;
    for (int32_t v : values)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    return out;
}

std::string Int16Bytes(const std::vector<int16_t>& values)
{
    std::string out;
    for (int16_t v : values) {
        out.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xFF));
        out.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    }
    return out;
}

std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder sets the error code and gives an empty list; an error on the way ends the
    // walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Folders are listed as well, marked by a trailing "/", so an unexpected empty folder
        // shows up too.
        out.push_back(fs::relative(it->path(), folder).generic_string() + (it->is_directory() ? "/" : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each group of four values takes five bytes: the upper 8 bits of each value, then one byte with
// the four low bit pairs, the first value's pair on top. A first value of 513 gives byte 0 = 128
// and adds 64 to byte 4.
std::string Frame12(const int raw[8])
{
    std::string out(10, '\0');
    unsigned L = 0, M = 0;
    for (int k = 0; k < 4; ++k) {
        out[k] = static_cast<char>(raw[k] >> 2);
        L |= static_cast<unsigned>(raw[k] & 3) << (6 - 2 * k);
        out[5 + k] = static_cast<char>(raw[4 + k] >> 2);
        M |= static_cast<unsigned>(raw[4 + k] & 3) << (6 - 2 * k);
    }
    out[4] = static_cast<char>(L);
    out[9] = static_cast<char>(M);
    return out;
}

// Packed like half a 12-lead frame, but with three values the lowest two bits of the last byte
// stay 0.
std::string Frame3(const int raw[3])
{
    std::string out(4, '\0');
    unsigned L = 0;
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<char>(raw[k] >> 2);
        L |= static_cast<unsigned>(raw[k] & 3) << (6 - 2 * k);
    }
    out[3] = static_cast<char>(L);
    return out;
}

std::string Block(int channels, const std::vector<RawFrame>& frames, bool mark)
{
    const size_t perBlock = channels == 12 ? 51 : 128;
    std::string block;
    for (size_t f = 0; f < perBlock; ++f) {
        // When there are too few frames the last one is repeated, so a single frame fills the
        // whole block. `frames` must hold at least one.
        const RawFrame& v = frames[std::min(f, frames.size() - 1)];
        block += channels == 12 ? Frame12(v.data()) : Frame3(v.data());
    }
    block.resize(512, '\0');
    // With 12 channels the frames end at byte 510 and this byte is free. With 3 channels the 128
    // frames fill all 512 bytes, so it is also the low-bits byte of the last frame, and a mark
    // replaces those bits.
    block[511] = mark ? 1 : (channels == 12 ? 0 : block[511] & ~1);
    return block;
}

// `lpArea` is inserted as it is, so it must be 512 bytes long for the blocks to start at offset
// 1024.
std::string EcgbpFile(const std::vector<std::string>& blocks, bool endBlock, const std::string& lpArea)
{
    std::string out(512, '\0');
    if (lpArea.empty())
        out += std::string(512, '\0');
    else
        out += lpArea;
    for (const std::string& b : blocks)
        out += b;
    if (endBlock)
        out += std::string(512, '\xFF');
    return out;
}

}  // namespace copy_fixture

/*
 * Writes the files of made-up recorder cards to disk. The ini, list and INFO.txt writers build
 * their whole text in memory and hand it to WriteBytes, which creates the folders needed, while
 * WriteSetupDat streams its data in blocks and then patches sectors in place. Scratch supplies the
 * temporary folder and removes it when it is destroyed.
 */
#include "CardFixture.h"

#include <FileBytes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace card_fixture {

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "holter-card-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself. If it fails, the path stays empty
    // and the destructor removes nothing.
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

Scratch::~Scratch()
{
    // With an error code remove_all reports a file system error there instead of throwing out of
    // the destructor.
    std::error_code error;
    if (!m_path.empty())
        fs::remove_all(m_path, error);
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) { return quentatest::FileBytes(file); }

void WriteConfigInfo(const fs::path& cardRoot, const std::vector<IniSection>& sections)
{
    std::string text;
    for (const IniSection& section : sections) {
        text += "[" + section.first + "]\r\n";
        for (const auto& [key, value] : section.second)
            text += key + "=" + value + "\r\n";
    }
    WriteBytes(cardRoot / kCardIniFile, text);
}

void WriteSetupDat(const fs::path& file, const SetupFileHeader& header, uint64_t dataBytes, uint64_t fileLength,
                   const std::vector<std::pair<uint64_t, uint8_t>>& filledSectors)
{
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        std::string block(4096, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 7 + 3);
        // The last piece is cut to fit: 5000 bytes are written as 4096 and then 904.
        for (uint64_t written = 0; written < dataBytes;) {
            const uint64_t n = std::min<uint64_t>(block.size(), dataBytes - written);
            out.write(block.data(), static_cast<std::streamsize>(n));
            written += n;
        }
    }
    // The stream above is closed by its own scope, so the size read here includes everything it
    // had buffered.
    if (fileLength > fs::file_size(file))
        fs::resize_file(file, fileLength);  // sparse: the gap reads as zeros
    for (const auto& [offset, fill] : filledSectors) {
        // Opening for both reading and writing keeps the content; output alone would empty the
        // file.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(offset));
        const std::string sector(512, static_cast<char>(fill));
        out.write(sector.data(), 512);
    }
}

void WriteZelo3List(const fs::path& cardRoot, const std::vector<std::string>& entryLines)
{
    // These two heading lines and the closing "END" are the ones LoadZelo3RecordList skips.
    std::string text = "ZELO3 RECORD LIST\r\nV1.0\r\n";
    for (const std::string& line : entryLines)
        text += line + "\r\n";
    text += "END\r\n";
    WriteBytes(cardRoot / kCardZelo3Folder / kCardZelo3List, text);
}

void WriteZelo3Info(const fs::path& cardRoot, const std::string& name, const std::vector<std::pair<int, std::string>>& lines)
{
    std::vector<std::string> all(30, "0");
    for (const auto& [number, text] : lines)
        all[static_cast<size_t>(number - 1)] = text;
    std::string text;
    for (const std::string& line : all)
        text += line + "\r\n";
    WriteBytes(cardRoot / kCardZelo3Folder / name / kCardZelo3Info, text);
}

}  // namespace card_fixture

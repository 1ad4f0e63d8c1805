// The workstation's diagnostic log: one UTF-16LE text file per program start in the folder
// logout/ of the data folder, named after the start date (YYYYMMDD.log) and kept open until
// exit (no roll-over at midnight). Any thread may write; lines never interleave.
#pragma once

#include <filesystem>
#include <memory>

namespace workstation {

// Level bits. The name of a level is taken from "Info", "Warn", "Debug", "Error", "Dander" by
// the level divided by two.
inline constexpr int kLogInfo = 1;
inline constexpr int kLogWarn = 2;
inline constexpr int kLogDebug = 4;
inline constexpr int kLogError = 6;
inline constexpr int kLogDander = 8;

// Longest line in UTF-16 units, prefix and line end included.
inline constexpr int kLogLineChars = 2048;

class CMyLogFile {
public:
    // The program's log; its level mask is 15 when the setting Output_Log is on at creation,
    // else 0 (silent).
    static CMyLogFile& GetInstance();

    // A log with the given level mask (15 writes every level, 0 writes nothing).
    explicit CMyLogFile(int levelMask);
    virtual ~CMyLogFile();
    CMyLogFile(const CMyLogFile&) = delete;
    CMyLogFile& operator=(const CMyLogFile&) = delete;

    // Opens (creating when missing, appending when present) <folder>/logout/YYYYMMDD.log for
    // today's local date and writes the Init banner at level Info. The folder and logout/ are
    // created when missing. False when the log cannot be opened (later writes then do nothing).
    // A log that is already open stays on its file and gives true.
    bool Init(const std::filesystem::path& folder);

    // Writes "[hh_mm_ss Name] message\r\n" (printf-style UTF-8 format). Returns 1 when the line
    // was written, 0 when the level is 0 or has a bit outside the mask, the log is not open or
    // the write failed. A message too long for its line is cut at a character boundary.
    int WriteLog(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Writes the system's message text for an errno code as a Debug line. Returns 1 when
    // written, 0 when the mask lacks the Debug bit, the log is not open or the write failed.
    int WriteSystemError(int code);

    int LevelMask() const;
    bool IsOpen() const;
    // The open file, or an empty path.
    std::filesystem::path FilePath() const;

    // Name of a level ("Info" for 1, "Warn" for 2 and 3, ...); empty for levels above 9.
    static const char* LevelName(int level);

private:
    int WriteLine(int level, const std::string& message);

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation

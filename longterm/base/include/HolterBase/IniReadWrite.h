// Ini access of the long-term libraries: the files are named by kind, results are
// EErrorCode values. Built on the platform ini engine (Windows private-profile semantics);
// the rules below are layered on top of it:
// - a string that reads as "ERROR" (any letter case) counts as missing (11003);
// - an integer that reads as -1 counts as missing (11003);
// - a failed read leaves the caller's variable untouched, so callers preload defaults;
// - string values are read through a buffer of 10240 UTF-16 units (cut at 10239);
// - the data folder is never created here: reads then give 11003, writes 11004.
// No cache: every call rebuilds the path and goes to the file.
#pragma once

#include <HolterBase/Errors.h>
#include <HolterBase/Export.h>

#include <memory>
#include <string>
#include <vector>

// The file to use.
enum EIniType : int {
    INI_LAB = 0,     // <data folder>/VelmoraEcgLab.ini
    INI_REPORT = 1,  // <data folder>/VelmoraReport.ini
    INI_CUSTOM = 2,  // the full path last given to CIniReadWrite::SetPath
    INI_SYSTEM = 3,  // <data folder>/SystemSet.ini, the workstation's shared ini
};

class HOLTERBASE_EXPORT CIniReadWrite {
public:
    // Reads one string value: 0, 11001, 11002 or 11003.
    static int LoadStringW(const std::string& section, const std::string& key, std::string& value, EIniType type);
    static int LoadStringW(const std::string& section, unsigned keyId, std::string& value, EIniType type);
    static int LoadStringW(unsigned sectionId, unsigned keyId, std::string& value, EIniType type);

    // Writes one string value: 0, 11001, 11002 or 11004.
    static int SaveString(const std::string& section, const std::string& key, const std::string& value, EIniType type);
    static int SaveString(const std::string& section, unsigned keyId, const std::string& value, EIniType type);
    static int SaveString(unsigned sectionId, unsigned keyId, const std::string& value, EIniType type);

    // Reads one integer (leading digits; text that is no number reads as 0): 0, 11001, 11002, 11003.
    static int LoadInt(const std::string& section, const std::string& key, int& value, EIniType type);
    static int LoadInt(const std::string& section, unsigned keyId, int& value, EIniType type);
    static int LoadInt(unsigned sectionId, unsigned keyId, int& value, EIniType type);

    // Writes one integer as decimal text: 0, 11001, 11002 or 11004.
    static int SaveInt(const std::string& section, const std::string& key, int value, EIniType type);
    static int SaveInt(const std::string& section, unsigned keyId, int value, EIniType type);
    static int SaveInt(unsigned sectionId, unsigned keyId, int value, EIniType type);

    // Full path of the file of a kind; 11001 (and an empty path) for an unknown kind.
    static int GetIniFile(std::string& path, EIniType type);
    // Sets the file of kind INI_CUSTOM (a full path).
    static void SetPath(const std::string& path);

    // Deletes one key: 0, 11001 or 11004.
    static int ClearItem(const std::string& section, const std::string& key, EIniType type);

    // Appends the key names of a section, in file order, to `names`. The section listing
    // (key=value lines, each ended by a zero, the whole by a second zero) must fit in
    // `bufferSize` UTF-16 units, else 11004 and `names` stays untouched. Each line is cut
    // to 255 units before its name is taken; a line whose "=" is cut off gives an empty name.
    static int GetSection(std::vector<std::string>& names, const std::string& section, long bufferSize,
                          EIniType type);

protected:
    CIniReadWrite() = default;
    // The text of a string id (the "String" texts of the chosen language file): 0, or
    // 11002 when there is none.
    static int LoadStringFromResource(unsigned id, std::string& text);
};

// Many reads and writes of one file as one: the file is read once when the batch is made,
// and the writes are kept until Commit, which applies them all in one read-modify-write of
// the file (one disk flush instead of one per key). Reads follow the rules of CIniReadWrite
// above and see the batch's own pending writes. Writers in this and other processes are kept
// out during the commit by the same folder lock the platform's ini writes take, so a commit
// never loses another writer's key. Not shared between threads.
class HOLTERBASE_EXPORT CIniBatch {
public:
    explicit CIniBatch(EIniType type);
    // Commits what is still pending; the result is lost (call Commit to see it).
    ~CIniBatch();
    CIniBatch(const CIniBatch&) = delete;
    CIniBatch& operator=(const CIniBatch&) = delete;

    // Same results as the CIniReadWrite functions of the same names.
    int LoadStringW(const std::string& section, const std::string& key, std::string& value) const;
    int LoadInt(const std::string& section, const std::string& key, int& value) const;
    // Like LoadInt, but a stored -1 is a value: only a missing or empty key (or a file
    // that cannot be chosen) gives 11003.
    int LoadIntValue(const std::string& section, const std::string& key, int& value) const;

    // Queue a write: 0, or 11001 for an unknown file kind (the commit reports the rest).
    int SaveString(const std::string& section, const std::string& key, const std::string& value);
    int SaveInt(const std::string& section, const std::string& key, int value);

    // Makes Commit write the file in the legacy code page with CR LF line ends, whatever
    // encoding it was read in: for files a device reads, such as a recorder card's set-up.
    void WriteInLegacyCodePage();

    // Writes the queued values: 0 (also when nothing was queued or nothing changed),
    // 11001 for an unknown file kind, 11004 when the folder is missing or the file cannot be
    // read or written (an unreadable file is never replaced).
    int Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

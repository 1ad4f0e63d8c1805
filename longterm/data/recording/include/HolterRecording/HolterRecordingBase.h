// File access for every long-term file (recording, results, side files): a read-write file
// with 64-bit offsets and a tracked position, so that a caller reads or writes a file in
// consecutive pieces by passing -1 as the offset of every piece after the first.
// The layout of the recording file itself (frames of 16-bit samples) is in HolterRecordingLayout.h.
#pragma once

#include <HolterRecording/Export.h>
#include <HolterRecordingLayout.h>

#include <cstdint>
#include <string>

class HOLTERRECORDING_EXPORT CHolterRecordingInterface {
public:
    virtual uint32_t Read(void* buffer, uint32_t count, int64_t offset) = 0;
    [[nodiscard]] virtual uint32_t Write(const void* buffer, uint32_t count, int64_t offset) = 0;
    virtual uint64_t GetLength() = 0;
    virtual void CloseFile() = 0;
    virtual void OpenFile() = 0;
    virtual bool IsOpen() = 0;
    virtual void SeekToBegin() = 0;
    virtual ~CHolterRecordingInterface() = default;
};

class HOLTERRECORDING_EXPORT CHolterRecordingBase : public CHolterRecordingInterface {
public:
    // Opens the file at once, read-write, creating it when it does not exist. Without the
    // shared flag no other handle may hold the file at the same time. Construction never
    // fails: the result shows in IsOpen. A null path leaves the path empty (never opens).
    CHolterRecordingBase(const char16_t* path, bool shared);
    // The same with a UTF-8 path.
    CHolterRecordingBase(const std::string& path, bool shared);
    ~CHolterRecordingBase() override;
    CHolterRecordingBase(const CHolterRecordingBase&) = delete;
    CHolterRecordingBase& operator=(const CHolterRecordingBase&) = delete;

    // Reads up to count bytes at offset (0: from byte 0; -1: where the last transfer ended;
    // other negative offsets are refused). Returns the bytes read: fewer at the end of the
    // file, 0 on a refused offset or when the file cannot be opened.
    uint32_t Read(void* buffer, uint32_t count, int64_t offset) override;
    // Writes count bytes at offset with the same offset rules. Returns the bytes written: fewer
    // when the file cannot take them all (a full disk, a size limit), 0 on a refused offset or
    // when the file cannot be opened. The position for the next transfer follows the bytes
    // written, so a caller that goes on after a short write never leaves a hole.
    [[nodiscard]] uint32_t Write(const void* buffer, uint32_t count, int64_t offset) override;
    // File length in bytes; 0 when the file cannot be opened.
    uint64_t GetLength() override;
    void CloseFile() override;
    void OpenFile() override;
    bool IsOpen() override;
    // Moves to byte 0 and clears the tracked position.
    void SeekToBegin() override;

private:
    uint64_t SeekToEnd();
    uint64_t Seek(int64_t offset, unsigned origin);
    bool Open();
    bool PrepareTransfer(int64_t offset);

    int m_fd = -1;
    std::string m_path;
    int m_open = 0;
    int m_shared = 0;
    uint64_t m_position = 0;  // where a transfer with offset -1 continues
    uint64_t m_filePos = 0;   // the file position of this object
};

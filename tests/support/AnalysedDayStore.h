// Test support: a day analysed once per build and test run, shared by the tests that take an
// analysed case as their input (pages, reports, review windows). The first test that needs the
// day makes it: it writes the recording into a new folder, analyses it and writes the result
// files there, as the product does after an analysis. The folder is kept in the build tree
// (<build>/test-cache/<set-up>-<key>) and every later test copies it into its own case folder, so
// that a test editing its case never changes what the others read, and opens the copy the way
// the case list opens an analysed case.
//
// The key covers what decides the stored files: the contents of the analysis, result-file and
// recording-writer libraries of the build and of the reference records they are made from (the
// list is written by CMake), the analysis settings in force, and the caller's description of its
// case set-up. A key that changes makes the day anew; the older days of the same set-up are
// removed then. Tests running side by side (ctest -j) make it once: the maker holds a lock file
// of the set-up and moves its finished folder into place with one rename.
#pragma once

#include <LongTermRecording.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace daystore {

// Writes the recording into `folder` (new and empty), analyses it and writes its result files
// there; fills the recording's description and the reference annotations. False on a failure.
using MakeDay = std::function<bool(const std::filesystem::path& folder, holtertest::LongTermRecording* recording,
                                   std::vector<holtertest::JoinedPiece>* pieces)>;

// The key of `setUp` in this build with the current analysis settings (hex digits).
std::string DayKey(const std::string& setUp);

// The stored day of `setName` (a short file-name-safe name of the case set-up) described by
// `setUp`, made by `make` when the store holds none of its key, copied into `folder` (created
// when missing). *recording describes the copy (its path inside `folder`), *pieces gets the
// reference annotations. False, with a message on stderr, when the day could not be made or
// copied.
bool CopyAnalysedDay(const std::string& setName, const std::string& setUp, const MakeDay& make,
                     const std::filesystem::path& folder, holtertest::LongTermRecording* recording,
                     std::vector<holtertest::JoinedPiece>* pieces);

// Where the days are kept and the file listing the build's inputs of a day; the store's own
// tests choose their own (empty: the build's).
std::filesystem::path StoreRoot();
std::filesystem::path InputList();
void SetStoreForTest(const std::filesystem::path& root, const std::filesystem::path& inputList);

// The description of a recording and its reference annotations as the store keeps them, and
// read back (false on a short, unknown or inconsistent file: it is then made anew).
std::string EncodeDescription(const holtertest::LongTermRecording& recording,
                              const std::vector<holtertest::JoinedPiece>& pieces);
bool DecodeDescription(const std::string& bytes, holtertest::LongTermRecording* recording,
                       std::vector<holtertest::JoinedPiece>* pieces);

}  // namespace daystore

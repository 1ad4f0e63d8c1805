// A day-long ambulatory blood-pressure case for the ABP review tests, written as the recorder's
// download leaves it (recorder file "<stem>.rep" and case data file "<stem>.abp") and opened as
// the review opens a case: the case record made current in CPatientManager, the recorder's
// patient fields read into it and the result file created by CAbpDataMgr::ReadResult.
//
// The recording: 24 h from 09:35 on 2026-05-12, a reading every 15 minutes by day and every
// 30 minutes at night (the recorder's day from 07:00, night from 22:00), 78 readings with a
// dipper profile; readings past the day, night and differential limits and at both ends of the
// histograms, and exactly at limits; failure codes 2, 5, 18 and 9; a manual reading; exclusions 112, 128 and 240; one
// deleted reading; seven print marks. Every successful reading has a cuff deflation in the data
// file: its wave is the cuff oscillation signal (pulses about a baseline of 1000, inside the
// recorder's band of 500 to 1500) and its pressure bytes the falling cuff pressure above the base,
// which give its stored SYS, MAP and DIA at its stored positions; the positions are the ones the
// oscillometric search finds with the default shares (45 %, 68 %), and the stored values are the
// designed ones (a reading's MAP is DIA + (SYS - DIA) / 3).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace abpday {

// One measurement of the recorder file (its 16-byte record).
struct AbpDayMeasure {
    int hour = 0, minute = 0;  // since the recording start
    int sys = 0, map = 0, dia = 0, rate = 0;  // mmHg and bpm (stored above `base`)
    int code = 0;              // the recorder's result code byte
    int base = 0;              // pressure base
    int sysAt = 0, mapAt = 0, diaAt = 0;  // wave positions, file order
    int printMark = 0, exclusion = 0;
};

// What the builder wrote.
struct AbpDayCase {
    std::filesystem::path folder;
    std::filesystem::path dataPath;    // <folder>/<stem>.abp
    std::filesystem::path repPath;     // <folder>/<stem>.rep
    std::filesystem::path resultPath;  // <folder>/<stem>.result, written when the case is opened
    std::vector<AbpDayMeasure> measures;
    // Indexes of the notable readings (in recorder order).
    int sysAbove200 = -1, sysBelow90 = -1, rateAbove240 = -1, manual = -1, deleted = -1;
    std::vector<int> failed;      // codes 2, 5, 18, 9 in this order
    std::vector<int> excluded;    // exclusions 112, 128, 240 in this order
    std::vector<int> printMarks;  // seven
    std::vector<int> atLimits;    // readings exactly at limits (140/90 by day, 130/80 at night, 90/60)
};

// The patient, start and recorder fields of a recorder file.
struct AbpRecorderHeader {
    std::string name;    // in the system's ANSI code page
    std::string age, height, weight;  // decimal digits
    char sex = 'M';
    std::string number;  // UTF-8
    int year = 2026, month = 5, day = 12, hour = 9, minute = 35, second = 0;
    int lengthHours = 24, lengthMinutes = 0, lengthSeconds = 0;
    int dayStartMinute = 8 * 60, dayInterval = 15;     // minutes of the day; minutes
    int nightStartMinute = 20 * 60, nightInterval = 30;
};

// Writes a recorder file with these fields and measurements (a pressure of 0 is written as 0).
void WriteAbpRecorderFile(const std::filesystem::path& path, const AbpRecorderHeader& header,
                          const std::vector<AbpDayMeasure>& measures);

// A fresh, empty folder <XDG_DATA_HOME>/TavrinNET/abp-cases/<name>-<pid>-<n> (the tests run with a
// private XDG_DATA_HOME); empty when XDG_DATA_HOME is not set.
std::filesystem::path NewAbpCaseFolder(const std::string& name);

// Writes the recorder file and the case data file of the day into `folder` (created when
// missing). Nothing else is touched.
AbpDayCase WriteAbpDay(const std::filesystem::path& folder, const std::string& stem = "abpday");

// Opens a written case as the module entry and the review open it: the case record with the data
// path opened with its recorder's fields (CAbpDataMgr::OpenCase, under the given client type),
// then CAbpDataMgr::ReadResult, which converts the recorder file and writes the result file.
// Returns ReadResult's result (0 loaded), or 1 when the recorder file cannot be read.
int OpenAbpDay(const AbpDayCase& day, int clientType = 1);

// The bytes of a file (empty when it cannot be read), and a file's bytes replaced.
std::string AbpFileBytes(const std::filesystem::path& path);
void WriteAbpFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace abpday

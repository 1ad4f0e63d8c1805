// Test support: the normal-to-normal (NN) intervals of a WFDB record's reference annotations,
// the series the HRV analyses are scored on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hrvtest {

struct NnSeries {
    std::vector<int> nn;             // ms, rounded to the nearest millisecond
    std::vector<int64_t> endSample;  // sample of the beat that ends each interval
    double rate = 0.0;               // Hz of the record
    double seconds = 0.0;            // length of the record
};

// The intervals between consecutive reference beats that are both normal, of record `name` in
// the shared WFDB folder. False (and `error` set) when the annotations cannot be read.
bool ReadNnSeries(const std::string& name, NnSeries* out, std::string* error);

// A day of NN intervals: records 100 and 208 (both 360 Hz) one after the other, 48 records of
// about 30 minutes; sample positions run on across the records.
bool ReadDaySeries(NnSeries* out, std::string* error);

// Splits the series into pieces of `seconds` by the time of each interval's closing beat:
// piece k holds the intervals whose beat lies in [k, k + 1) x seconds. Trailing pieces shorter
// than `seconds` are dropped.
std::vector<std::vector<int>> SplitByTime(const NnSeries& series, double seconds);

}  // namespace hrvtest

// A twelve-lead WFDB record of the shared data (such as PTB s0010_re) as an ECGRECORD: the twelve leads
// less their baselines, clipped to 16 bits, at the record's rate and gain; every other field 0
// apart from kind and size. For the special-analysis libraries' real-data tests.
#pragma once

#include <EcgRecord.h>

#include <memory>
#include <string>

namespace wfdb {

// Reads `<QUENTA_SHARED_DATA>/wfdb/<name>.hea`; null (with the reason in *error) when the record
// cannot be read, has fewer than twelve signals or more frames than the record holds.
std::unique_ptr<ECGRECORD> LoadTwelveLeadRecord(const std::string& name, std::string* error);

// `seconds` from second `from` of a two-signal record (MIT-BIH) as the leads II and V1 of an
// ECGRECORD: its first signal as lead II, its second as V1, less their baselines, at `rate` Hz
// (resampled when that is not the record's own rate), the gain of its first signal; the other
// leads 0. Null (with the reason in *error) when the stretch cannot be read or does not fit.
std::unique_ptr<ECGRECORD> LoadTwoLeadRecord(const std::string& name, double rate, int from, int seconds,
                                             std::string* error);

}  // namespace wfdb

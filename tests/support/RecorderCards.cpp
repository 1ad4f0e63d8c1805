/*
 * Builds recorder memory cards as folders of files for tests, with signals taken from WFDB
 * records. A builder reads a record into one millivolt vector per channel, resampled to the card's
 * rate, then scales and packs those vectors into the card's byte layout and writes the files below
 * `root`. It also hands rate, channel count, frame count and positions to the caller's CardFacts,
 * before the first file is written, so facts count for nothing when the builder returns false.
 * Failures to read or write are reported to the running gtest test as well. Positions are frame
 * numbers at the card's rate, not the record's.
 */
#include "RecorderCards.h"

#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace recorder_cards {

namespace {

// Records are looked up here by bare name; the paced card goes around this constant, because its
// record lies in the sibling folder ludb.
const fs::path kWfdb = fs::path(QUENTA_SHARED_DATA) / "wfdb";

// Replaces an existing file and creates the folders above it, so builders need not prepare `root`
// or its subfolders. An empty `bytes` still leaves a file of length 0.
bool WriteFile(const fs::path& file, const std::string& bytes)
{
    // The error code keeps create_directories from throwing. Its value is not looked at, because a
    // missing folder makes the open fail and the stream test below reports that.
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Close before testing the stream: buffered bytes may reach the disk only here, and a failed
    // flush would otherwise go unseen.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << file;
        return false;
    }
    return true;
}

// Values outside the 16-bit range saturate instead of wrapping: 40000 is stored as 32767, where a
// plain cast would give -25536.
void PutInt16(std::string& bytes, int value)
{
    const int16_t v = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    char b[2];
    std::memcpy(b, &v, 2);  // little-endian host
    bytes.append(b, 2);
}

// Copies the host's byte order, as PutInt16 does, so the files come out little-endian on a
// little-endian host only.
void PutInt32(std::string& bytes, int32_t value)
{
    char b[4];
    std::memcpy(b, &value, 4);
    bytes.append(b, 4);
}

// Interleaved signed 16-bit frames of the channels at `unitsPerMv`.
std::string Interleave(const std::vector<std::vector<double>>& channels, double unitsPerMv)
{
    std::string bytes;
    // The first channel sets the frame count and the others are indexed without a check, so they
    // must be at least as long. No channels gives an empty string.
    const size_t frames = channels.empty() ? 0 : channels[0].size();
    bytes.reserve(frames * channels.size() * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The inner loop runs over channels, so the samples of one moment lie together. At 328
        // units a millivolt, 0.5 mV becomes 164; at 3495 units the 16-bit range ends near 9.4 mV.
        for (const std::vector<double>& channel : channels)
            PutInt16(bytes, static_cast<int>(std::lround(channel[i] * unitsPerMv)));
    }
    return bytes;
}

// Four bytes a position with no count and no end mark, so the number of positions follows from the
// file size and an empty list gives an empty file.
std::string Positions(const std::vector<int32_t>& positions)
{
    std::string bytes;
    for (int32_t p : positions)
        PutInt32(bytes, p);
    return bytes;
}

// Vectors of pairs keep sections and keys in the order given, which a map would sort. The CR LF
// ends survive because WriteFile opens in binary mode.
std::string IniText(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& sections)
{
    std::string text;
    for (const auto& [section, keys] : sections) {
        text += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\r\n";
    }
    return text;
}

// Positions every `every` frames from `first`, below `frames`.
std::vector<int32_t> Every(int64_t first, int64_t every, int64_t frames, size_t count)
{
    std::vector<int32_t> positions;
    // Stops at whichever limit comes first, the frame count or `count`. With first 100 and every
    // 3840 the positions are 100, 3940, 7780 and so on. `every` must be positive for them to
    // advance.
    for (int64_t p = first; p < frames && positions.size() < count; p += every)
        positions.push_back(static_cast<int32_t>(p));
    return positions;
}

// A 10-bit sample of the set-up-file cards: 512 at 0 mV, 2 x gain code units a millivolt.
int TenBit(double mv)
{
    // 0 mV gives 512. The clamp to 0..1023 matters to SetupData, which puts the upper eight bits
    // in one byte and the lower two in another; a larger value would lose its top bits.
    return std::clamp(static_cast<int>(std::lround(512.0 + mv * 2 * kSetupGainCode)), 0, 1023);
}

// The 512-byte header of ECGBP.DAT of the built cards.
std::string SetupHeader(int leads, int rate, int hours, bool pace)
{
    // Fields not set here, among them the start date and the added time, keep the defaults of
    // SetupHeaderFields.
    SetupHeaderFields f;
    f.name = "WANG WU";
    f.age = "58";
    f.sex = 0;
    f.patientNo = "00000000800";
    f.birthYear = "1966";
    f.birthMonth = "11";
    f.birthDay = "23";
    f.leads = static_cast<uint8_t>(leads);
    f.sampleRate = static_cast<int16_t>(rate);
    f.hours = static_cast<uint8_t>(hours);
    f.hour = 8;
    f.minute = 30;
    f.second = 0;
    f.pace = pace ? 1 : 0;
    const std::array<uint8_t, 512> h = MakeSetupHeader(f);
    // The length is passed along because the header holds zero bytes, at which a string built from
    // the pointer alone would end.
    return std::string(reinterpret_cast<const char*>(h.data()), h.size());
}

// ECGBP.DAT: header, 512 unread bytes, the blocks, an all-0xFF end block. A block holding a
// frame listed in `marks` carries the diary mark.
std::string SetupData(const std::string& header, const std::vector<std::vector<double>>& channels,
                      const std::vector<int32_t>& marks)
{
    // Eight channels select the 12-lead layout; any other count is packed as three. The header's
    // lead count plays no part here, so the caller must pass a header that fits.
    const bool twelve = channels.size() == 8;
    // Eight 10-bit samples take 10 bytes, so 51 frames fill 510 of 512 bytes and byte 511 stays
    // free for the mark. Three samples take 4 bytes, so 128 frames fill the block completely.
    const size_t perBlock = twelve ? 51 : 128;
    const size_t frames = channels[0].size();
    std::string bytes = header + std::string(512, '\0');
    // Takes whole blocks only: 300 frames of three channels give two blocks, and the last 44
    // frames are dropped. Builders round their frame count down the same way so that the facts
    // agree.
    for (size_t first = 0; first + perBlock <= frames; first += perBlock) {
        std::string block(512, '\0');
        for (size_t f = 0; f < perBlock; ++f) {
            int v[8] = {};
            for (size_t c = 0; c < channels.size(); ++c)
                v[c] = TenBit(channels[c][first + f]);
            if (twelve) {
                // Bytes 0-3 hold the upper eight bits of channels 0-3 and byte 4 their low bit
                // pairs, channel 0 topmost; bytes 5-9 repeat this for channels 4-7. A sample of
                // 513 on channel 0 gives 128 in byte 0 and 64 in byte 4.
                char* out = &block[f * 10];
                unsigned L = 0, M = 0;
                for (int k = 0; k < 4; ++k) {
                    out[k] = static_cast<char>(v[k] >> 2);
                    L |= static_cast<unsigned>(v[k] & 3) << (6 - 2 * k);
                    out[5 + k] = static_cast<char>(v[4 + k] >> 2);
                    M |= static_cast<unsigned>(v[4 + k] & 3) << (6 - 2 * k);
                }
                out[4] = static_cast<char>(L);
                out[9] = static_cast<char>(M);
            } else {
                // Same packing with three channels: their low pairs take bits 7-6, 5-4 and 3-2 of
                // byte 3.
                char* out = &block[f * 4];
                unsigned L = 0;
                for (int k = 0; k < 3; ++k) {
                    out[k] = static_cast<char>(v[k] >> 2);
                    L |= static_cast<unsigned>(v[k] & 3) << (6 - 2 * k);
                }
                out[3] = static_cast<char>(L);
            }
        }
        // Frames first to first + perBlock - 1 belong to this block. Several marks in one block
        // collapse into one flag, and a mark in the dropped tail leaves none.
        const bool marked = std::any_of(marks.begin(), marks.end(), [&](int32_t m) {
            return m >= static_cast<int32_t>(first) && m < static_cast<int32_t>(first + perBlock);
        });
        // The mark is byte 511 equal to 1; on a 3-channel card that byte also holds the low bits
        // of the last frame, which a mark sets to 0 (never 1 otherwise: its bits 0-1 are free).
        if (marked)
            block[511] = 1;
        // A block that happens to be all 0x00 or all 0xFF would end the data early.
        if (std::all_of(block.begin(), block.end(), [&](char c) { return c == block[0]; }))
            block[0] = static_cast<char>(block[0] ^ 0x04);
        bytes += block;
    }
    bytes += std::string(512, '\xFF');
    return bytes;
}

// PACE.DAT: sectors of 256 pacing-channel samples at even offsets, rest level 135, a pulse of
// 250 at each position; an all-0xFF end sector.
std::string SetupPace(int64_t frames, const std::vector<int32_t>& pulses)
{
    std::string bytes;
    // A last stretch shorter than 256 frames still gets a full sector, filled up with the rest
    // level.
    for (int64_t first = 0; first < frames; first += 256) {
        // The odd bytes stay 0, so a data sector can't be mistaken for the all-0xFF end sector.
        std::string sector(512, '\0');
        for (int i = 0; i < 256; ++i)
            sector[static_cast<size_t>(2 * i)] = static_cast<char>(135);
        for (int32_t p : pulses) {
            // Pulse 3940 falls in the sector that begins at 3840, as sample 100, and so goes to
            // byte 200.
            if (p >= first && p < first + 256)
                sector[static_cast<size_t>(2 * (p - first))] = static_cast<char>(250);
        }
        bytes += sector;
    }
    bytes += std::string(512, '\xFF');
    return bytes;
}

void Fill(CardFacts* facts, int rate, int channels, int64_t frames, std::vector<int32_t> events,
          std::vector<int32_t> pace)
{
    // A caller that wants only the files may pass a null pointer.
    if (!facts)
        return;
    facts->rate = rate;
    facts->channels = channels;
    facts->frames = frames;
    facts->events = std::move(events);
    facts->pace = std::move(pace);
}

// A value is found by its line number, so unused lines hold "0" to keep the later ones in place.
// The 3495 and 256 equal the scale and the rate used in BuildZelo3Card; change them together.
std::string ZeloInfo(const std::string& name, const std::string& number, int sex, int age)
{
    std::vector<std::string> lines(30, "0");
    lines[0] = "ZELO3";
    lines[10] = name;
    lines[11] = "PID: " + number;
    lines[12] = std::to_string(sex);
    lines[13] = std::to_string(age);
    lines[14] = "168";
    lines[15] = "61";
    lines[22] = "3495";
    lines[24] = "256";
    lines[26] = "1";
    lines[29] = "3";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace

std::array<uint8_t, 512> MakeSetupHeader(const SetupHeaderFields& f)
{
    std::array<uint8_t, 512> h{};
    // Text longer than its field is cut, and shorter text leaves the zeros behind it. A text that
    // fills its field has no terminator: a 20-character name runs right up to the age.
    auto put = [&h](size_t offset, size_t width, const std::string& text) {
        std::memcpy(h.data() + offset, text.data(), std::min(width, text.size()));
    };
    put(0, 20, f.name);
    put(20, 3, f.age);
    h[23] = f.sex;
    put(32, 16, f.patientNo);
    put(128, 4, f.birthYear);
    put(132, 2, f.birthMonth);
    put(134, 2, f.birthDay);
    h[304] = 1;
    h[305] = f.leads;
    // Low byte first: 256 is stored as 0, 1 and 128 as 128, 0. The year at 384 is split the same
    // way.
    h[306] = static_cast<uint8_t>(f.sampleRate & 0xFF);
    h[307] = static_cast<uint8_t>((f.sampleRate >> 8) & 0xFF);
    h[308] = 2;
    // The constant also scales the samples in TenBit, so header and data agree on the gain.
    h[309] = kSetupGainCode;
    h[311] = 0x0A;
    h[313] = 0xFF;
    h[341] = f.vlp;
    h[343] = f.hours;
    h[384] = static_cast<uint8_t>(f.year & 0xFF);
    h[385] = static_cast<uint8_t>(f.year >> 8);
    h[386] = f.month;
    h[387] = f.day;
    h[388] = f.hour;
    h[389] = f.minute;
    h[390] = f.second;
    h[391] = f.addHours;
    h[392] = f.addMinutes;
    h[393] = f.addSeconds;
    h[394] = f.pace;
    return h;
}

// From bit 0 up: second and minute 6 bits each, hour and day 5 each, month 4, years since 2012 in
// the top 6, which reach 2075. Nothing is masked, so an out-of-range part spills into its
// neighbour. 2024-05-01 09:05:00 packs to 0x31429140.
uint32_t PackZelo3Time(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<uint32_t>(second) | static_cast<uint32_t>(minute) << 6 | static_cast<uint32_t>(hour) << 12
           | static_cast<uint32_t>(day) << 17 | static_cast<uint32_t>(month) << 22
           | static_cast<uint32_t>(year - 2012) << 26;
}

// There is no separator between name and times; the times are the last 16 characters. For 0001,
// from 09:05:00 to 09:35:05 on 2024-05-01, the line is 000131429140314298C5.
std::string Zelo3ListLine(const std::string& name, uint32_t start, uint32_t end)
{
    // Two times eight hex digits and the terminator need 17 bytes.
    char times[20];
    std::snprintf(times, sizeof times, "%08X%08X", start, end);
    return name + times;
}

// Gives one channel per entry of `signalIndexes`, in that order. A negative entry stands for
// signal 0 minus signal 1, a third channel for two-signal records, and needs both signals.
bool RecordMillivolts(const std::string& record, const std::vector<int>& signalIndexes, int rate,
                      std::vector<std::vector<double>>* out)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    if (!wfdb::ReadSignals(kWfdb / (record + ".hea"), &header, &samples, &error)) {
        ADD_FAILURE() << record << ": " << error;
        return false;
    }
    // Cleared only once the record has been read, so a failed read leaves the caller's vectors
    // alone. A bad index further down leaves the channels done so far.
    out->clear();
    for (int index : signalIndexes) {
        std::vector<double> mv;
        // Resamples the raw values first and converts after that. With baseline 1024 and gain 200,
        // a raw 1224 is 1 mV.
        auto signal = [&](size_t k) {
            std::vector<int32_t> resampled = wfdb::Resample(samples[k], header.frequency, rate);
            std::vector<double> v(resampled.size());
            for (size_t i = 0; i < v.size(); ++i)
                v[i] = (resampled[i] - header.signals[k].baseline) / header.signals[k].gain;
            return v;
        };
        if (index >= 0) {
            if (static_cast<size_t>(index) >= samples.size()) {
                ADD_FAILURE() << record << " has no signal " << index;
                return false;
            }
            mv = signal(static_cast<size_t>(index));
        } else {
            mv = signal(0);
            const std::vector<double> second = signal(1);
            for (size_t i = 0; i < mv.size(); ++i)
                mv[i] -= second[i];
        }
        out->push_back(std::move(mv));
    }
    return true;
}

bool BuildIniCard3(const fs::path& root, CardFacts* facts)
{
    constexpr int kRate = 256;
    std::vector<std::vector<double>> first, second;
    if (!RecordMillivolts("100", {0, 1, -1}, kRate, &first) || !RecordMillivolts("208", {0, 1, -1}, kRate, &second))
        return false;
    // Appends record 208 behind record 100 channel by channel; all three channels must grow alike
    // to keep the frames aligned.
    for (size_t c = 0; c < 3; ++c)
        first[c].insert(first[c].end(), second[c].begin(), second[c].end());
    const int64_t frames = static_cast<int64_t>(first[0].size());
    // Frames 76800 and 614400. Record 100 lasts about 30 minutes, so the second event lies in the
    // part that came from 208.
    const std::vector<int32_t> events = {5 * 60 * kRate, 40 * 60 * kRate};
    // Neither patient has a pacemaker: the recorder's pacing detection was on and saw no spike.
    Fill(facts, kRate, 3, frames, events, {});
    // The chain stops at the first file that can't be written and leaves the later ones out. The
    // pacing file is written empty, not omitted.
    return WriteFile(root / "VELMORAECG.DAT", Interleave(first, 328))
           && WriteFile(root / "VELMORAEVENT.DAT", Positions(events))
           && WriteFile(root / "VELMORAPACE.DAT", "")
           && WriteFile(root / "ConfigInfo.ini",
                        IniText({{"PatientInfo",
                                  {{"PatientName", "Li Si"}, {"Type", "0"}, {"Sex", "1"}, {"Age", "69"},
                                   {"Birthday", "1955-2-14"}},},
                                 {"RecordInfo",
                                  {{"PatientNumSw", "0"}, {"PatientNum", "00000000100"},
                                   {"StartTime", "2024-05-01 09:05:00"}, {"VLPSwitch", "0"}, {"LeadType", "0"},
                                   {"PaceSwitch", "6"}, {"SampleRate", "0"}, {"TimeLength", "1"},
                                   {"InitFlag", "1"}, {"CopyFlag", "0"}, {"RecorderType", "0"},
                                   {"BatteryInfo", "3"}}}}));
}

std::vector<int32_t> PacingSpikes(const std::vector<std::vector<double>>& leads, int rate)
{
    // A pacemaker pulse lasts 0.1 to 2 ms: sampled, it is a jump of at least 0.7 mV between two
    // samples that falls back by half within 6 ms. The fastest slope of a QRS complex (some
    // 50 mV/s) moves a 500 Hz sample by 0.1 mV, so no beat looks like one. 200 ms refractory.
    const double jump = 0.7;
    // At 500 Hz this is 3 samples. At 256 Hz it is 1, and the lower bound keeps at least one
    // sample to look at for slower rates.
    const size_t back = static_cast<size_t>(std::max(1, rate * 6 / 1000));
    const size_t refractory = static_cast<size_t>(rate / 5);
    std::vector<int32_t> spikes;
    const size_t frames = leads.empty() ? 0 : leads[0].size();
    // Starts at 1 for the sample before the step and stops early enough that x[i + back] exists,
    // so a spike in the last `back` samples is not found.
    for (size_t i = 1; i + back < frames; ++i) {
        // Counted from the last accepted spike, which also keeps a pulse's falling edge from being
        // taken for a second one.
        if (!spikes.empty() && i - static_cast<size_t>(spikes.back()) < refractory)
            continue;
        // One lead showing the pulse is enough, and the break keeps it from being listed again for
        // the other leads.
        for (const std::vector<double>& x : leads) {
            const double step = x[i] - x[i - 1];
            bool narrow = false;
            // Compares with the level before the step: from 0 to 1.0 mV and then 0.3 is narrow,
            // since 0.3 is below 0.5, while a step that holds at 0.9 is not.
            for (size_t k = 1; k <= back && !narrow; ++k)
                narrow = std::abs(x[i + k] - x[i - 1]) < std::abs(step) / 2;
            if (std::abs(step) > jump && narrow) {
                spikes.push_back(static_cast<int32_t>(i));
                break;
            }
        }
    }
    return spikes;
}

bool BuildPacedIniCard3(const fs::path& root, CardFacts* facts)
{
    constexpr int kRate = 256;
    constexpr int kTimes = 33;  // 5.5 min: the analysis takes recordings of 5 min or more
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    const fs::path record = fs::path(QUENTA_SHARED_DATA) / "ludb" / "74.hea";
    // Signal 6 is the highest index used below, hence at least seven signals.
    if (!wfdb::ReadSignals(record, &header, &samples, &error) || samples.size() < 7) {
        ADD_FAILURE() << record << ": " << error;
        return false;
    }
    // Leads I, II and V1 in millivolts (the samples are microvolts, whatever the header's gains).
    std::vector<std::vector<double>> original;
    // This copy at the record's own rate serves the spike search alone. At the card's 256 Hz the
    // search would have a single sample in which to see the pulse fall back.
    for (size_t k : {size_t{0}, size_t{1}, size_t{6}}) {
        std::vector<double> mv(samples[k].size());
        for (size_t i = 0; i < mv.size(); ++i)
            mv[i] = samples[k][i] / 1000.0;
        original.push_back(std::move(mv));
    }
    const std::vector<int32_t> found = PacingSpikes(original, static_cast<int>(header.frequency));
    std::vector<std::vector<double>> leads;
    for (size_t k : {size_t{0}, size_t{1}, size_t{6}}) {
        std::vector<int32_t> resampled = wfdb::Resample(samples[k], header.frequency, kRate);
        std::vector<double> mv(resampled.size());
        for (size_t i = 0; i < mv.size(); ++i)
            mv[i] = resampled[i] / 1000.0;
        std::vector<double> tiled;
        // Repeats the short strip end to end to reach the length the analysis needs.
        for (int t = 0; t < kTimes; ++t)
            tiled.insert(tiled.end(), mv.begin(), mv.end());
        leads.push_back(std::move(tiled));
    }
    // Divides without remainder, because the tiled length is kTimes copies of one strip.
    const int64_t once = static_cast<int64_t>(leads[0].size()) / kTimes;
    std::vector<int32_t> pace;
    // Converts a spike to the card's rate and shifts it by whole strips. With strips of 2560
    // frames, a spike at card frame 500 comes back at 3060 and 5620.
    for (int t = 0; t < kTimes; ++t)
        for (int32_t p : found)
            pace.push_back(static_cast<int32_t>(t * once + wfdb::ResampleIndex(p, header.frequency, kRate)));
    const std::vector<int32_t> events = {30 * kRate};  // the patient pressed the diary key once
    Fill(facts, kRate, 3, static_cast<int64_t>(leads[0].size()), events, pace);
    return WriteFile(root / "VELMORAECG.DAT", Interleave(leads, 328))
           && WriteFile(root / "VELMORAEVENT.DAT", Positions(events))
           && WriteFile(root / "VELMORAPACE.DAT", Positions(pace))
           && WriteFile(root / "ConfigInfo.ini",
                        IniText({{"PatientInfo",
                                  {{"PatientName", "Wang Wu"}, {"Type", "0"}, {"Sex", "1"}, {"Age", "77"},
                                   {"Birthday", "1947-6-3"}},},
                                 {"RecordInfo",
                                  {{"PatientNumSw", "0"}, {"PatientNum", "00000000074"},
                                   {"StartTime", "2024-05-02 08:00:00"}, {"VLPSwitch", "0"}, {"LeadType", "0"},
                                   {"PaceSwitch", "6"}, {"SampleRate", "0"}, {"TimeLength", "1"},
                                   {"InitFlag", "1"}, {"CopyFlag", "0"}, {"RecorderType", "0"},
                                   {"BatteryInfo", "3"}}}}));
}

bool BuildIniCard12(const fs::path& root, CardFacts* facts)
{
    constexpr int kRate = 1024;
    std::vector<std::vector<double>> leads;
    if (!RecordMillivolts("s0010_re", {0, 1, 6, 7, 8, 9, 10, 11}, kRate, &leads))
        return false;
    const int64_t frames = static_cast<int64_t>(leads[0].size());
    const std::vector<int32_t> events = {10 * kRate};
    Fill(facts, kRate, 8, frames, events, {});
    return WriteFile(root / "VELMORAECG.DAT", Interleave(leads, 328))
           && WriteFile(root / "VELMORAEVENT.DAT", Positions(events))
           && WriteFile(root / "VELMORAPACE.DAT", "")
           && WriteFile(root / "ConfigInfo.ini",
                        IniText({{"PatientInfo", {{"PatientName", "Zhao Liu"}, {"Type", "0"}, {"Sex", "2"}, {"Age", "81"}}},
                                 {"RecordInfo",
                                  {{"PatientNumSw", "0"}, {"PatientNum", "00000000010"},
                                   {"StartTime", "2024-05-01 10:00:00"}, {"VLPSwitch", "0"}, {"LeadType", "1"},
                                   {"PaceSwitch", "0"}, {"SampleRate", "1"}, {"TimeLength", "1"},
                                   {"InitFlag", "1"}, {"CopyFlag", "0"}, {"RecorderType", "1"}}}}));
}

bool BuildSetupFileCard3(const fs::path& root, CardFacts* facts)
{
    constexpr int kRate = 128;
    std::vector<std::vector<double>> channels;
    if (!RecordMillivolts("800", {0, 1, -1}, kRate, &channels))
        return false;
    const int64_t frames = static_cast<int64_t>(channels[0].size()) / 128 * 128;  // whole blocks
    // One mark sits on the first frame of a block (23040 is 180 x 128), the other five frames into
    // one (130565).
    const std::vector<int32_t> marks = {3 * 60 * kRate, 17 * 60 * kRate + 5};
    const std::vector<int32_t> pulses = Every(100, 30 * kRate, frames, 40);
    // A mark counts at the end of its block: the frame count after the block.
    std::vector<int32_t> events;
    // Mark 23040 gives event 23168 and mark 130565 gives 130688.
    for (int32_t m : marks)
        events.push_back((m / 128 + 1) * 128);
    Fill(facts, kRate, 3, frames, events, pulses);
    // ECGBP.SYS repeats the header of ECGBP.DAT at offset 512, behind a first sector that ends in
    // 0xCC.
    return WriteFile(root / "ECGBP.DAT", SetupData(SetupHeader(3, kRate, 24, true), channels, marks))
           && WriteFile(root / "PACE.DAT", SetupPace(frames, pulses))
           && WriteFile(root / "ECGBP.SYS", std::string(511, '\0') + '\xCC' + SetupHeader(3, kRate, 24, true));
}

bool BuildSetupFileCard12(const fs::path& root, CardFacts* facts)
{
    constexpr int kRate = 256;
    std::vector<std::vector<double>> leads;
    if (!RecordMillivolts("s0010_re", {0, 1, 6, 7, 8, 9, 10, 11}, kRate, &leads))
        return false;
    const int64_t frames = static_cast<int64_t>(leads[0].size()) / 51 * 51;
    // Frame 5120 is in block 100, which starts at 5100, so the event counts at 5151.
    const std::vector<int32_t> marks = {20 * kRate};
    Fill(facts, kRate, 8, frames, {(marks[0] / 51 + 1) * 51}, {});
    // The header says 12 leads although eight channels are stored. Pacing is off in it, and
    // PACE.DAT consists of the end sector alone.
    return WriteFile(root / "ECGBP.DAT", SetupData(SetupHeader(12, kRate, 24, false), leads, marks))
           && WriteFile(root / "PACE.DAT", std::string(512, '\xFF'));
}

// Puts two recordings on one card, each with its own facts. The second runs past midnight, so its
// end falls on the next day.
bool BuildZelo3Card(const fs::path& root, CardFacts* first, CardFacts* second)
{
    constexpr int kRate = 256;
    std::vector<std::vector<double>> a, b;
    if (!RecordMillivolts("100", {0, 1, -1}, kRate, &a) || !RecordMillivolts("208", {0, 1, -1}, kRate, &b))
        return false;
    const fs::path ecg = root / "ECG";
    const std::vector<int32_t> paceA = Every(2 * kRate, 90 * kRate, static_cast<int64_t>(a[0].size()), 10);
    Fill(first, kRate, 3, static_cast<int64_t>(a[0].size()), {}, paceA);
    Fill(second, kRate, 3, static_cast<int64_t>(b[0].size()), {}, {});
    // 100 lasts 30 min 5.6 s, 208 likewise: the list gives whole seconds.
    const std::string list = "ZELO3 RECORD LIST\r\n" "V1.0\r\n"
                             + Zelo3ListLine("0001", PackZelo3Time(2024, 5, 1, 9, 5, 0), PackZelo3Time(2024, 5, 1, 9, 35, 5)) + "\r\n"
                             + Zelo3ListLine("0002", PackZelo3Time(2024, 5, 1, 23, 45, 0), PackZelo3Time(2024, 5, 2, 0, 15, 5)) + "\r\n"
                             + "END\r\n";
    // The folder names 0001 and 0002 must match the names in the list. WriteFile creates both
    // folders on the way.
    return WriteFile(ecg / "EcgRecordList.txt", list)
           && WriteFile(ecg / "0001" / "ECG.bin", Interleave(a, 3495))
           && WriteFile(ecg / "0001" / "PMRK.bin", Positions(paceA))
           && WriteFile(ecg / "0001" / "INFO.txt", ZeloInfo("张三", "Z0001", 0, 45))
           && WriteFile(ecg / "0002" / "ECG.bin", Interleave(b, 3495))
           && WriteFile(ecg / "0002" / "PMRK.bin", "")
           && WriteFile(ecg / "0002" / "VELMORAEVENT.DAT", Positions({60 * kRate}))
           && WriteFile(ecg / "0002" / "INFO.txt", ZeloInfo("李四", "Z0002", 1, 70));
}

}  // namespace recorder_cards

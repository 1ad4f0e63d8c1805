#include "AbpDayCase.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>
#include <VelmoraZip/AbpOscillo.h>

#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace abpday {
namespace {

constexpr int kAbpDayStartMinute = 9 * 60 + 35;  // 09:35
constexpr int kAbpDayRecorderDay = 7 * 60;       // the recorder's day from 07:00
constexpr int kAbpDayRecorderNight = 22 * 60;    // night from 22:00
constexpr int kAbpDayBase = 20;                  // pressure base of every reading
constexpr int kAbpDaySamples = 960;              // a 30-second deflation at 32 samples per second
constexpr int kAbpDayPeak = 480;                 // the largest oscillation, mid-deflation
constexpr int kAbpDayBaseline = 1000;            // of the oscillation signal, mid-band
constexpr double kAbpDayTopOscillation = 300;    // the largest oscillation above the baseline
constexpr int kAbpDayRepHeader = 24592;

// The designed values of one reading before its deflation is built.
struct AbpDayPlan {
    int sys, dia, rate, code = 0, printMark = 0, exclusion = 0;
};

int AbpDayRound(double v) { return static_cast<int>(std::lround(v)); }

// The cuff oscillation signal of one deflation, as the recorder stores it: one pulse a beat about
// a constant baseline (a positive lobe and the smaller, wider undershoot that follows it, together
// zero on average), inside the recorder's band of 500 to 1500. The envelope has its top at the
// largest oscillation, mid-deflation, and is 40 % of it at the 4th beat before and 62 % at the 4th
// beat after, so that the search with the shares 45 % and 68 % ends about there. The cuff
// pressure is not in the signal; it is in the pressure bytes.
std::vector<short> AbpDayOscillations(int rate)
{
    const double beat = 32.0 * 60.0 / rate;
    const double left = 4 * beat / std::sqrt(2 * std::log(1 / 0.40));
    const double right = 4 * beat / std::sqrt(2 * std::log(1 / 0.62));
    std::vector<double> beats;
    for (double b = kAbpDayPeak; b > 4; b -= beat)
        beats.push_back(b);
    for (double b = kAbpDayPeak + beat; b < kAbpDaySamples - 4; b += beat)
        beats.push_back(b);
    std::vector<short> wave(kAbpDaySamples);
    for (int t = 0; t < kAbpDaySamples; ++t) {
        double v = kAbpDayBaseline;
        for (double b : beats) {
            const double w = b < kAbpDayPeak ? left : right;
            const double envelope = kAbpDayTopOscillation * std::exp(-0.5 * std::pow((b - kAbpDayPeak) / w, 2));
            const double after = t - b - beat / 2;
            const double lobe = std::exp(-0.5 * std::pow((t - b) / 2.0, 2));
            const double undershoot = 2.0 / 3.0 * std::exp(-0.5 * std::pow(after / 3.0, 2));
            v += envelope * (lobe - undershoot);
        }
        wave[t] = static_cast<short>(AbpDayRound(v));
    }
    return wave;
}

// The cuff pressure of a deflation in bytes above the base, falling piecewise linearly through
// SYS, MAP and DIA at the positions given (file order), from SYS + 25 to DIA - 20 mmHg.
std::vector<int> AbpDayDeflation(const AbpDayPlan& p, int map, int sysAt, int mapAt, int diaAt)
{
    const double knotsT[5] = {0, double(sysAt), double(mapAt), double(diaAt), kAbpDaySamples - 1.0};
    const double knotsP[5] = {p.sys + 25.0, double(p.sys), double(map), double(p.dia), p.dia - 20.0};
    std::vector<int> bytes(kAbpDaySamples);
    for (int t = 0; t < kAbpDaySamples; ++t) {
        int k = 0;
        while (k < 3 && t > knotsT[k + 1])
            ++k;
        const double f = (t - knotsT[k]) / (knotsT[k + 1] - knotsT[k]);
        bytes[t] = AbpDayRound(knotsP[k] + f * (knotsP[k + 1] - knotsP[k])) - kAbpDayBase;
    }
    return bytes;
}

// The search as the data manager runs it on the stored wave (last sample first), with the
// default shares: file-order positions, or false when the search refuses (a rate out of its range).
bool AbpDaySearch(const std::vector<short>& wave, int rate, int mapAt, int& sysAt, int& mapOut, int& diaAt)
{
    const int n = static_cast<int>(wave.size());
    std::vector<int16_t> reversed(wave.rbegin(), wave.rend());
    SAbpOscilloInput in;
    in.samples = reversed.data();
    in.count = n;
    in.pulseRate = rate;
    in.peakIndex = n - 1 - mapAt;
    in.sampleRate = 32;
    in.diaRatio = 0.68f;
    in.sysRatio = 0.45f;
    int32_t out[3] = {};
    if (AbpOscillo(out, &in) != kAbpDone)
        return false;
    sysAt = n - 1 - std::clamp<int>(out[kAbpSystolic], 0, n - 1);
    mapOut = n - 1 - std::clamp<int>(out[kAbpMean], 0, n - 1);
    diaAt = n - 1 - std::clamp<int>(out[kAbpDiastolic], 0, n - 1);
    return true;
}

// The data file block of one reading: the wave ended by 0xFF00 (the wave starts above 512),
// then the pressure bytes ended by 0. A failed reading has an empty block.
std::string AbpDayBlock(const std::vector<short>& wave, const std::vector<int>& bytes)
{
    std::string b(3072, '\0');
    if (wave.empty())
        return b;
    const std::size_t n = std::min<std::size_t>(wave.size(), 1023);
    for (std::size_t i = 0; i < n; ++i) {
        b[2 * i] = static_cast<char>(wave[i] & 0xFF);
        b[2 * i + 1] = static_cast<char>((wave[i] >> 8) & 0xFF);
    }
    b[2 * n] = '\x00';
    b[2 * n + 1] = '\xFF';
    for (std::size_t i = 0; i < bytes.size() && i < 1023; ++i)
        b[2048 + i] = static_cast<char>(bytes[i]);
    return b;
}

// The designed readings of the day, in time order, with their minutes since the start.
std::vector<std::pair<int, AbpDayPlan>> AbpDayPlans(AbpDayCase& day)
{
    std::vector<std::pair<int, AbpDayPlan>> plans;
    for (int t = 0; t < 24 * 60;) {
        const int tod = (kAbpDayStartMinute + t) % (24 * 60);
        const bool night = tod >= kAbpDayRecorderNight || tod < kAbpDayRecorderDay;
        const int i = static_cast<int>(plans.size());
        AbpDayPlan p;
        if (night) {  // a dipper: about 18 % lower at night
            p.sys = 110 + AbpDayRound(5 * std::sin(i * 1.0));
            p.dia = 66 + AbpDayRound(4 * std::sin(i * 1.3));
            p.rate = 60 + AbpDayRound(4 * std::sin(i * 0.8));
        } else {
            p.sys = 128 + AbpDayRound(8 * std::sin(i * 0.7));
            p.dia = 80 + AbpDayRound(5 * std::sin(i * 0.9 + 1));
            p.rate = 74 + AbpDayRound(6 * std::sin(i * 0.5));
        }
        plans.push_back({t, p});
        t += night ? 30 : 15;
    }
    auto set = [&](int i, int sys, int dia) {
        plans[i].second.sys = sys;
        plans[i].second.dia = dia;
    };
    set(3, 152, 94);   // day, above the day limits 140/90
    set(8, 212, 118);  // above 200 (histogram end), above the differential limits and changes
    plans[8].second.rate = 96;
    day.sysAbove200 = 8;
    set(12, 146, 92);
    set(25, 158, 96);
    plans[25].second.code = 0x10;  // a manual measurement
    day.manual = 25;
    plans[41].second.rate = 246;  // above 240 (histogram end)
    day.rateAbove240 = 41;
    set(52, 134, 84);  // night, above the night limits 130/80
    set(58, 86, 52);   // below 90 and 60, rate below 30 (histogram ends)
    plans[58].second.rate = 28;
    day.sysBelow90 = 58;
    set(61, 136, 86);
    set(72, 150, 95);
    // Readings exactly at limits: day (and 24-hour) upper 140/90, night upper 130/80, 24-hour
    // lower 90/60.
    set(17, 140, 90);
    set(54, 130, 80);
    set(70, 90, 60);
    day.atLimits = {17, 54, 70};
    const int failed[4][2] = {{20, 2}, {33, 5}, {56, 18}, {64, 9}};
    for (const auto& f : failed) {
        plans[f[0]].second = AbpDayPlan{0, 0, 0, f[1]};
        day.failed.push_back(f[0]);
    }
    const int excluded[3][2] = {{30, 112}, {38, 128}, {44, 240}};
    for (const auto& e : excluded) {
        plans[e[0]].second.exclusion = e[1];
        day.excluded.push_back(e[0]);
    }
    plans[47].second.exclusion = 2;
    day.deleted = 47;
    for (int i : {1, 8, 15, 25, 52, 61, 72}) {
        plans[i].second.printMark = 1;
        day.printMarks.push_back(i);
    }
    return plans;
}

void AbpDayPut(std::vector<uint8_t>& rep, std::size_t at, const std::string& bytes)
{
    std::memcpy(rep.data() + at, bytes.data(), bytes.size());
}

}  // namespace

fs::path NewAbpCaseFolder(const std::string& name)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home == nullptr || *home == '\0')
        return {};
    static int counter = 0;
    const fs::path folder = fs::path(home) / "TavrinNET" / "abp-cases" /
                            (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    return folder;
}

AbpDayCase WriteAbpDay(const fs::path& folder, const std::string& stem)
{
    AbpDayCase day;
    day.folder = folder;
    day.dataPath = folder / (stem + ".abp");
    day.repPath = folder / (stem + ".rep");
    day.resultPath = folder / (stem + ".result");
    std::error_code ignored;
    fs::create_directories(folder, ignored);

    const auto plans = AbpDayPlans(day);
    std::string data;
    for (const auto& [t, p] : plans) {
        AbpDayMeasure m;
        m.hour = t / 60;
        m.minute = t % 60;
        m.rate = p.rate;
        m.code = p.code;
        m.base = kAbpDayBase;
        m.printMark = p.printMark;
        m.exclusion = p.exclusion;
        std::vector<short> wave;
        std::vector<int> bytes;
        if (p.sys > 0) {
            // The positions are the ones the search finds on the signal (the designed beats
            // where it refuses the rate); the pressure passes the designed values there.
            const int map = p.dia + (p.sys - p.dia) / 3;
            wave = AbpDayOscillations(p.rate);
            const double beat = 32.0 * 60.0 / p.rate;
            m.sysAt = AbpDayRound(kAbpDayPeak - 4 * beat);
            m.mapAt = kAbpDayPeak;
            m.diaAt = AbpDayRound(kAbpDayPeak + 4 * beat);
            int s = 0, a = 0, d = 0;
            if (AbpDaySearch(wave, p.rate, m.mapAt, s, a, d) && 0 < s && s < a && a < d && d < kAbpDaySamples - 1) {
                m.sysAt = s;
                m.mapAt = a;
                m.diaAt = d;
            }
            bytes = AbpDayDeflation(p, map, m.sysAt, m.mapAt, m.diaAt);
            m.sys = bytes[m.sysAt] + kAbpDayBase;
            m.map = bytes[m.mapAt] + kAbpDayBase;
            m.dia = bytes[m.diaAt] + kAbpDayBase;
        }
        data += AbpDayBlock(wave, bytes);
        day.measures.push_back(m);
    }
    WriteAbpFileBytes(day.dataPath, data);

    AbpRecorderHeader header;
    header.name = std::string("\xD5\xC5\xC8\xFD");  // "张三" in GB18030
    header.age = "056";
    header.sex = 'M';
    header.height = "172";
    header.weight = "68";
    header.number = "ABP-0001";
    header.year = 2026;
    header.month = 5;
    header.day = 12;
    header.hour = kAbpDayStartMinute / 60;
    header.minute = kAbpDayStartMinute % 60;
    header.lengthHours = 24;
    header.dayStartMinute = kAbpDayRecorderDay;
    header.dayInterval = 15;
    header.nightStartMinute = kAbpDayRecorderNight;
    header.nightInterval = 30;
    WriteAbpRecorderFile(day.repPath, header, day.measures);
    return day;
}

void WriteAbpRecorderFile(const fs::path& path, const AbpRecorderHeader& h, const std::vector<AbpDayMeasure>& measures)
{
    std::vector<uint8_t> rep(kAbpDayRepHeader + 16 * measures.size(), 0);
    rep[260] = static_cast<uint8_t>(measures.size());
    rep[265] = static_cast<uint8_t>(h.lengthHours);
    rep[266] = static_cast<uint8_t>(h.lengthMinutes);
    rep[267] = static_cast<uint8_t>(h.lengthSeconds);
    const auto field = [&](std::size_t at, std::size_t size, const std::string& text) {
        AbpDayPut(rep, at, (text + std::string(size, ' ')).substr(0, size));
    };
    field(528, 20, h.name);
    field(548, 3, h.age);
    rep[551] = static_cast<uint8_t>(h.sex);
    field(552, 3, h.height);
    field(555, 5, h.weight);
    field(560, 16, h.number);
    rep[610] = static_cast<uint8_t>(h.year & 0xFF);
    rep[611] = static_cast<uint8_t>(h.year >> 8);
    rep[612] = static_cast<uint8_t>(h.month);
    rep[613] = static_cast<uint8_t>(h.day);
    rep[614] = static_cast<uint8_t>(h.hour);
    rep[615] = static_cast<uint8_t>(h.minute);
    rep[616] = static_cast<uint8_t>(h.second);
    rep[621] = static_cast<uint8_t>(h.dayStartMinute / 60);
    rep[622] = static_cast<uint8_t>(h.dayStartMinute % 60);
    rep[624] = static_cast<uint8_t>(h.dayInterval);
    rep[625] = static_cast<uint8_t>(h.nightStartMinute / 60);
    rep[626] = static_cast<uint8_t>(h.nightStartMinute % 60);
    rep[628] = static_cast<uint8_t>(h.nightInterval);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const AbpDayMeasure& m = measures[i];
        const auto above = [&](int v) { return static_cast<uint8_t>(v > 0 ? v - m.base : 0); };
        const uint8_t row[16] = {uint8_t(m.hour), uint8_t(m.minute), above(m.sys), above(m.map), above(m.dia),
                                 uint8_t(m.rate), uint8_t(m.code), uint8_t(m.base),
                                 uint8_t(m.sysAt), uint8_t(m.sysAt >> 8), uint8_t(m.mapAt), uint8_t(m.mapAt >> 8),
                                 uint8_t(m.diaAt), uint8_t(m.diaAt >> 8), uint8_t(m.printMark), uint8_t(m.exclusion)};
        std::memcpy(rep.data() + kAbpDayRepHeader + 16 * i, row, 16);
    }
    WriteAbpFileBytes(path, std::string(rep.begin(), rep.end()));
}

int OpenAbpDay(const AbpDayCase& day, int clientType)
{
    SDiagnosisInfo info;
    info.Record.DataFilePath = day.dataPath.string();
    CPatientManager::GetPatientInInstance()->SetClientType(clientType);
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    if (mgr->OpenCase(info, CAbpDataMgr::kAbpCaseFromRecorder) != 1)
        return 1;
    return mgr->ReadResult();
}

std::string AbpFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAbpFileBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace abpday

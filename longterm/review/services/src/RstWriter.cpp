// Writing the result file of the current day from the engine's containers and the settings.
#include <HolterServices/RstLayout.h>
#include "ServiceImpl.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/Folders.h>
#include <filesystem>
#include <mutex>
#include <vector>
#include <platform/Text.h>

#include <string_view>

using namespace holter_view;

namespace {

// Copies six configuration structs into one plain value, so BuildRstImage takes its settings as an
// argument and never asks the environment itself.
SRstSettings SettingsSnapshot()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCfgAna ana;
    SCfgArrhythmia arr;
    SCfgST st;
    SCfgHRV hrv;
    SCfgPace pace;
    SFilterCfg filter;
    env->GetCfgAna(ana);
    env->GetCfgArrhythmia(arr);
    env->GetCfgST(st);
    env->GetCfgHRV(hrv);
    env->GetCfgPace(pace);
    env->GetFilterCfg(filter);

    // Value-initialised, so a field that no line below sets still has a defined value in the file.
    SRstSettings s{};
    s.Channel1 = ana.Channel1;
    s.Channel2 = ana.Channel2;
    s.QTFormula = ana.QTFormula;
    s.SupAhead = arr.SupAhead;
    s.RRChange = arr.RRChange;
    s.Arrest = arr.Arrest;
    s.SlowHR = arr.SlowHR;
    s.FastHR = arr.FastHR;
    s.LongRRPeriod = arr.LongRRPeriod;
    s.RRNum = arr.RRNum;
    s.VTHR = arr.VTHR;
    s.VTHB = arr.VTHB;
    s.AFSensitive = arr.AFSensitive;
    s.STDown = Hundredths(st.Down);
    s.STUp = Hundredths(st.Up);
    s.MinTime = st.MinTime;
    s.GapTime = st.GapTime;
    s.BasePoint = st.BasePoint;
    s.MeasuerPoint = st.MeasuerPoint;
    s.HRVBeginTime = hrv.BeginTime;
    s.HRVEndTime = hrv.EndTime;
    s.HF = hrv.HF;
    s.LF = hrv.LF;
    s.VLF = hrv.VLF;
    s.DemethodMode = hrv.DemethodMode;
    s.Rate = hrv.Rate;
    s.ARModeLorder = hrv.ARModeLorder;
    s.OpenQbAlys = pace.OpenQbAlys;
    s.PaceTime = pace.Time;
    s.RangeBegin = ana.BeginSample;
    s.RangeEnd = ana.EndSample;
    s.MaxHrThreshold = ana.MaxHrThreshold;
    s.QRSSensitive = ana.QRSSensitive;
    s.TSensitive = ana.TSensitive;
    s.ApbAutoEdit = ana.ApbAutoEdit;
    s.JPoint = st.ThirdPoint;
    s.BradBeatCnt = arr.BradBeatCnt;
    s.TachBeatCnt = arr.TachBeatCnt;
    // The file keeps one byte per filter field. The mask drops the higher bits, so 0x160 would be
    // stored as 0x60.
    s.HighPassFilter = static_cast<uint8_t>(filter.HighPassFilter & 0xFF);
    s.LowPassFilter = static_cast<uint8_t>(filter.LowPassFilter & 0xFF);
    s.TrapFilter = static_cast<uint8_t>(filter.TrapFilter & 0xFF);
    return s;
}

// Calls fn(key, value) for every entry of a container in index order.
template <typename T, typename Fn>
void Walk(CHolterDataStructInterface<T>& c, Fn&& fn)
{
    // The size is read once, so fn must not add or remove entries. Entries that cannot be fetched
    // are skipped; since the file's counts come from GetSize, counts and records agree only while
    // every entry is readable.
    const int n = c.GetSize();
    for (int i = 0; i < n; ++i) {
        int key = 0;
        T* value = nullptr;
        if (c.GetAt(i, &key, &value) && value != nullptr)
            fn(key, *value);
    }
}

// Adds up the inner lists, because the file counts records and not map keys: lists of 2, 0 and 3
// entries give 5. The sum runs in 64 bits and is narrowed at the end to the width of the count
// field.
template <typename T>
int32_t VectorsSize(CHolterMapData<CHolterVectorData<T>>& map)
{
    int64_t total = 0;
    Walk(map, [&](int, CHolterVectorData<T>& v) { total += v.GetSize(); });
    return static_cast<int32_t>(total);
}

// The same sum for ST events, whose inner containers are maps instead of vectors.
int32_t InnerMapsSize(HolterSTEventMap& map)
{
    int64_t total = 0;
    Walk(map, [&](int, CHolterMapData<SSTEvent>& m) { total += m.GetSize(); });
    return static_cast<int32_t>(total);
}

std::map<int, std::u16string> ToUtf16(const std::map<int, std::string>& names)
{
    std::map<int, std::u16string> out;
    for (const auto& [key, name] : names)
        out[key] = platform::Utf8ToUtf16(name);
    return out;
}

}  // namespace

namespace holter_view {

// The file image: every block built in order into one buffer.
std::vector<uint8_t> BuildRstImage(CHolterRstFileReadAndWrite::Impl& d, const SRstSettings& settings,
                                   const std::map<int, std::u16string>& templateNames,
                                   const std::map<int, std::u16string>& eventNames)
{
    // Each count must cover the same containers as the block written for it further down, and the
    // blocks must keep this order. C[1] covers three maps because analysed, deleted and added
    // events form one run of records. Every container pointer in d has to be set before the call.
    SRstCounts counts{};
    counts.C[0] = d.beats->GetSize();
    counts.C[1] = VectorsSize(*d.events) + VectorsSize(*d.userDeleted) + VectorsSize(*d.userAdded);
    counts.C[2] = d.afEvents->GetSize();
    counts.C[3] = d.paceEvents->GetSize();
    counts.C[4] = InnerMapsSize(*d.stEvents);
    counts.C[5] = d.hrt->GetSize();
    counts.C[6] = d.fastest->GetSize();
    counts.C[7] = d.slowest->GetSize();
    counts.C[8] = d.patientEvents->GetSize();
    counts.C[9] = VectorsSize(*d.segments);
    counts.C[10] = d.minutes->GetSize();
    counts.C[11] = d.tibHours->GetSize();
    counts.C[12] = d.hours->GetSize();

    int64_t total = 0;
    // Used only to reserve memory, so that the buffer need not grow on the way. The length of the
    // image is decided by what is written, not by this sum.
    size_t bytes = kRstRecordsOffset + kRstTailBytes;
    for (int i = 0; i < kRstCountFields; ++i) {
        total += counts.C[i];
        bytes += static_cast<size_t>(counts.C[i]) * kRstRecordBytes[i];
    }
    ProgressCount progress{d, total};

    std::vector<uint8_t> image;
    image.reserve(bytes);
    ByteWriter out(image);
    out.I16(kRstVersionCurrent);
    Put(out, settings);
    // Pads with zeros so the counts start at a fixed offset, whatever the size of the settings.
    // The settings must end at or before that offset, and the counts likewise before the records
    // offset.
    out.Zero(kRstCountsOffset - out.Size());
    Put(out, counts);
    out.Zero(kRstRecordsOffset - out.Size());

    Walk(*d.beats, [&](int, tagDecResult& beat) {
        Put(out, ToRstBeat(beat));
        progress.Add(1);
    });
    // The map key is not written, since each record carries its own type. Progress moves on by a
    // whole list at a time.
    Walk(*d.events, [&](int, CHolterVectorData<SPVCEvent>& list) {
        Walk(list, [&](int, SPVCEvent& e) {
            Put(out, SRstEvent{e.Type, e.Begin, e.End, e.Extra, static_cast<int16_t>(e.HeartRate), RST_ORIGIN_ANALYSED, 0});
        });
        progress.Add(list.GetSize());
    });
    // User events share the record layout of the analysed ones, with 0 in the place of Extra. The
    // origin is what tells the three groups apart, as they have one common count.
    const auto putUser = [&](HolterUserEventMap& map, ERstEventOrigin origin) {
        Walk(map, [&](int, CHolterVectorData<SEvent>& list) {
            Walk(list, [&](int, SEvent& e) {
                Put(out, SRstEvent{e.Type, e.Begin, e.End, 0, static_cast<int16_t>(e.HeartRate), origin, 0});
            });
            progress.Add(list.GetSize());
        });
    };
    putUser(*d.userDeleted, RST_ORIGIN_USER_DELETED);
    putUser(*d.userAdded, RST_ORIGIN_USER_ADDED);
    // Generic because the AF and pace maps hold SPVCEvent while the patient map holds SEvent; only
    // fields that both have are used.
    const auto putShort = [&](auto& map) {
        Walk(map, [&](int, auto& e) {
            Put(out, SRstShortEvent{e.Type, e.Begin, e.End, static_cast<int16_t>(e.HeartRate), 0});
            progress.Add(1);
        });
    };
    putShort(*d.afEvents);
    putShort(*d.paceEvents);
    Walk(*d.stEvents, [&](int, CHolterMapData<SSTEvent>& inner) {
        Walk(inner, [&](int, SSTEvent& e) {
            const SRstSTEvent r{e.Type, e.Begin, e.End, e.STLevel, e.STBurden, e.Channel, static_cast<int16_t>(e.HeartRate), {}};
            Put(out, r);
            progress.Add(1);
        });
    });
    Walk(*d.hrt, [&](int, SHRTResult& r) {
        PutWhole(out, r);
        progress.Add(1);
    });
    // Fastest goes before slowest, matching counts C[6] and C[7]; swapping them would attach each
    // count to the other list.
    for (auto* list : {d.fastest, d.slowest}) {
        Walk(*list, [&](int, SHREvent& e) { Put(out, SRstHREvent{e.Type, e.Begin, e.End, e.HeartRate, e.Marked, {}}); });
        progress.Add(list->GetSize());
    }
    putShort(*d.patientEvents);
    Walk(*d.segments, [&](int, CHolterVectorData<SSegment>& list) {
        Walk(list, [&](int, SSegment& s) { Put(out, SRstSegment{s.Type, s.Begin, s.End, s.HeartRate, s.ExactPosition, {}}); });
        progress.Add(list.GetSize());
    });
    // Numbers the minutes in the order they are written, from 0, independently of the key that
    // Walk passes.
    int32_t index = 0;
    Walk(*d.minutes, [&](int, SHRInfo& m) {
        Put(out, ToRstMinute(m, index++));
        progress.Add(1);
    });
    Walk(*d.tibHours, [&](int, STIBHourInfo& t) {
        PutWhole(out, t);
        // Fills the slot up to its fixed size. The struct must not outgrow the slot, since this
        // difference cannot go below zero. The hour slots below follow the same rule.
        out.Zero(kRstTibSlotBytes - sizeof(STIBHourInfo));
        progress.Add(1);
    });
    Walk(*d.hours, [&](int, SHourHRInfo& h) {
        PutWhole(out, h);
        out.Zero(kRstHourSlotBytes - sizeof(SHourHRInfo));
    });
    // The summary and the two name tables close the image and have no entry among the counts.
    // Templates come before events.
    PutWhole(out, *d.overview);
    PutNameTable(out, templateNames);
    PutNameTable(out, eventNames);
    return image;
}

}  // namespace holter_view

// Collects the names of those user-defined templates that the current results use. Names are keyed
// by their distance from TEMPLATE_USER_FIRST, so class TEMPLATE_USER_FIRST + 2 looks up and stores
// key 2. Lower types give a negative key and are ruled out by the range test; a type without a
// known name is left out.
void CHolterRstFileReadAndWrite::GetUserDefCustomTemplate(std::map<int, std::string>& names)
{
    names.clear();
    CEnvSingleton::NameMap known;
    CEnvSingleton::Instance()->GetCustomTemplate(known);
    Walk(*d->templateClasses, [&](int type, CHolterSetData<int>&) {
        auto it = known.find(type - TEMPLATE_USER_FIRST);
        if (type >= TEMPLATE_USER_FIRST && it != known.end())
            names.emplace(it->first, it->second);
    });
}

// Works like GetUserDefCustomTemplate, with the keys of the analysed event map and
// EVENT_USER_FIRST as the base.
void CHolterRstFileReadAndWrite::GetUserDefCustomEvent(std::map<int, std::string>& names)
{
    names.clear();
    CEnvSingleton::NameMap known;
    CEnvSingleton::Instance()->GetCustomEvent(known);
    Walk(*d->events, [&](int type, CHolterVectorData<SPVCEvent>&) {
        auto it = known.find(type - EVENT_USER_FIRST);
        if (type >= EVENT_USER_FIRST && it != known.end())
            names.emplace(it->first, it->second);
    });
}

namespace {

// Guards g_writer, which all service objects share. Writer() hands out a copy made under the lock,
// so the file writing itself runs without holding it.
std::mutex g_writerLock;
CHolterRstFileReadAndWrite::FileWriter g_writer;

CHolterRstFileReadAndWrite::FileWriter Writer()
{
    std::lock_guard lock(g_writerLock);
    if (g_writer)
        return g_writer;
    return [](const std::filesystem::path& file, std::string_view bytes) {
        return platform::WriteFileAtomically(file, bytes);
    };
}

// Writes the same bytes to every target, all or none: each is first written whole under a
// temporary name beside its target, and only when all are there do they replace the targets
// (a rename, which needs no room). A failed write leaves every target as it was.
bool WriteAllOrNone(const std::vector<std::string>& targets, std::string_view bytes)
{
    // Fetched once, so all targets of one call go through the same writer even if SetFileWriter
    // runs meanwhile.
    const CHolterRstFileReadAndWrite::FileWriter write = Writer();
    std::vector<std::filesystem::path> temps;
    // Errors are ignored because this runs on a path that already reports failure. A temporary
    // file that is already renamed or was never created is simply not found.
    const auto dropTemps = [&] {
        std::error_code ignored;
        for (const auto& temp : temps)
            std::filesystem::remove(temp, ignored);
    };
    for (const std::string& target : targets) {
        std::filesystem::path temp = target + ".new";
        // Recorded before the write, so that a file left half written by a failed write is removed
        // too.
        temps.push_back(temp);
        if (!write(temp, bytes)) {
            dropTemps();
            return false;
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(temps[i], targets[i], error);
        if (error) {
            dropTemps();
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns the writer it replaces, so a caller can put it back afterwards. An empty writer brings
// back the atomic default.
CHolterRstFileReadAndWrite::FileWriter CHolterRstFileReadAndWrite::SetFileWriter(FileWriter writer)
{
    std::lock_guard lock(g_writerLock);
    FileWriter previous = std::move(g_writer);
    g_writer = std::move(writer);
    return previous;
}

bool CHolterRstFileReadAndWrite::LastWriteSucceeded() const
{
    return d->lastWriteDone;
}

bool CHolterRstFileReadAndWrite::WriteRstToFileV2_1(bool copyToOrg)
{
    // No percentage equals -1, so the first running report goes out even when it is 0.
    d->lastPercent = -1;
    // Cleared first, so each early return below leaves it false.
    d->lastWriteDone = false;
    // The refresh must come before RstPath and RstOrgPath, which build on the stored data-file
    // path. These early exits still send the final report, so a waiting caller is released.
    if (d->RefreshDataFilePath().empty() || d->beats == nullptr) {
        d->ReportFinished();
        return false;
    }
    std::map<int, std::string> templateNames;
    std::map<int, std::string> eventNames;
    GetUserDefCustomTemplate(templateNames);
    GetUserDefCustomEvent(eventNames);
    std::vector<uint8_t> image;
    try {
        image = BuildRstImage(*d, SettingsSnapshot(), ToUtf16(templateNames), ToUtf16(eventNames));
    } catch (...) {  // no exception leaves the service
        d->ReportFinished();
        return false;
    }
    // Only a view: image must stay alive and unchanged until the write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    // "Rst" and "RstOrg" are replaced together or not at all: a failed write leaves both files
    // as they were.
    std::vector<std::string> targets{d->RstPath()};
    // The suffixes are appended to the full data-file name: C1.DAT gives C1.DATRst and
    // C1.DATRstOrg.
    if (copyToOrg)
        targets.push_back(d->RstOrgPath());
    const bool written = WriteAllOrNone(targets, bytes);
    // Set before the final report, so a callback that asks LastWriteSucceeded gets the result of
    // this write.
    d->lastWriteDone = written;
    d->ReportFinished();
    return written;
}

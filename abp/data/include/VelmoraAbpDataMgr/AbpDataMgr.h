// The data manager of the open ambulatory blood-pressure case: the readings of one recording,
// the twelve period statistics, the summary and the standard-deviation records, with the
// recorder file they are converted from, the case data file holding each reading's cuff wave
// and the result file they are kept in.
//
// The open case itself (patient, recording, paths) is the case record held by CPatientManager;
// the analysis and system settings come from CEnvSingleton's ABP groups. The manager reads them
// afresh whenever it needs them. No lock: it is used on the user-interface thread.
//
// File operations return 0 for success and 1 for failure unless said otherwise; a failure leaves
// the records as they were. Nothing throws out of the library.
#pragma once

#include <VelmoraAbpDataMgr/AbpRecords.h>
#include <VelmoraAbpDataMgr/VelmoraAbpDataMgrExport.h>

#include <HolterBase/OleDateTime.h>

#include <CaseRecords.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SAbpAnalysisArgu;
struct SAbpSystemSetting;

// One group of the hourly averages: a run of consecutive successful readings of one hour (of
// the day), with the sums and numbers of its pressure-usable and rate-usable values.
struct SAbpHourGroup {
    int hour = 0;
    int64_t sys = 0, map = 0, dia = 0, rate = 0;
    int pressures = 0, rates = 0;
};

class VELMORAABPDATAMGR_EXPORT CAbpDataMgr {
public:
    // Sizes of the two parts of a reading's block in the case data file.
    static constexpr int kWaveBlockBytes = 2048;
    static constexpr int kPressureBlockBytes = 1024;

    // The one manager, made on first use.
    static CAbpDataMgr* GetInstance();

    CAbpDataMgr(const CAbpDataMgr&) = delete;
    CAbpDataMgr& operator=(const CAbpDataMgr&) = delete;

    // The clock whose date the birth date is derived from (default: the local time).
    // An empty function restores the default.
    void SetClock(std::function<COleDateTime()> clock);

    // --- opening a case ---
    // How OpenCase takes the case record: as given (a case the host describes), or with the
    // patient and recording fields of its recorder file (a recording just downloaded).
    enum EAbpCaseFields { kAbpCaseAsGiven = 0, kAbpCaseFromRecorder = 1 };
    // Makes `info` the open case (CPatientManager): its data path names the case data file, a
    // result path the result of an earlier review. With kAbpCaseFromRecorder the recorder file's
    // patient and recording fields are read into it (ReadPatientFromRepFile). The readings are
    // loaded by ReadResult, which the review runs when it opens. 1 opened; 0 when the recorder file
    // cannot be read (the open case is then `info` as given).
    int OpenCase(const SDiagnosisInfo& info, EAbpCaseFields fields);

    // --- recorder file, data file and result file of the open case ---
    // The recorder file beside a data file: the file name's extension replaced by "rep"
    // (appended when the name has none).
    static std::string RecorderPathOf(const std::string& dataPath);
    // Reads the patient and recording fields of the recorder file (the data path with the
    // extension "rep") into the open case: 1 read, 0 the file cannot be opened (case unchanged).
    int ReadPatientFromRepFile();
    // Loads the open case: its result file when it names one, else converts the recorder file,
    // recomputes everything and writes the result file. 0 loaded or converted; 1 the result file
    // (or, for a case without result, the recorder file) cannot be read or is no valid result file.
    int ReadResult();
    // Writes the result file of the open case (replacing it whole) and marks the recording as
    // having a result: 0 written, 1 the file cannot be created.
    int WriteResult();
    // Wave samples of reading `index` from the case data file, last stored sample first:
    // 0 read, 1 no such reading or no data file (out unchanged).
    int GetWave(std::vector<short>& out, int index);
    // Cuff pressures (mmHg above the reading's pressureBase) of reading `index`, in file order.
    int GetPressureData(std::vector<unsigned char>& out, int index);

    // --- records ---
    void GetAbpBpInfo(std::vector<SAbpBpInfo>& out) const { out = m_readings; }
    const std::vector<SAbpBpInfo>& GetAbpBpInfo() const { return m_readings; }
    // Replaces the readings; nothing is recomputed.
    void SetAbpBpInfo(const std::vector<SAbpBpInfo>& readings) { m_readings = readings; }
    // Copies the twelve period records into `out` (room for 12); count = 12.
    void GetAbpStatistics(SAbpStatistics* out, int& count) const;
    const SAbpStatistics* GetAbpStatistics(int& count) const;
    void GetAbpSummaryResult(SAbpSummaryResult& out) const { out = m_summary; }
    const SAbpSummaryResult& GetAbpSummaryResult() const { return m_summary; }
    void GetAbpStdDeviation(std::vector<SAbpStdDeviation>& out) const { out = m_deviations; }
    const std::vector<SAbpStdDeviation>& GetAbpStdDeviation() const { return m_deviations; }
    // Zeroes the summary and the statistics, empties the readings and the SD records.
    void ReleaseData();
    // Stores the dipper class chosen on the hourly-average page; the caller then saves.
    void SetScoop(int scoopClass) { m_summary.scoopType = static_cast<int16_t>(scoopClass); }

    // --- tests of one reading ---
    // 1 when the time of day (seconds, taken modulo one day) lies in the analysis night.
    int IsNight(int seconds);
    // Night test of a reading's time: the recording start's time of day plus hour and minute.
    int IsNight(short hour, short minute);
    // which 1: sys at or above the day or night SYS upper limit of its time; 2: dia likewise.
    int IsBpAboveUpLimit(const SAbpBpInfo& reading, int which);
    // which 1: sys >= SysUpLimit; 2: dia >= DiaUpLimit; 5: sysChange >= SysDiffUpLimit;
    // 6: diaChange >= DiaDiffUpLimit.
    int IsBpAboveUpLimitDiff(const SAbpBpInfo& reading, int which);

    // --- computations ---
    // Changes against the previous pressure-usable reading; 1 when no reading follows the first.
    int AbpOscilloDiff();
    int CalcStatistics();
    int CalcSummary();
    // Replaces every SD record by the three standard ones (day, night, all day).
    int CalcDev();
    // Appends a user range [start, end) (seconds since the recording start) with its remark
    // (UTF-8, kept to 99 UTF-16 units) and saves: the result of WriteResult.
    int CalcDev(int start, int end, const std::string& remark);
    // Deletes user range `index` and saves: 0 deleted; 1 not a user range (saved all the same),
    // or no such record (nothing changed, nothing saved).
    int DelDev(int index);
    // Recomputes everything in its fixed order, keeping and recomputing the user ranges, and
    // saves: the result of WriteResult.
    int ReCalcAll();
    // Histograms of SYS, MAP, DIA and HR in percent of all readings, and each one's highest bin.
    void GetHistoData(std::map<int, int>& sysMap, std::map<int, int>& mapMap, std::map<int, int>& diaMap,
                      std::map<int, int>& hrMap, int& sysTop, int& mapTop, int& diaTop, int& hrTop) const;
    // The hourly groups of `readings` in their order, as the hourly-average trend shows and
    // prints them: unsuccessful readings are passed over, and every change of hour among the
    // rest starts a new group (a group may hold no usable value).
    static std::vector<SAbpHourGroup> HourGroups(const std::vector<SAbpBpInfo>& readings);
    // Scatter sets: successive SYS and DIA pairs, SYS against DIA, HR against SYS, and their figures.
    void GetPointData(std::vector<SPointData>& sysPairs, std::vector<SPointData>& diaPairs,
                      std::vector<SPointData>& sysDia, std::vector<SPointData>& hrSys,
                      SPointInfoValue& info) const;
    // Printed page counts: count receives the rows, the result is ceil(count / rowsPerPage).
    int GetWaveReportPageCnt(int rowsPerPage, int& count) const;
    int GetDiffReportPageCnt(int rowsPerPage, int& count) const;
    int GetMeasureDataPageCnt(int rowsPerPage, int& count) const;
    int GetStdDevPageCnt(int rowsPerPage, int& count) const;

    // --- oscillometric recomputation of readings from their cuff waves (AbpOscillo.cpp) ---
    // Recomputes the positions and pressures of readings[index] from its wave in the case data
    // file, with the systolic and diastolic shares in percent: 0 recomputed, 1 failed (no wave,
    // the search refused, or a position beyond the pressures; the reading is unchanged). The
    // positions are kept in file order, like the recorder's marks and the pressures.
    int AbpOscilloItemBp(std::vector<SAbpBpInfo>& readings, int index, int sysRatio, int diaRatio);
    // Recomputes every reading of the manager whose status is 0 or 16 with the shares of the
    // analysis settings: the number of those readings left unchanged because they failed.
    int AbpOscilloItemsBp();
    // Moves the three marks of readings[index] to the highest sample within half a beat, takes
    // their pressures and derives the shares (percent) from the marks' heights above the lowest
    // sample near them: 0 done; 1 failed (no wave, a heart rate of 0, a mark outside the wave or
    // beyond the pressures, or a flat wave at the mean mark; reading and shares unchanged).
    int AbpOscilloItemRatio(std::vector<SAbpBpInfo>& readings, int index, int& sysRatio, int& diaRatio);

    // --- case backup packages (AbpPackage.cpp) ---
    // A package ("<time><index>.abpback") holds a 34496-byte header with the case record and the
    // exact bytes of the case's result, data and recorder files. Both operations run as one job
    // of the long-term worker pool while the transfer dialog waits; they read only the lists
    // given to them and the clock, and report to `progress` after every case with the numbers
    // done and failed so far, then once with (-1, -1) when the run has ended.
    using AbpProgress = std::function<void(int done, int failed)>;
    static constexpr int kAbpPackageMark = 29;
    static constexpr int kAbpPackageHeaderBytes = 34496;
    // Writes one package per case into `folder`: 0. A case whose files cannot be read or whose
    // package cannot be written counts as failed and leaves no package.
    int ExportAbpData(const AbpProgress& progress, const std::vector<SDiagnosisInfo>& cases,
                      const std::string& folder);
    // Unpacks each package into new case files under <workFolder>/Temp and appends its case
    // record (with the new paths) to `imported`, emptied first: 0. A package that cannot be read,
    // lacks the mark 29, states lengths its size does not hold, or whose files cannot be created
    // counts as failed and leaves no files; existing files are never overwritten.
    int ImportAbpData(const AbpProgress& progress, const std::vector<std::string>& packages,
                      const std::string& workFolder, std::vector<SDiagnosisInfo>& imported);

private:
    CAbpDataMgr();
    ~CAbpDataMgr();

    struct Context;
    Context ReadContext() const;

    int ConverRepToLocal();
    int CalcStatisticsInterval(int period);
    int CalcAverage(const Context& c, int period, int param) const;
    int CalcMaxPos(const Context& c, int period, int param) const;
    int CalcMinPos(const Context& c, int period, int param) const;
    float CalcBpRangePercent(const Context& c, int period, int param, float& within, float& below) const;
    int CalcDiffSummary();
    int CalcExtremeSummary();
    int CalcDescendSummary();
    int CalcSysMinusDiaSummary();
    int CalcCurveAreSummary();
    int CalcLineAndCorrelation();
    int CalcPieParams();
    int CalcBpMeasureSuccessPercent();
    int CalcRpp();
    SAbpStdDeviation UserRange(int start, int end, const std::u16string& remark) const;

    std::vector<SAbpBpInfo> m_readings;
    SAbpStatistics m_statistics[12] = {};
    SAbpSummaryResult m_summary = {};
    std::vector<SAbpStdDeviation> m_deviations;
    std::function<COleDateTime()> m_clock;
};

// Long-term cases in the workstation's local case database (the file TavrinDB.db of the data
// folder, reached through the local store's ISqliteDb object), and the conversions between the
// case records and the workstation's examination records.
//
// A case is kept as a workstation examination: its check-list, patient and recorder-settings
// records, its result (the day diagnoses packed into the diagnosis text), its files and its
// state. Values reach the database only as bound values inside the store. In the stored form
// every single quote of a case text is written "#*#" (the form older databases hold); the
// conversion works on a copy, so the caller's record keeps its quotes. Diagnosis texts carry
// line breaks as "$&".
//
// Results (ECaseResult): 0 done, -1 the case has no patient name, 10003 a database operation
// failed. Without the store library or its factory every database operation returns 10003 and
// reads deliver nothing. An object serves one thread at a time; several may exist at once.
#pragma once

#include <CaseRecords.h>
#include <HolterCases/CaseErrors.h>
#include <HolterCases/HolterCasesExport.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ISqliteDb;
struct tagECGCheckList;
struct tagECGPatient;
struct tagDeviceSet;
struct tagECGResult;

// Fields of the condition texts, with their column names.
enum EFieldNo : int {
    FIELD_NONE = -1,                // no field (empty name)
    DIAGNOSIS_INFO_ID = 0,          // "DIAGNOSIS_INFO_ID"
    DIAGNOSIS_INFO_CASE_ID = 1,     // "DIAGNOSIS_INFO_CASE_ID"
    PATIENT_INFO_ID = 2,            // "PATIENT_INFO_ID"
    PATIENT_INFO_NAME = 3,          // "PATIENT_INFO_NAME"
    RECORD_INFO_ID = 4,             // "RECORD_INFO_ID"
    RECORD_INFO_DATAPATH = 11,      // "RECORD_INFO_DATAPATH"
};

// One condition of a condition text.
struct SCondition {
    EFieldNo Field = FIELD_NONE;
    std::string Value;
    int Operator = -1;   // -1 none, 0 "<", 1 "=", 2 ">", 3 "<=", 4 ">=", 5 " like "; others "="
    int ValueKind = 0;   // 2: a text, quoted
};

// Bits of the field mask the conversion hands to the database with the records.
inline constexpr uint32_t kCaseFieldMask = 0x20000u | 0x4u | 0x40000u | 0x8u | 0x10u | 0x200u;  // 0x6021C
// The check type under which a case's result is stored, and the state of a case stored without one.
inline constexpr int kCaseResultCheckType = 9;
// The examination kind (CheckItem) under which a case is stored: long-term.
inline constexpr int kCaseCheckItem = 9;
inline constexpr int kCaseStateWithoutResult = 1;
// The kinds of a case's files in the examination's file list.
inline constexpr int kCaseDataFileKind = 100;
inline constexpr int kCaseResultFileKind = 102;
inline constexpr int kCaseSecondResultFileKind = 103;

class HOLTERCASES_EXPORT CVelmoraDataBaseEx {
public:
    // Loads the store library, makes its object and opens the database.
    CVelmoraDataBaseEx();
    // Uses a store object made elsewhere (not owned) and opens the database with it; null gives
    // an object without a database.
    explicit CVelmoraDataBaseEx(ISqliteDb* store);
    // Releases the object, then frees the library and the row arrays.
    ~CVelmoraDataBaseEx();
    CVelmoraDataBaseEx(const CVelmoraDataBaseEx&) = delete;
    CVelmoraDataBaseEx& operator=(const CVelmoraDataBaseEx&) = delete;

    // Opens <data folder>/TavrinDB.db (the folder is not created here): 1 opened, 0 failed.
    int InitDataBase();
    // Allocates the three row arrays for `rows` rows (zeroed).
    void InitQueryResult(int rows);
    void ReleaseQueryResult();
    // Resets the query condition: the last 100 years up to now, newest first by "AdviceTime",
    // page 0 of the object's page size.
    void InitQueryCondition();

    // Inserts a new case (CaseId empty: two fresh GUIDs, the first the patient's, the second the
    // case's) or updates a stored one; stores its non-empty paths as the examination's file
    // entries (kinds 100, 102, 103; per-day paths as case paths); marks it printed when PrintTime
    // is set; stores the result with the packed day diagnoses (AnalysisTime set) or the state 1.
    // Only CaseId and the patient's PatientId of `record` change. 0, -1 or 10003 (what was done
    // before a failure stays done).
    int SaveDiagnosisInfo(SDiagnosisInfo& record);
    // Updates a stored case (no name test), then as the save: 0 or 10003.
    int ModifyDiagnosisInfo(SDiagnosisInfo& record);
    // Turns the record's per-day paths into case paths; no database call. -1 without a name, else 0.
    int UpdateDiagnosisInfo(SDiagnosisInfo& record);
    // Stores an imported case: -1 without a name, else as SaveDiagnosisInfo.
    int InsertImportCase(SDiagnosisInfo& record);
    // Deletes the examination of the case: 0 or 10003.
    int DeleteDiagnosisInfo(const SDiagnosisInfo& record);

    // One page (from 0) of the cases whose name and patient number equal the given texts (an
    // empty text matches all), by advice time. `total` = all matches. 0 or 10003 (the cases
    // turned so far stay in `out`). The order field argument is not used.
    int GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, long& total, const std::string& name,
                         const std::string& patientNo, int pageSize, int pageIndex, EFieldNo order, int ascending);
    // One page (from 0) of the cases whose patient name and patient number match the given
    // LIKE patterns ("%" any run, "_" one character, "\\" takes the next character literally;
    // ASCII letters match either case; an empty pattern matches all), newest first by advice
    // time. The database matches the patterns (bound as parameters of LIKE; the user's text
    // never becomes part of a statement) and reads just that page (LIMIT and OFFSET).
    // `total` = all matches. 0 or 10003 (the cases turned so far stay in `out`).
    int GetDiagnosisInfoLike(std::vector<SDiagnosisInfo>& out, long& total, const std::string& namePattern,
                             const std::string& numberPattern, int pageSize, int pageIndex);
    // Whether `text` matches the LIKE pattern as above (UTF-8, compared by code point), as the
    // database matches it.
    static bool TextMatchesLike(const std::string& text, const std::string& pattern);
    int GetAllDiagnosisInfo(std::vector<SDiagnosisInfo>& out, int& total, int pageSize, int pageIndex, EFieldNo order,
                            int ascending);
    // The cases with these ids, in id order. 0, or 10003 when the database fails or an id has no
    // examination (the cases found before stay in `out`).
    int GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, const std::set<std::string>& caseIds);
    // Empties `out`; 0.
    int GetDiagnosisInfo(std::vector<SDiagnosisInfo>& out, const std::set<int>& ids);
    // Reloads the case that matches the record (its id, name and number). 0, or 10003 when the
    // database fails or finds no such case (the record is then unchanged).
    int GetOneDiagnosisInfo(SDiagnosisInfo& record);
    // 1 when an examination with the record's CaseId exists, else 0.
    int CheckDiagnosisExist(const SDiagnosisInfo& record);
    // 1 when the patient (name and number) has an examination from `time` (long-term time, to
    // the second) until now, else 0.
    int CheckExist(const std::string& name, const std::string& patientNo, int64_t time);
    bool CheckIsAnalysisData(const std::string& caseId);
    bool CheckIsAnalysisData(int) { return false; }
    // Sets the examination's analysed flag (the settings' AnalFlag): 0 or 10003.
    int SetCheckForAnalData(SDiagnosisInfo record, bool analysed);
    int SetCheckForAnalData(int, bool) { return CASE_OK; }

    // Escape the record's texts in place; no database call. 0.
    int SavePatientInfo(SPatientInfo& patient);
    int SaveRecordInfo(SRecordInfo& record);

    // The doctors of the long-term module, kept in a table of their own in the case database
    // (made on first use). Texts are stored escaped like the case texts and read back unescaped.
    // Every stored doctor in id order (the order they were added): 0, or 10003 when the database
    // fails (the doctors read so far stay in `out`).
    int GetDoctorInfo(std::vector<SDoctorInfo>& out);
    // A record of id -1 is added as a new doctor and takes its new id; another id replaces the
    // stored doctor of that id. The record's texts are escaped in place. 0, or 10003 when the
    // database fails or no doctor has that id.
    int SaveDoctorInfo(SDoctorInfo& doctor);
    // Removes the stored doctor of the record's id: 0, or 10003 when the database fails or no
    // doctor has that id.
    int DeleteDoctorInfo(const SDoctorInfo& doctor);
    // Kept for callers of the separate record tables, which this database does not have: no work, 0.
    int GetPatientInfo(std::vector<SPatientInfo>&, const std::vector<SCondition>&) { return CASE_OK; }
    int GetRecordInfo(std::vector<SRecordInfo>&, const std::vector<SCondition>&) { return CASE_OK; }
    int DeletePatientInfo(const SPatientInfo&) { return CASE_OK; }
    int DeleteRecordInfo(const SRecordInfo&) { return CASE_OK; }
    int InsertDoctorSignatrueColumn() { return CASE_OK; }
    bool GetDataBaseOpenFlag() { return false; }

    // A per-day path to its case path, in place (HolterCaseFilePath).
    void ConverMultiDayFilePath(std::string& path);

    // --- conversions to and from the workstation records ---
    // The one place where the two sex codings meet. The long-term modules code a patient's sex
    // as the entries of their sex lists, 0 male, 1 female, 2 unknown; the workstation's records
    // code it 1 male, 2 female, 0 unknown. kNoSexCode for a code outside its coding (the
    // conversions then leave the destination as the caller set it).
    static constexpr int kNoSexCode = -1;
    static int WorkstationSexOf(int longTermSex);
    static int LongTermSexOf(int workstationSex);
    // Case to the examination, patient and recorder-settings records (fields not converted keep
    // what the caller put there); `mask` = kCaseFieldMask.
    static void TransStructA(const SDiagnosisInfo& info, tagECGCheckList& checkList, tagECGPatient& patient,
                             tagDeviceSet& deviceSet, uint32_t& mask);
    // The reverse; case fields not converted keep their values.
    static void TransStructB(const tagECGCheckList& checkList, const tagECGPatient& patient,
                             const tagDeviceSet& deviceSet, SDiagnosisInfo& info);
    // Packs the day diagnoses into the result's diagnosis buffer (kEcgDiagnosisCapacity units) as
    // "<len1>,<len2>,<len3>,<text1><text2><text3>" (lengths in UTF-16 units). false (buffer
    // emptied) without a buffer, without a day-1 text, or when a two- or three-day case lacks its
    // later texts. Texts that do not fit the buffer are cut, their lengths with them.
    static bool SDiag2ECGRst(const SDiagnosisInfo& info, tagECGResult& result);
    // Unpacks the day diagnoses; never reads beyond the text. A result without text leaves the
    // case unchanged.
    static void ECGRst2SDiag(const tagECGResult& result, SDiagnosisInfo& info);

    // Quote escaping: toStored true turns "'" into "#*#", false turns "#*#" back into "'".
    static void ConvertStingSingleQuote(std::string& text, bool toStored);
    // FreeText, the three diagnoses, PatientNo, ClinicalInfo, the patient's Name, the three
    // paths and the advising doctor's number and name.
    static void ConvertStringDiagnosisInfo(SDiagnosisInfo& info, bool toStored);
    static void ConvertStringPatientInfo(SPatientInfo& patient, bool toStored);
    static void ConvertStringSRecordInfo(SRecordInfo& record, bool toStored);
    static void ConvertStringSDoctorInfor(SDoctorInfo& doctor, bool toStored);

protected:
    // Condition texts for condition-based queries; this database never runs them.
    static std::string GetField(EFieldNo field);
    static std::string GetCondition(int kind);
    static std::string GetWhere(const std::vector<SCondition>& conditions);
    // "GlobeParam"/"Language" of the shared settings, default "CN".
    static std::string GetLangStr();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A long-term case written into the case database file that the lab settings name
// ("GlobeParam"/"DBFilePath" of VelmoraEcgLab.ini), for a network workstation whose database is
// not the data folder's own. Every save makes a new examination. The day diagnoses travel in the
// older packed form (see SDiag2ECGRst).
//
// Results: 0 done, 10003 a database operation failed or there is no database object (the store
// library or its factory is missing, or the database is not open).
#pragma once

#include <CaseRecords.h>
#include <VelmoraDataBase/VelmoraDataBaseExport.h>

#include <cstdint>
#include <memory>
#include <vector>

class ISqliteDb;
struct tagECGCheckList;
struct tagECGPatient;
struct tagDeviceSet;
struct tagECGResult;

class VELMORADATABASE_EXPORT VelmoraQuentaDB {
public:
    // Loads the store library, makes its object and opens the database.
    VelmoraQuentaDB();
    // Uses a store object made elsewhere (not owned).
    explicit VelmoraQuentaDB(ISqliteDb* store);
    // Releases the object, then frees the library.
    ~VelmoraQuentaDB();
    VelmoraQuentaDB(const VelmoraQuentaDB&) = delete;
    VelmoraQuentaDB& operator=(const VelmoraQuentaDB&) = delete;

    // Opens the file of "DBFilePath" when the key names an existing file: 1 opened, 0 not.
    int InitDataBase();
    // Stores the case as a new examination (no quote escaping, no name test, paths as they
    // stand); CaseId and the patient's PatientId take the two new GUIDs. 0 or 10003.
    int SaveDiagnosisInfo(SDiagnosisInfo& record);

    // The case to the workstation records as this variant writes them: Pacemaker is the low byte
    // of PaceSwitch, CollectTime and BeginTime the recording's begin, Sex the low byte (not
    // mirrored), Age in years; the interval and measure settings are not written.
    static void TransStructA(const SDiagnosisInfo& info, tagECGCheckList& checkList, tagECGPatient& patient,
                             tagDeviceSet& deviceSet);
    // The older packed form, into `text`: a header of 2 x days + 1 characters (the day count, then
    // per day the start of its text and its length, each as one character value; starts counted
    // from the beginning, the first one equal to the header length), followed by the day texts at
    // their starts. `result` points at `text` with its length. false (text empty) under the
    // refusals of CVelmoraDataBaseEx::SDiag2ECGRst.
    static bool SDiag2ECGRst(const SDiagnosisInfo& info, tagECGResult& result, std::vector<char16_t>& text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

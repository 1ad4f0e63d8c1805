// CGdtExchange: the module's one GDT exchange with the practice system. It owns an object of
// the record-export library EcgRecord (opened by name, kind GDT) and the three records of the
// answer: check list, patient and result. A new case can take its patient from the pending
// request file (LoadRequest) and, once stored, answer it (ReadRequest): the request is read,
// deleted and the result file written from the three records.
//
// The exchange folder and file names come from the GDT settings (SGDTCfg); they are the local
// configuration of the practice link and are used as configured.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <EcgCheckList.h>
#include <EcgResult.h>

#include <filesystem>
#include <memory>
#include <mutex>

class IEcgRecord;

class HOLTERVIEW_EXPORT CGdtExchange {
public:
    // The exchange, made on first use (records zeroed, the export object created when the
    // library opens) and ended at exit.
    static CGdtExchange* GetInstance();
    // Where EcgRecord is opened from (the program folder when empty); takes effect for an
    // exchange made afterwards. For tests.
    static void SetLibraryFolder(const std::filesystem::path& folder);

    // Reads the request file Path/InputName into the patient and check-list records: -2 with
    // GDT off or without a request file, -1 without the export library, else the reader's
    // result (0 read).
    int LoadRequest();
    // Deletes the request file: -2 with GDT off or without the file, 0 deleted, -1 when the
    // deletion fails.
    int DeleteRequest();
    // Answers the pending request: -1 without an exchange folder, -2 when the missing folder
    // cannot be made, -3 without a request file; otherwise the request is read, deleted, and
    // the result file Path/OutputName written from the three records, returning the writer's
    // result (0 written; -1 as well when the library is missing).
    int ReadRequest();

    tagECGCheckList& CheckList() { return m_checkList; }
    tagECGPatient& Patient() { return m_patient; }
    tagECGResult& Result() { return m_result; }

    ~CGdtExchange();
    CGdtExchange(const CGdtExchange&) = delete;
    CGdtExchange& operator=(const CGdtExchange&) = delete;

private:
    CGdtExchange();

    struct Library;
    std::unique_ptr<Library> m_library;
    IEcgRecord* m_record = nullptr;
    std::mutex m_lock;
    tagECGCheckList m_checkList{};
    tagECGPatient m_patient{};
    tagECGResult m_result{};
};

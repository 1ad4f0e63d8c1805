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

    // The answers of the three calls below besides the reader's and the writer's own results.
    // The calls keep the numbers the practice link and the new-patient dialog know, so one
    // number may stand for a different refusal in another call.
    static constexpr int kGdtDone = 0;
    static constexpr int kGdtNoLibrary = -1;      // the export library is missing
    static constexpr int kGdtNoRequest = -2;      // GDT is off or there is no request file
    static constexpr int kGdtNotDeleted = -1;     // the request file could not be deleted
    static constexpr int kGdtNoFolder = -1;       // the settings name no exchange folder
    static constexpr int kGdtFolderNotMade = -2;  // the missing exchange folder cannot be made
    static constexpr int kGdtNoRequestFile = -3;  // the exchange folder holds no request file

    // Reads the request file Path/InputName into the patient and check-list records:
    // kGdtNoRequest with GDT off or without a request file, kGdtNoLibrary without the export
    // library, else the reader's result (0 read).
    [[nodiscard]] int LoadRequest();
    // Deletes the request file: kGdtNoRequest with GDT off or without the file, kGdtDone
    // deleted, kGdtNotDeleted when the deletion fails.
    [[nodiscard]] int DeleteRequest();
    // Answers the pending request: kGdtNoFolder without an exchange folder, kGdtFolderNotMade
    // when the missing folder cannot be made, kGdtNoRequestFile without a request file;
    // otherwise the request is read, deleted, and the result file Path/OutputName written from
    // the three records, returning the writer's result (0 written; kGdtNoLibrary when the
    // library is missing).
    [[nodiscard]] int ReadRequest();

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

/*
 * Exchanges one patient's data with another program through a request file and an answer file in a
 * configured folder. The process-wide exchange loads a library by name, takes one record object
 * from it and lets that object read and write the files. LoadRequest fills the patient and check
 * list members, and ReadRequest writes those same members, together with the result member, into
 * the answer. The library folder must be set before the first GetInstance, because the constructor
 * is where it is used. m_lock is held around the load and save calls.
 */
#include <HolterHost/GdtExchange.h>

#include <HolterBase/EnvSingleton.h>
#include <IEcgRecord.h>
#include <EcgStoredRecord.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <system_error>

namespace fs = std::filesystem;

namespace {

std::mutex g_folderLock;
fs::path g_libraryFolder;

SGDTCfg Settings()
{
    SGDTCfg cfg;
    CEnvSingleton::Instance()->GetGDTInfo(cfg);
    return cfg;
}

fs::path RequestFile(const SGDTCfg& cfg) { return fs::path(cfg.Path) / cfg.InputName; }

bool GdtExchangeIsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::u16string Wide(const std::string& text) { return platform::Utf8ToUtf16(text); }

}  // namespace

struct CGdtExchange::Library {
    platform::Library library;
};

void CGdtExchange::SetLibraryFolder(const fs::path& folder)
{
    std::lock_guard lock(g_folderLock);
    g_libraryFolder = folder;
}

CGdtExchange* CGdtExchange::GetInstance()
{
    static CGdtExchange exchange;
    return &exchange;
}

// A library that cannot be opened or lacks the entry leaves m_record unset, and LoadRequest and
// ReadRequest can then answer kGdtNoLibrary.
CGdtExchange::CGdtExchange() : m_library(std::make_unique<Library>())
{
    fs::path folder;
    {
        std::lock_guard lock(g_folderLock);
        folder = g_libraryFolder;
    }
    m_library->library.Open("EcgRecord", folder);
    if (auto factory = m_library->library.Function<GetEcgRecordFn>("GetEcgRecord"))
        m_record = factory();
}

// The body runs before m_library is destroyed, so the record is released while its library is
// still held.
CGdtExchange::~CGdtExchange()
{
    if (m_record != nullptr)
        m_record->Release();
}

int CGdtExchange::LoadRequest()
{
    const SGDTCfg cfg = Settings();
    const fs::path request = RequestFile(cfg);
    if (cfg.Switch == 0 || !GdtExchangeIsFile(request))
        return kGdtNoRequest;
    std::lock_guard lock(m_lock);
    if (m_record == nullptr)
        return kGdtNoLibrary;
    return m_record->LoadGdtFile(Wide(request.string()).c_str(), Wide(cfg.RecieveID).c_str(),
                                 Wide(cfg.SendID).c_str(), &m_patient, &m_checkList);
}

int CGdtExchange::DeleteRequest()
{
    const SGDTCfg cfg = Settings();
    const fs::path request = RequestFile(cfg);
    if (cfg.Switch == 0 || !GdtExchangeIsFile(request))
        return kGdtNoRequest;
    std::error_code error;
    // A file that vanished since the test above also counts as not deleted, since remove then
    // returns false.
    return fs::remove(request, error) ? kGdtDone : kGdtNotDeleted;
}

int CGdtExchange::ReadRequest()
{
    const SGDTCfg cfg = Settings();
    if (cfg.Path.empty())
        return kGdtNoFolder;
    std::error_code error;
    if (!fs::is_directory(cfg.Path, error)) {
        fs::create_directories(cfg.Path, error);
        // The folder is tested again instead of relying on the result of the creation, which is
        // also false when another program has just made it.
        if (!fs::is_directory(cfg.Path, error))
            return kGdtFolderNotMade;
    }
    const fs::path request = RequestFile(cfg);
    if (!GdtExchangeIsFile(request))
        return kGdtNoRequestFile;
    {
        std::lock_guard lock(m_lock);
        if (m_record == nullptr)
            return kGdtNoLibrary;
        // Reading the request gives the answer its peer ids and header; the records of the
        // answer are this exchange's own.
        m_record->LoadGdtFile(Wide(request.string()).c_str(), Wide(cfg.RecieveID).c_str(), Wide(cfg.SendID).c_str(),
                              nullptr, nullptr);
    }
    // The request has been read: its answer is written even when the request file could not
    // be deleted.
    static_cast<void>(DeleteRequest());
    std::lock_guard lock(m_lock);
    SEcgRecordHeader header{};
    const fs::path answer = fs::path(cfg.Path) / cfg.OutputName;
    return m_record->SaveGdtFile(Wide(answer.string()).c_str(), &header, &m_checkList, &m_patient, &m_result,
                                 nullptr, 0);
}

// The consultation client binding.
#include <WorkstationCases/ItServerCommunication.h>

namespace workstation {

// Forwards the consultation requests to an IServerCommunication client and answers for it when
// there is none: empty text, a null pointer or the code 1. The constructor makes the client
// through the library's factory, and Attach replaces it with the caller's. The ownsClient_ flag
// separates the two, so only a client made here is released here. The single instance is built on
// the first call.
CItServerCommunication& CItServerCommunication::GetInstance()
{
    static CItServerCommunication holder;
    return holder;
}

CItServerCommunication::CItServerCommunication()
{
    if (!library_.Open("EcgTeleconsult"))
        return;
    auto factory = library_.Function<CreateServerCommunicationFn>("CreateInstance");
    if (factory != nullptr) {
        client_ = factory();
        // A factory that gives null leaves nothing to release, so the flag follows the pointer.
        ownsClient_ = client_ != nullptr;
    }
}

CItServerCommunication::~CItServerCommunication()
{
    // The object goes before its library.
    ReleaseOwnClient();
    library_.Close();
}

// Forgets the client in either case but releases only an owned one. Both fields are reset, so a
// second call does nothing.
void CItServerCommunication::ReleaseOwnClient()
{
    if (ownsClient_ && client_ != nullptr)
        client_->Release();
    client_ = nullptr;
    ownsClient_ = false;
}

// The caller keeps ownership: the flag is false after the release, so the client must outlive its
// use here. Null detaches, and the requests then give their fallback answers.
void CItServerCommunication::Attach(IServerCommunication* client)
{
    ReleaseOwnClient();
    client_ = client;
}

// Each call makes a separate object and leaves client_ alone; the result is empty when the factory
// is missing or gives null.
CItServerCommunication::OwnClient CItServerCommunication::MakeClient() const
{
    auto factory = library_.Function<CreateServerCommunicationFn>("CreateInstance");
    return OwnClient(factory != nullptr ? factory() : nullptr);
}

void CItServerCommunication::PointAt(IServerCommunication& client, const std::u16string& address)
{
    // An empty address keeps the URL the client already has.
    if (address.empty())
        return;
    const std::u16string url = u"http://" + address + u"/EcgTeleconsult.asmx";
    client.SetWebServiceURL(url.c_str());
}

void CItServerCommunication::SetServerAddress(const std::u16string& address)
{
    if (client_ != nullptr)
        PointAt(*client_, address);
}

std::u16string CItServerCommunication::AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                                const tagDeviceSet& deviceSet, uint32_t validItems)
{
    return client_ != nullptr ? client_->AddCheck(checkList, patient, deviceSet, validItems) : std::u16string();
}

// Without a client, `exists` is not written, so the caller must set it beforehand.
std::u16string CItServerCommunication::AddLocalCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                                     const tagDeviceSet& deviceSet, uint32_t validItems, int* exists)
{
    return client_ != nullptr ? client_->AddLocalCheck(checkList, patient, deviceSet, validItems, exists)
                              : std::u16string();
}

// Without a client, `size` is not written; test the pointer before reading it.
unsigned char* CItServerCommunication::GetFile(int fileId, uint64_t* size)
{
    return client_ != nullptr ? client_->GetFile(fileId, size) : nullptr;
}

std::u16string CItServerCommunication::GetVersionNumber()
{
    return client_ != nullptr ? client_->GetVersionNumber() : std::u16string();
}

int CItServerCommunication::SaveResultToHis(std::u16string& applyId, const std::u16string& text)
{
    return client_ != nullptr ? client_->SaveResultToHis(applyId, text) : 1;
}

int CItServerCommunication::GetFileListFromFileServer(const char* jsonText, std::vector<tagFileInfo>& files)
{
    return client_ != nullptr ? client_->GetFileListFromFileServer(jsonText, files) : 1;
}

}  // namespace workstation

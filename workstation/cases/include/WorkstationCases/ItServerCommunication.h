// The consultation client binding: the process-wide holder of the library EcgTeleconsult and of
// the one IServerCommunication object the workstation uses, with a few wrappers that answer
// safely when the library is missing. Every other operation is called on Client() directly.
#pragma once

#include <IServerCommunication.h>

#include <platform/Library.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace workstation {

class CItServerCommunication {
public:
    // The holder, made on first use: loads EcgTeleconsult from the program folder and makes its
    // client (null when the library or its factory is missing; nothing is reported).
    static CItServerCommunication& GetInstance();
    virtual ~CItServerCommunication();
    CItServerCommunication(const CItServerCommunication&) = delete;
    CItServerCommunication& operator=(const CItServerCommunication&) = delete;

    virtual unsigned char* GetFile(int fileId, uint64_t* size);
    virtual int GetFileListFromFileServer(const char* jsonText, std::vector<tagFileInfo>& files);

    // The client, or null.
    IServerCommunication* Client() const { return client_; }
    // Points the client at "http://<address>/EcgTeleconsult.asmx"; nothing happens for an empty
    // address or without the client.
    void SetServerAddress(const std::u16string& address);
    std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                            const tagDeviceSet& deviceSet, uint32_t validItems);
    std::u16string AddLocalCheck(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                 const tagDeviceSet& deviceSet, uint32_t validItems, int* exists);
    std::u16string GetVersionNumber();
    int SaveResultToHis(std::u16string& applyId, const std::u16string& text);

    // Ends a client made by MakeClient.
    struct ClientRelease {
        void operator()(IServerCommunication* client) const
        {
            if (client != nullptr)
                client->Release();
        }
    };
    using OwnClient = std::unique_ptr<IServerCommunication, ClientRelease>;
    // A further client from the library, with a session of its own: what it logs in with never
    // touches the held client's session. Null without the library or its factory.
    OwnClient MakeClient() const;
    // Points `client` at "http://<address>/EcgTeleconsult.asmx"; nothing happens for an empty
    // address.
    static void PointAt(IServerCommunication& client, const std::u16string& address);

    // Puts another client in place of the held one (not owned; null detaches). Tests and
    // programs that make their own client use it; the library's own client is released first.
    void Attach(IServerCommunication* client);

private:
    CItServerCommunication();
    void ReleaseOwnClient();

    platform::Library library_;
    IServerCommunication* client_ = nullptr;
    bool ownsClient_ = false;
};

}  // namespace workstation

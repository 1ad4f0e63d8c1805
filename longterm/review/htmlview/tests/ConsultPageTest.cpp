// The consultation web page: its address, the texts of ExtUseConclusion, the origin rule of the
// script bridge, and (in builds with a web view) the frame over pages served by loopback HTTP
// servers of the test: the request carries "&random=<digits>", the page's script ends the
// consultation through window.external, "ButtonCancel" ends the page while the frame stays,
// and neither a page of another origin reached by a link nor a frame of another origin inside
// the consultation page finds the bridge.
#include "AnalysisDialogsSupport.h"

#include <HolterCases/PatientManager.h>
#include <HolterHtmlView/HolterHtmlDlg.h>
#include <HolterHtmlView/VelmoraShowHtml.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/Library.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#ifdef HOLTERHTMLVIEW_WEB_VIEW
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace analysistest;

namespace {

TEST(ConsultPage, ConclusionTextsAndRequestAddress)
{
    const struct {
        long code;
        const char* text;
    } cases[] = {{0, "结束会诊"}, {1, "结束会诊失败"}, {3, "已结束会诊"}, {2, ""}, {-1, ""}, {4, ""}};
    for (const auto& c : cases) EXPECT_EQ(ConsultationConclusionText(c.code), QString::fromUtf8(c.text)) << c.code;

    EXPECT_EQ(ConsultationRequestAddress(QStringLiteral("http://h/c?id=1"), 4294967295UL),
              QStringLiteral("http://h/c?id=1&random=4294967295"));
    EXPECT_EQ(ConsultationRequestAddress(QString(), 0), QStringLiteral("&random=0"));
}

// The DT_NEEDED entries of a 64-bit ELF shared library: what the loader loads with it.
std::vector<std::string> NeededLibraries(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const auto read = [&in](std::uint64_t at, void* into, std::size_t size) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(static_cast<char*>(into), static_cast<std::streamsize>(size)));
    };
    std::vector<std::string> needed;
    Elf64_Ehdr header{};
    if (!read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64)
        return needed;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic{};
        Elf64_Shdr strings{};
        if (!read(header.e_shoff + std::uint64_t{i} * header.e_shentsize, &dynamic, sizeof dynamic)
            || dynamic.sh_type != SHT_DYNAMIC
            || !read(header.e_shoff + std::uint64_t{dynamic.sh_link} * header.e_shentsize, &strings, sizeof strings))
            continue;
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!read(dynamic.sh_offset + at, &entry, sizeof entry) || entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
            std::string name(256, '\0');
            const std::size_t size = std::min<std::uint64_t>(name.size(), strings.sh_size - entry.d_un.d_val);
            if (!read(strings.sh_offset + entry.d_un.d_val, name.data(), size)) continue;
            name.resize(std::strlen(name.c_str()));
            needed.push_back(name);
        }
    }
    return needed;
}

// Whether the loader loads a Qt WebEngine library with `file`: among its needed libraries, or
// theirs for those of the program folder.
bool NeedsWebEngine(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> pending{file};
    std::vector<std::string> seen;
    while (!pending.empty()) {
        const std::filesystem::path next = pending.back();
        pending.pop_back();
        for (const std::string& name : NeededLibraries(next)) {
            if (name.rfind("libQt6WebEngine", 0) == 0) return true;
            const std::filesystem::path local = file.parent_path() / name;
            if (std::find(seen.begin(), seen.end(), name) != seen.end() || !std::filesystem::exists(local)) continue;
            seen.push_back(name);
            pending.push_back(local);
        }
    }
    return false;
}

// The review modules that open the page start without the web engine: only the page's web view
// library, opened by name when a page opens, needs it.
TEST(ConsultPage, OnlyTheWebViewLibraryNeedsTheWebEngine)
{
    std::vector<std::string> modules{"HolterView", "HolterHtmlView"};
#ifdef HOLTERHTMLVIEW_TEST_ABP_LIBRARY
    modules.push_back("VelmoraAbpMajor");
#endif
    for (const std::string& module : modules) {
        const std::filesystem::path file = platform::Library::PathFor(module);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::vector<std::string> needed = NeededLibraries(file);
        EXPECT_NE(std::find(needed.begin(), needed.end(), "libQt6Widgets.so.6"), needed.end()) << module;
        EXPECT_FALSE(NeedsWebEngine(file)) << module;
    }
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    EXPECT_TRUE(NeedsWebEngine(platform::Library::PathFor("HolterHtmlWeb")));
    EXPECT_TRUE(HolterHtmlAvailable());
#else
    EXPECT_FALSE(HolterHtmlAvailable());
#endif
}

TEST(ConsultPage, BridgeOnlyForTheConsultationOrigin)
{
    const QUrl trusted(QStringLiteral("http://Consult.example:8080/case?id=3"));
    const struct {
        const char* page;
        bool allowed;
    } cases[] = {
        {"http://consult.example:8080/other/page.html", true},
        {"HTTP://CONSULT.EXAMPLE:8080/", true},
        {"http://consult.example:8081/case", false},  // another port
        {"http://consult.example/case", false},       // default port 80
        {"https://consult.example:8080/case", false}, // another scheme
        {"http://evil.example:8080/case", false},
        {"http://consult.example.evil.example:8080/", false},
        {"file:///tmp/page.html", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsConsultationOrigin(QUrl(QString::fromUtf8(c.page)), trusted), c.allowed) << c.page;
    // Default ports count as the same port.
    EXPECT_TRUE(IsConsultationOrigin(QUrl(QStringLiteral("https://h:443/a")), QUrl(QStringLiteral("https://h/b"))));
    // A consultation address that is no web address trusts nothing.
    for (const char* bad : {"", "consult.example:8080/case", "file:///tmp/a.html", "data:text/html,x"})
        EXPECT_FALSE(IsConsultationOrigin(QUrl(QString::fromUtf8(bad)), QUrl(QString::fromUtf8(bad)))) << bad;
}

// A loopback HTTP server on 127.0.0.1 serving fixed pages by path; it keeps every request target.
class LoopbackPages {
public:
    explicit LoopbackPages(std::map<QString, QByteArray> pages) : m_pages(std::move(pages))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool Listening() const { return m_server.isListening(); }
    QString Origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList targets;

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (buffer.size() > 65536) { socket->abort(); return; }
        if (!buffer.contains("\r\n\r\n")) return;
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.erase(socket);
        const QString target = line.size() >= 2 ? QString::fromUtf8(line[1]) : QString();
        targets << target;
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        const auto page = m_pages.find(path);
        const QByteArray body = page != m_pages.end() ? page->second : QByteArray("not found");
        const QByteArray status = page != m_pages.end() ? "200 OK" : "404 Not Found";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, QByteArray> m_pages;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

// Keeps what the message boxes would have shown.
class BoxTexts {
public:
    BoxTexts()
    {
        m_previous = platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& request) {
            texts << request.text;
            return platform::ui::IDOK;
        });
    }
    ~BoxTexts() { platform::ui::SetMessageBoxHook(m_previous); }
    QStringList texts;

private:
    platform::ui::MessageBoxHook m_previous;
};

#ifdef HOLTERHTMLVIEW_WEB_VIEW
QString Title(CHolterHtmlDlg* page) { return page->View()->page()->title(); }

void RunScript(CHolterHtmlDlg* page, const QString& script) { page->View()->page()->runJavaScript(script); }
#endif

TEST(ConsultPage, FrameShowsTheCaseAddressAndItsPageEndsTheConsultation)
{
    // The page of another origin reports what it finds and tries the call anyway.
    LoopbackPages other({{QStringLiteral("/other.html"),
                          "<html><head><title>loading</title></head><body><script>"
                          "var found = (window.external && typeof window.external.ExtUseConclusion === 'function')"
                          "  ? 'bridge' : 'nobridge';"
                          "if (typeof qt !== 'undefined' && qt.webChannelTransport) found += '+transport';"
                          "if (found !== 'nobridge') window.external.ExtUseConclusion(3);"
                          "document.title = found;</script></body></html>"},
                         {QStringLiteral("/frame.html"),
                          "<html><body><script>parent.postMessage((typeof qt !== 'undefined' && qt.webChannelTransport)"
                          " ? 'transport' : 'none', '*');</script></body></html>"}});
    ASSERT_TRUE(other.Listening());
    const QByteArray consult = "<html><head><title>consult</title></head><body>"
                               "<button id='ButtonCancel'>cancel</button>"
                               "<a id='away' href='" + other.Origin().toUtf8() + "/other.html'>away</a>"
                               "<iframe src='" + other.Origin().toUtf8() + "/frame.html'></iframe>"
                               "<script>window.addEventListener('message', function (e) {"
                               " document.title = 'consult:' + e.data; });</script>"
                               "<script>window.external.ExtUseConclusion(1);</script></body></html>";
    LoopbackPages server({{QStringLiteral("/consult"), consult}});
    ASSERT_TRUE(server.Listening());

    const QString address = server.Origin() + QStringLiteral("/consult?case=H7");
    CPatientManager::GetPatientInInstance()->SetVerifyFlag(3, address.toStdString());
    BoxTexts boxes;

    CVelmoraShowHtml frame;
    CHolterHtmlDlg* page = nullptr;
    QRect pageArea;
    bool moveKeepsOnePage = false;
    // The steps run from a timer of the frame's own loop, each once its condition holds: the
    // page's script call, the picture, the cancel element, then a link to the other origin.
    QTimer poll;
    int stage = 0;
    bool frameStayed = false;
    [[maybe_unused]] int settled = 0;
    QString frameTitle;
    const auto next = [&] {
        switch (stage) {
        case 0:
            page = frame.Page();
            if (page == nullptr) { frame.EndDialog(-2); return; }
            pageArea = page->geometry();
            frame.ShowHtml();
            moveKeepsOnePage = frame.Page() == page;
#ifdef HOLTERHTMLVIEW_WEB_VIEW
            stage = 1;
            return;
        case 1:
            if (boxes.texts.isEmpty() || !Title(page).startsWith(QLatin1String("consult:")) || ++settled < 10) return;
            frameTitle = Title(page);
            SaveArtefact(frame, QStringLiteral("consultation_page"));
            RunScript(page, QStringLiteral("document.getElementById('ButtonCancel').click();"));
            stage = 2;
            return;
        case 2:
            if (page->Result() == 0) return;
            frameStayed = frame.isVisible();
            RunScript(page, QStringLiteral("document.getElementById('away').click();"));
            stage = 3;
            return;
        case 3:
            if (!Title(page).contains(QLatin1String("bridge"))) return;
#else
            SaveArtefact(frame, QStringLiteral("consultation_page"));
            frameStayed = frame.isVisible();
#endif
            poll.stop();
            frame.EndDialog(platform::ui::IDOK);
        }
    };
    QObject::connect(&poll, &QTimer::timeout, &frame, next);
    const int code = RunModal(frame, [&] { poll.start(20); next(); });
    EXPECT_TRUE(frameStayed);
    EXPECT_EQ(frame.GetTitle(), T(12677));
    EXPECT_EQ(platform::ui::FindChildById<CVelmoraBTN>(&frame, IDC_SHOW_HTML_OK)->GetCaption(), T(13013));
    EXPECT_EQ(code, platform::ui::IDOK);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(moveKeepsOnePage);
    EXPECT_EQ(pageArea, QRect(2, 32, frame.width() - 4, frame.height() - 84));
    EXPECT_EQ(page->Address(), address);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\Q%1\\E&random=\\d+$").arg(address))
                    .match(page->RequestedAddress()).hasMatch())
        << page->RequestedAddress().toStdString();
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    // The request reached the server with the tick count appended.
    ASSERT_FALSE(server.targets.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/consult\\?case=H7&random=\\d+$")).match(server.targets.first()).hasMatch())
        << server.targets.first().toStdString();
    // One message: the failure the consultation page reported; the other origin's call never came.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("结束会诊失败")});
    EXPECT_EQ(page->Result(), platform::ui::IDCANCEL);
    EXPECT_EQ(Title(page), QStringLiteral("nobridge"));
    // A frame of another origin inside the consultation page finds no channel either.
    EXPECT_EQ(frameTitle, QStringLiteral("consult:none"));
    EXPECT_TRUE(other.targets.contains(QStringLiteral("/other.html")));
#else
    EXPECT_TRUE(boxes.texts.isEmpty());
#endif
}

}  // namespace

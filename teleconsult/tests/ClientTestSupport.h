// Small helpers of the operation tests: a client against the loopback service, request element
// texts, temporary files and outside tools.
#pragma once

#include "EcgTeleconsult.h"
#include "LoopbackConsultService.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace teleconsult::testing {

inline std::u16string Wide(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Answers of the loopback service: a result text (with the extra integer such as "total"), an
// integer result, or a download's marker text and content.
inline Answer TextAnswer(std::optional<std::string> text, int extraInteger = 0)
{
    Answer answer;
    answer.text = std::move(text);
    answer.extraInteger = extraInteger;
    return answer;
}

inline Answer IntAnswer(int value)
{
    Answer answer;
    answer.integer = value;
    return answer;
}

inline Answer ContentAnswer(std::optional<std::string> marker, std::optional<std::string> content)
{
    Answer answer;
    answer.text = std::move(marker);
    answer.content = std::move(content);
    return answer;
}

// A client pointed at a fresh loopback service, with short time-outs (a negative receive time
// is in microseconds).
struct ClientFixture {
    LoopbackConsultService service;
    CEcgTeleconsult client;
    explicit ClientFixture(ExchangeLimits limits = ExchangeLimits{5, 30, 30, 128ull << 20})
        : client(limits)
    {
        client.SetWebServiceURL(Wide(service.Url()).c_str());
    }
    RecordedRequest Last() const
    {
        const auto all = service.Requests();
        return all.empty() ? RecordedRequest{} : all.back();
    }
};

// The text of the first element <ns1:name>...</ns1:name> of a request body, with the XML
// escapes undone; "<none>" when the element is missing, "" for an empty one.
inline std::string ElementText(const std::string& body, const std::string& name)
{
    const std::string open = "<ns1:" + name + ">";
    const std::string empty = "<ns1:" + name + "/>";
    const std::string close = "</ns1:" + name + ">";
    const auto begin = body.find(open);
    if (begin == std::string::npos)
        return body.find(empty) != std::string::npos ? std::string() : std::string("<none>");
    const auto from = begin + open.size();
    const auto end = body.find(close, from);
    if (end == std::string::npos)
        return "<none>";
    std::string raw = body.substr(from, end - from), text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const auto semi = raw.find(';', i);
        const std::string entity = raw.substr(i + 1, semi - i - 1);
        if (entity == "amp") text += '&';
        else if (entity == "lt") text += '<';
        else if (entity == "gt") text += '>';
        else if (entity == "quot") text += '"';
        else if (entity == "apos") text += '\'';
        else if (entity[0] == '#') {
            const long code = entity[1] == 'x' ? std::strtol(entity.c_str() + 2, nullptr, 16)
                                               : std::strtol(entity.c_str() + 1, nullptr, 10);
            text += static_cast<char>(code);  // the tests only meet ASCII character references
        }
        i = semi;
    }
    return text;
}

// A private temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        path = std::filesystem::temp_directory_path()
               / ("teleconsult-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Noise(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Runs a command line of fixed, test-made paths; its exit status.
inline int RunTool(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Decodes base64 texts with Python's base64 and inflates them with Python's zlib, all in one run
// of the tool; "<invalid>" for a text that is not one valid zlib stream.
inline std::vector<std::string> PythonInflateBase64(const TempDir& dir,
                                                    const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        WriteFile(dir / ("payload" + std::to_string(i) + ".b64"), texts[i]);
    RunTool("python3 -c \"import base64,sys,zlib\n"
            "for name in sys.argv[1:]:\n"
            "    try: data = zlib.decompress(base64.b64decode(open(name + '.b64','rb').read(), validate=True))\n"
            "    except Exception: data = b'<invalid>'\n"
            "    open(name + '.out','wb').write(data)\" "
            + [&] {
                  std::string names;
                  for (std::size_t i = 0; i < texts.size(); ++i)
                      names += " '" + (dir / ("payload" + std::to_string(i))) + "'";
                  return names;
              }());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out.push_back(ReadFile(dir / ("payload" + std::to_string(i) + ".out")));
    return out;
}

}  // namespace teleconsult::testing

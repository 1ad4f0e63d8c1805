// Examination files: compressed and raw uploads checked with Python's zlib, downloads in both
// transport forms, the file lists, and the gzip file utilities checked with gzip and zcat.
#include "ClientTestSupport.h"
#include "FileTransport.h"
#include "TextConvert.h"

#include <GzFileOps/GzFileOps.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

using namespace teleconsult::testing;
using teleconsult::ExchangeLimits;

namespace {

// Checks what the client puts on the wire for examination files and what it makes of the answers.
// Upload tests write a file into a temporary folder, call the client, and pull the elements out of
// the request the loopback service recorded. Download tests work the other way: they set the
// service's answer, with Deflate making the compressed content, and inspect the returned buffer.
// The gzip tests call the file functions directly and use command line tools as an independent
// judge. Many cases preset their output arguments, so that a failed call can be shown to leave
// them alone.
std::string Deflate(const std::string& bytes)
{
    // length is the room available going in and the bytes written coming out, so the string is
    // first sized for the worst case and then cut. Empty input still yields a short, non-empty
    // stream.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    out.resize(length);
    return out;
}

std::u16string WidePath(const std::string& path) { return teleconsult::Utf8ToWString(path); }

}  // namespace

// Payloads are gathered during the uploads and inflated together at the end. payloads and expected
// must grow in step, because the final comparison goes by position.
TEST(TeleconsultFiles, CompressedUploadsAreOneZlibStreamOfTheWholeFile)
{
    TempDir dir;
    std::string text;
    // The number repeats after 1000 lines, and the lines share their wording, so this text is sure
    // to compress well.
    for (int i = 0; text.size() < 100 * 1024; ++i)
        text += "Lead II sample " + std::to_string(i * 7 % 1000) + "\n";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"record.ECG", text},
        {"empty.ECG", ""},                      // empty files can be uploaded
        {"noise.ECG", Noise(300, 1)},           // so can content that does not shrink
        {"one.ECG", std::string(1, '\x7f')},
    };
    ClientFixture f;
    std::vector<std::string> payloads;
    std::vector<std::string> expected;
    for (const auto& file : files) {
        const std::string path = dir / file.name;
        WriteFile(path, file.bytes);
        EXPECT_EQ(f.client.SaveFile(u"A1", EcgRecordType_Rr, WidePath(path)), 0) << file.name;
        const RecordedRequest request = f.Last();
        ASSERT_EQ(request.operation, "UploadFile") << file.name;
        EXPECT_EQ(ElementText(request.body, "appId"), "A1");
        EXPECT_EQ(ElementText(request.body, "fileType"), "2");
        // Just the file name travels, without the temporary folder in front of it.
        EXPECT_EQ(ElementText(request.body, "originalFileName"), file.name);
        payloads.push_back(ElementText(request.body, "fileContent"));
        expected.push_back(file.bytes);
    }
    // The text shrinks, and its stream starts with the default-level zlib header.
    WriteFile(dir / "record.ECG", text);
    // Updating uses other element names than saving: fileName and fileNewContent in place of
    // originalFileName and fileContent.
    ASSERT_EQ(f.client.UpdateFile(u"A2", EcgRecordType_Hrv, WidePath(dir / "record.ECG")), 0);
    const RecordedRequest update = f.Last();
    EXPECT_EQ(update.operation, "UpdateFile");
    EXPECT_EQ(ElementText(update.body, "fileName"), "record.ECG");
    EXPECT_EQ(ElementText(update.body, "fileType"), "7");
    const std::string base64 = ElementText(update.body, "fileNewContent");
    // Base64 turns 3 bytes into 4 characters, so staying under half the text size means the stream
    // itself is below three eighths of it.
    EXPECT_LT(base64.size(), text.size() / 2);
    // The first two characters hold 12 bits, all from the two header bytes: 011110 is e and 001001
    // is J. A third character would already depend on the compressed data.
    EXPECT_EQ(base64.substr(0, 2), "eJ");  // 0x78 0x9C
    payloads.push_back(base64);
    expected.push_back(text);
    EXPECT_TRUE(PythonInflateBase64(dir, payloads) == expected);
}

// Each upload call has to read its file before it contacts the service. A missing path or a folder
// gives 1, and the empty request list shows that not even a login went out.
TEST(TeleconsultFiles, MissingFilesSendNothing)
{
    TempDir dir;
    ClientFixture f;
    const std::u16string missing = WidePath(dir / "missing.ECG");
    EXPECT_EQ(f.client.SaveFile(u"A", EcgRecordType_Ecg, missing), 1);
    EXPECT_EQ(f.client.UpdateFile(u"A", EcgRecordType_Ecg, missing), 1);
    EXPECT_EQ(f.client.UploadPicFile(u"A", 8, missing), 1);
    EXPECT_EQ(f.client.UploadCustomFile(u"A", missing), 1);
    EXPECT_EQ(f.client.SaveFile(u"A", EcgRecordType_Ecg, WidePath(dir.path.string())), 1);  // a folder
    EXPECT_TRUE(f.service.Requests().empty());
}

TEST(TeleconsultFiles, PicturesGoRawAndCustomFilesCarryTheirExtension)
{
    TempDir dir;
    const std::string png = dir / "heart.png";
    // A real PNG picture, written by Python.
    WriteFile(dir / "png.py", R"py(import struct, sys, zlib
raw = b"".join(b"\x00" + bytes((x * 7 + y) % 256 for x in range(16)) for y in range(8))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 8, 8, 0, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
)py");
    // Paths are put in single quotes for the shell, here and in the other tool calls, so a space
    // in the temporary folder's name does not split an argument.
    ASSERT_EQ(RunTool("python3 '" + (dir / "png.py") + "' '" + png + "'"), 0);
    const std::string picture = ReadFile(png);
    // More than the 8-byte PNG signature, so the script did write picture data.
    ASSERT_GT(picture.size(), 8u);
    ClientFixture f;
    // The service's integer is handed through as the return value; 6 is distinct from the 0 and 1
    // used for success and failure elsewhere.
    f.service.SetAnswer("UploadPicFile", IntAnswer(6));
    EXPECT_EQ(f.client.UploadPicFile(u"A1", 8, WidePath(png)), 6);
    const RecordedRequest pic = f.Last();
    EXPECT_EQ(ElementText(pic.body, "fileType"), "8");
    EXPECT_EQ(ElementText(pic.body, "originalFileName"), "heart.png");
    // Decoding base64 alone must give back the picture, which shows that no zlib step was applied
    // to it.
    WriteFile(dir / "content.b64", ElementText(pic.body, "fileContent"));
    EXPECT_EQ(RunTool("base64 -d '" + (dir / "content.b64") + "' | cmp -s - '" + png + "'"), 0);

    // The extension is what follows the last dot, without the dot: x.tar.gz gives gz, and a name
    // with no dot gives an empty text. The third name checks that non-ASCII characters reach the
    // request intact.
    const struct {
        const char* name;
        const char* extension;
    } customs[] = {{"x.tar.gz", "gz"}, {"notes", ""}, {"报告.pdf", "pdf"}};
    std::vector<std::string> payloads;
    for (const auto& custom : customs) {
        const std::string path = dir / custom.name;
        WriteFile(path, "custom content");
        EXPECT_EQ(f.client.UploadCustomFile(u"A1", WidePath(path)), 0);
        const RecordedRequest request = f.Last();
        EXPECT_EQ(ElementText(request.body, "customFileExtension"), custom.extension);
        EXPECT_EQ(ElementText(request.body, "originalFileName"), custom.name);
        payloads.push_back(ElementText(request.body, "fileContent"));
    }
    // Unlike pictures, custom files travel compressed, so they have to be inflated before the
    // comparison.
    for (const std::string& inflated : PythonInflateBase64(dir, payloads))
        EXPECT_EQ(inflated, "custom content");
}

TEST(TeleconsultFiles, FileListRowsAreAppended)
{
    ClientFixture f;
    // Four array entries: a complete row, one without an ID, one whose ID is a string, and a null.
    // Each still produces a row, with 0 standing in for an ID that cannot be read.
    f.service.SetAnswer(
        "GetFileList",
        TextAnswer(std::string(R"([{"EcgRecordId":4,"FileName":"a.ECG","FileType":1},)"
                           R"({"FileName":"心电.RR","FileType":2},{"EcgRecordId":"x"},null])")));
    // One row is already there, so the four from the reply make five and land at indexes 1 to 4.
    std::vector<tagFileList> files(1);
    files[0].EcgRecordId = 99;
    ASSERT_EQ(f.client.GetFileList(u"A1", files), 0);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].EcgRecordId, 99);
    EXPECT_EQ(files[1].EcgRecordId, 4);
    EXPECT_EQ(files[1].FileName, u"a.ECG");
    EXPECT_EQ(files[2].EcgRecordId, 0);
    EXPECT_EQ(files[2].FileName, u"心电.RR");
    EXPECT_EQ(files[2].FileType, 2);
    EXPECT_EQ(files[3].EcgRecordId, 0);
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "A1");

    // No text, empty text, broken JSON and an object in place of an array are failures. The list
    // must keep its five rows, with nothing added part way.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("[{"), std::optional<std::string>(R"({"a":1})")}) {
        f.service.SetAnswer("GetFileList", TextAnswer(text));
        EXPECT_EQ(f.client.GetFileList(u"A1", files), 1);
        EXPECT_EQ(files.size(), 5u);
    }
}

// The answer's text says how the content is packed: 100 means raw bytes, while 0 and 1 are both
// read as a zlib stream. A case with no expected value must give a null buffer.
TEST(TeleconsultFiles, DownloadsInBothFormsAndBeyondTwelveMebibytes)
{
    const std::string small = "ECG record bytes";
    const std::string exact(12582912, 'e');
    // 12582912 is 12 * 1024 * 1024, so this is one byte over 12 MiB plus a further 3 MiB, 15728641
    // bytes in all.
    const std::string larger(12582913 + 3 * 1024 * 1024, 'f');
    struct Case {
        const char* name;
        std::optional<std::string> marker;
        std::optional<std::string> content;
        std::optional<std::string> expected;
    } cases[] = {
        {"raw", "100", small, small},
        {"raw empty", "100", std::string(), std::string()},
        {"zlib", "0", Deflate(small), small},
        {"zlib empty", "1", Deflate(""), std::string()},
        {"exactly 12 MiB", "1", Deflate(exact), exact},
        {"more than 12 MiB", "1", Deflate(larger), larger},
        {"raw bytes not marked raw", "1", small, std::nullopt},
        {"truncated stream", "1", Deflate(small).substr(0, 10), std::nullopt},
        {"no marker", std::nullopt, Deflate(small), std::nullopt},
        {"empty marker", "", Deflate(small), std::nullopt},
        {"no content", "1", std::nullopt, std::nullopt},
    };
    ClientFixture f;
    for (const auto& c : cases) {
        Answer answer;
        answer.text = c.marker;
        answer.content = c.content;
        f.service.SetAnswer("GetFile", answer);
        // A value no case produces, so a failed download that wrote to size would be noticed.
        uint64_t size = 0xABCD;
        unsigned char* buffer = f.client.GetFile(17, &size);
        // An empty file is a success and needs a non-null buffer with size 0; null is kept for
        // failure. The assertion also guards the memcmp below.
        ASSERT_EQ(buffer != nullptr, c.expected.has_value()) << c.name;
        if (buffer != nullptr) {
            ASSERT_EQ(size, c.expected->size()) << c.name;
            EXPECT_EQ(std::memcmp(buffer, c.expected->data(), c.expected->size()), 0) << c.name;
        } else {
            EXPECT_EQ(size, 0xABCDu) << c.name;
        }
        // Runs for failed cases too, so FreeMemory has to accept null.
        f.client.FreeMemory(buffer);
    }
    EXPECT_EQ(ElementText(f.Last().body, "fileId"), "17");

    // A download larger than the client's limit is refused, not inflated without end.
    ClientFixture limited(ExchangeLimits{2, 5, 5, 16ull << 20, 1 << 20});
    limited.service.SetAnswer("GetFile", ContentAnswer("1", Deflate(std::string((1 << 20) + 1, 'z'))));
    uint64_t size = 5;
    EXPECT_EQ(limited.client.GetFile(1, &size), nullptr);
    EXPECT_EQ(size, 5u);
    limited.service.SetAnswer("GetFile", ContentAnswer("1", Deflate(std::string(1 << 20, 'z'))));
    unsigned char* buffer = limited.client.GetFile(1, &size);
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(size, 1u << 20);
    limited.client.FreeMemory(buffer);
}

// Text that is not JSON gives 1. Valid JSON without a fileList array counts as an empty list and
// gives 0, as the cases with another key, an object and a bare array show.
TEST(TeleconsultFiles, FileServerList)
{
    ClientFixture f;
    struct Case {
        const char* text;
        int result;
        std::size_t added;
    } cases[] = {
        {R"({"fileList":[{"filename":"a.dat","url":"http://h/a","md5":"D41D8CD9"},)"
         R"({"filename":null,"url":"http://h/b"}]})",
         0, 2},
        {R"({"other":[]})", 0, 0},
        {R"({"fileList":{"filename":"x"}})", 0, 0},
        {"[1,2]", 0, 0},
        {"not json", 1, 0},
        {"", 1, 0},
    };
    for (const auto& c : cases) {
        // A row is present beforehand to show that results are appended: 1 + 2 rows in the first
        // case, 1 in the others.
        std::vector<tagFileInfo> files(1);
        files[0].filename = u"existing";
        EXPECT_EQ(f.client.GetFileListFromFileServer(c.text, files), c.result) << c.text;
        ASSERT_EQ(files.size(), 1 + c.added) << c.text;
        EXPECT_EQ(files[0].filename, u"existing");
        if (c.added == 2) {
            // ItemId and FileKind are not in the reply, so these are the values a parsed row
            // starts with: -1 and 0.
            EXPECT_EQ(files[1].ItemId, -1);
            EXPECT_EQ(files[1].filename, u"a.dat");
            EXPECT_EQ(files[1].url, u"http://h/a");
            EXPECT_EQ(files[1].md5, u"D41D8CD9");
            EXPECT_EQ(files[1].FileKind, 0);
            // A null name becomes an empty text and the row is kept, because its url is still
            // usable.
            EXPECT_EQ(files[2].filename, u"");
            EXPECT_EQ(files[2].url, u"http://h/b");
        }
    }
    std::vector<tagFileInfo> files;
    EXPECT_EQ(f.client.GetFileListFromFileServer(nullptr, files), 1);
    EXPECT_TRUE(f.service.Requests().empty());  // a local parse, no exchange
}

TEST(TeleconsultFiles, UploadStreamOfIncompressibleContentUsesStoredBlocks)
{
    const std::string noise = Noise(200000, 7);
    std::vector<unsigned char> stream;
    ASSERT_TRUE(teleconsult::DeflateUploadBuffer(
        reinterpret_cast<const unsigned char*>(noise.data()), noise.size(), stream));
    // Stored blocks: 5 bytes per 65535-byte block, the 2-byte header and the 4-byte trailer.
    EXPECT_LE(stream.size(), noise.size() + 6 + 5 * (noise.size() / 65535 + 1));
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0x01);  // the header of a stream written without compression
    uint64_t length = 0;
    // The third argument caps the inflated size; 1048576 leaves ample room for 200000 bytes.
    auto back = teleconsult::InflateDownloadBuffer(stream.data(), stream.size(), 1 << 20, length);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(length, noise.size());
    EXPECT_EQ(std::memcmp(back.get(), noise.data(), noise.size()), 0);
    // One byte short of the content is too little room.
    EXPECT_EQ(teleconsult::InflateDownloadBuffer(stream.data(), stream.size(), noise.size() - 1,
                                                 length),
              nullptr);
}

TEST(TeleconsultGzip, CompressedFilesPassGzipAndZcat)
{
    TempDir dir;
    // The noise takes two full blocks of 160384 bytes and a rest of 79232, so joining blocks is
    // tested as well as a short last one.
    const struct {
        const char* name;
        std::string bytes;
    } sources[] = {
        {"text.txt", std::string(300000, 'a') + "tail"},
        {"noise.bin", Noise(400000, 3)},  // more than one 160384-byte block
        {"empty.bin", ""},
    };
    for (const auto& source : sources) {
        const std::string raw = dir / source.name;
        const std::string gz = raw + ".gz";
        WriteFile(raw, source.bytes);
        // The target comes first and the source second, in GzUncompressFile too.
        ASSERT_EQ(gzfile::GzCompressFile(gz.c_str(), raw.c_str()), 0) << source.name;
        EXPECT_EQ(RunTool("gzip -t '" + gz + "'"), 0) << source.name;
        EXPECT_EQ(RunTool("zcat '" + gz + "' | cmp -s - '" + raw + "'"), 0) << source.name;
        const int expectedCheck = source.bytes.empty() ? 1 : 0;  // an empty raw file never checks
        EXPECT_EQ(gzfile::GzCheckCompressed(gz.c_str(), raw.c_str()), expectedCheck);
        EXPECT_EQ(gzfile::GzCheckUncompressed(gz.c_str(), raw.c_str()), expectedCheck);
    }

    // A file made by gzip -6 comes back byte for byte.
    const std::string original = dir / "original.bin";
    // Half noise and half a single letter, so the outside tool has both incompressible and highly
    // compressible data to encode.
    WriteFile(original, Noise(50000, 9) + std::string(50000, 'z'));
    ASSERT_EQ(RunTool("gzip -6 -k -c '" + original + "' > '" + (dir / "outside.gz") + "'"), 0);
    const std::string restored = dir / "restored.bin";
    ASSERT_EQ(gzfile::GzUncompressFile(restored.c_str(), (dir / "outside.gz").c_str()), 0);
    EXPECT_TRUE(ReadFile(restored) == ReadFile(original));
}

TEST(TeleconsultGzip, FailuresAreReportedAndLeaveNoOutput)
{
    TempDir dir;
    const std::string raw = dir / "raw.bin";
    // 100000 equal bytes and 1000 of noise: 101000 bytes, the length the comparisons further down
    // start from.
    WriteFile(raw, std::string(100000, 'r') + Noise(1000, 2));
    const std::string gz = dir / "raw.bin.gz";
    ASSERT_EQ(gzfile::GzCompressFile(gz.c_str(), raw.c_str()), 0);

    // Missing inputs: 1, and no output file.
    EXPECT_EQ(gzfile::GzCompressFile((dir / "m.gz").c_str(), (dir / "missing").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "m.gz"));
    EXPECT_EQ(gzfile::GzUncompressFile((dir / "m.out").c_str(), (dir / "missing.gz").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "m.out"));
    // Here the source exists, but the target's folder does not, so opening the output is what
    // fails.
    EXPECT_EQ(gzfile::GzCompressFile((dir / "no/such/folder.gz").c_str(), raw.c_str()), 1);

    // A truncated gzip file does not uncompress, and the half-written target is removed.
    const std::string whole = ReadFile(gz);
    const std::string cut = dir / "cut.gz";
    WriteFile(cut, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(gzfile::GzUncompressFile((dir / "cut.out").c_str(), cut.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "cut.out"));
    // Corrupt data in the middle is a read error: neither check reports success.
    std::string corrupt = whole;
    // Inverts up to 40 bytes starting at offset 20. The 10-byte gzip header stays whole, so the
    // file is still recognised as gzip and the error appears while inflating.
    for (std::size_t i = 20; i < 60 && i < corrupt.size(); ++i)
        corrupt[i] = static_cast<char>(~corrupt[i]);
    WriteFile(dir / "corrupt.gz", corrupt);
    EXPECT_EQ(gzfile::GzCheckCompressed((dir / "corrupt.gz").c_str(), raw.c_str()), 1);
    EXPECT_EQ(gzfile::GzCheckUncompressed((dir / "corrupt.gz").c_str(), raw.c_str()), 1);
    EXPECT_EQ(gzfile::GzCheckCompressed(cut.c_str(), raw.c_str()), 1);

    // Plain data is no gzip file for the checks; UnCompress copies it as zlib reads it.
    EXPECT_EQ(gzfile::GzCheckCompressed(raw.c_str(), raw.c_str()), 1);
    EXPECT_EQ(gzfile::GzCheckUncompressed(raw.c_str(), raw.c_str()), 1);
    // zlib's gzread passes data without a gzip header through unchanged, so this succeeds with a
    // plain copy, while both checks above refuse the same file.
    EXPECT_EQ(gzfile::GzUncompressFile((dir / "copy.bin").c_str(), raw.c_str()), 0);
    EXPECT_TRUE(ReadFile(dir / "copy.bin") == ReadFile(raw));

    // Length relations: a longer raw file fails the compressed check only, a shorter one the
    // uncompressed check only.
    const std::string longer = dir / "longer.bin";
    // 101001 raw bytes against 101000 in the gzip file.
    WriteFile(longer, ReadFile(raw) + "x");
    EXPECT_EQ(gzfile::GzCheckCompressed(gz.c_str(), longer.c_str()), 1);
    EXPECT_EQ(gzfile::GzCheckUncompressed(gz.c_str(), longer.c_str()), 0);
    const std::string shorter = dir / "shorter.bin";
    // 100999 raw bytes against 101000 in the gzip file.
    WriteFile(shorter, ReadFile(raw).substr(1));
    EXPECT_EQ(gzfile::GzCheckCompressed(gz.c_str(), shorter.c_str()), 0);
    EXPECT_EQ(gzfile::GzCheckUncompressed(gz.c_str(), shorter.c_str()), 1);

    // The interface forwards to the same functions.
    ClientFixture f;
    const std::string viaClient = dir / "client.gz";
    // Same argument order as the direct calls, target first. The client's checks also give 0 for a
    // match.
    EXPECT_EQ(f.client.Compress(viaClient.c_str(), raw.c_str()), 0);
    EXPECT_EQ(f.client.IsCompressFileCorrect(viaClient.c_str(), raw.c_str()), 0);
    EXPECT_EQ(f.client.IsUnCompressFileCorrect(viaClient.c_str(), raw.c_str()), 0);
    EXPECT_EQ(f.client.UnCompress((dir / "client.out").c_str(), viaClient.c_str()), 0);
    EXPECT_TRUE(ReadFile(dir / "client.out") == ReadFile(raw));
    // A null path is reported as 1 like other failures.
    EXPECT_EQ(f.client.Compress(nullptr, raw.c_str()), 1);
}

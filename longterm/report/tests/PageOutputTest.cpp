// Saving rendered pages: image files through the graphics library's encoders, written beside the
// target and renamed over it; one PDF of page images whose pages take the images' sizes.
#include "ReportTestSupport.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Path text as UTF-8 bytes in a plain std::string. Since C++20 u8string() returns a std::u8string,
// which does not convert to std::string, so the characters are copied one by one.
// QString::fromStdString expects the same encoding.
std::string U8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The inverse of U8: going through std::u8string tells fs::path that the bytes are UTF-8 instead
// of leaving them to the platform's narrow encoding.
fs::path P(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A white page with one black block, carrying its resolution as metadata. The pixel size is what
// the tests recognise a saved page by.
QImage Page(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(width / 10, height / 10, width / 3, height / 5, Qt::black);
    painter.end();
    // QImage keeps whole dots per metre, so the value is rounded to the nearest: 96 dpi gives
    // 3779.53, stored as 3780.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return image;
}

// The first n bytes of a file, or fewer if it is shorter; a file that cannot be opened gives an
// empty string.
std::string Head(const fs::path& file, std::size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    // Without this cut a short file would keep its padding of zero bytes, which could pass for the
    // zero bytes in a TIFF signature.
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// Names of the direct entries, subdirectories included, in no particular order. With the error
// code overload a missing folder yields an empty list instead of an exception.
std::vector<fs::path> FilesIn(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        files.push_back(entry.path().filename());
    return files;
}

// pdfinfo's lines for the file: "Pages:", "Author:" and the page sizes.
struct PdfInfo {
    // Stays -1 when no "Pages:" line was read, for example because pdfinfo could not be started or
    // refused the file.
    int pages = -1;
    std::string author;
    // Width and height of each page in points, in page order.
    std::vector<std::pair<double, double>> sizes;
};

PdfInfo ReadPdfInfo(const fs::path& pdf)
{
    // The page sizes are asked for only when there are pages (a range past the end fails).
    auto run = [&](bool sizes) {
        QStringList arguments;
        // With a page range pdfinfo prints a size line for each page; without one it reports a
        // single size for the document.
        if (sizes)
            arguments << QStringLiteral("-f") << QStringLiteral("1") << QStringLiteral("-l") << QStringLiteral("999");
        arguments << QString::fromStdString(U8(pdf));
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    };
    PdfInfo info;
    for (const QString& line : run(false)) {
        if (line.startsWith(QStringLiteral("Pages:")))
            info.pages = line.section(':', 1).trimmed().toInt();
        else if (line.startsWith(QStringLiteral("Author:")))
            info.author = line.section(':', 1).trimmed().toStdString();
    }
    // Covers the -1 of a failed first run as well as a count of 0; sizes then stays empty.
    if (info.pages <= 0)
        return info;
    for (const QString& line : run(true)) {
        if (line.startsWith(QStringLiteral("Page")) && line.contains(QStringLiteral(" size:"))) {
            // "Page 1 size: 595.5 x 842.25 pts" leaves "595.5", "x", "842.25", "pts", so width and
            // height are parts 0 and 2. simplified() collapses the padding, which would otherwise
            // produce empty parts.
            const QStringList parts = line.section(QStringLiteral("size:"), 1).simplified().split(' ');
            if (parts.size() >= 3)
                info.sizes.emplace_back(parts[0].toDouble(), parts[2].toDouble());
        }
    }
    return info;
}

// Writes a BMP whose header states no resolution.
void SaveBmpWithoutResolution(const QImage& image, const fs::path& file)
{
    ASSERT_TRUE(image.save(QString::fromStdString(U8(file)), "BMP"));
    // Opening for both reading and writing keeps the existing contents; an output-only stream
    // would truncate the image.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    const char zero[8] = {};
    // The 14-byte file header plus 24 bytes into the info header leads to the horizontal and
    // vertical pixels per metre, four bytes each.
    bytes.seekp(38);
    bytes.write(zero, 8);
}

// GoogleTest builds a new fixture for each test, so each starts with its own empty directory,
// removed with the fixture. The exact file counts below depend on that.
class PageOutput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path Dir() const { return P(dir.path().toStdString()); }
    CPrintManager* manager = CPrintManager::GetInstance();
    QTemporaryDir dir;
};

TEST_F(PageOutput, ImageTypesWriteTheirFormatUnderTitleAndExtension)
{
    const QImage page = Page(210, 297, 25);
    const struct {
        int type;
        const char* extension;
        // TIFF has one signature per byte order. Both contain a zero byte, so their lengths are
        // given explicitly; a plain literal would end at it.
        std::vector<std::string> magics;
    } cases[] = {
        {0, ".bmp", {"BM"}},
        {1, ".png", {"\x89PNG\r\n\x1a\n"}},
        {2, ".jpg", {"\xFF\xD8"}},
        {3, ".gif", {"GIF8"}},
        {4, ".tiff", {std::string("II*\0", 4), std::string("MM\0*", 4)}},
    };
    CHolterReportGDI gdi;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string folder = (U8(Dir() / "pages"));
        // Both objects save through the shared base class. The second save replaces the first
        // one's file, so the pair adds just one file to the folder.
        for (CReportPageSet* set : {static_cast<CReportPageSet*>(manager), static_cast<CReportPageSet*>(&gdi)}) {
            ASSERT_EQ(set->SaveAsImage(page, folder.c_str(), "Page_1", c.type), 0);
            const fs::path file = P(folder) / (std::string("Page_1") + c.extension);
            bool matched = false;
            for (const std::string& magic : c.magics)
                matched = matched || Head(file, magic.size()) == magic;
            EXPECT_TRUE(matched);
            // Decoding the file shows more than the signature does: an image that fails to load
            // has size 0 x 0 and does not match.
            EXPECT_EQ(QImage(QString::fromStdString(U8(file))).size(), page.size());
        }
        // The folder is shared by all cases and the types run upwards from 0, so after type 2 it
        // holds three files. Reordering the table would break this count.
        EXPECT_EQ(FilesIn(P(folder)).size(), std::size_t(c.type + 1));  // no temporary file left
    }
}

// Each case spoils one argument and expects the failure code 1. The target folder must not even be
// created, so the arguments have to be checked before anything touches the disk.
TEST_F(PageOutput, BadImageArgumentsWriteNothing)
{
    const QImage page = Page(50, 70, 25);
    const std::string folder = (U8(Dir() / "out"));
    const struct {
        const char* name;
        QImage image;
        const char* folder;
        const char* title;
        int type;
    } cases[] = {
        {"null image", QImage(), folder.c_str(), "Page_1", 1},
        {"null folder", page, nullptr, "Page_1", 1},
        {"empty folder", page, "", "Page_1", 1},
        {"null title", page, folder.c_str(), nullptr, 1},
        {"empty title", page, folder.c_str(), "", 1},
        {"type 7", page, folder.c_str(), "Page_1", 7},
        {"type -1", page, folder.c_str(), "Page_1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->SaveAsImage(c.image, c.folder, c.title, c.type), 1);
        EXPECT_FALSE(fs::exists(P(folder)));
    }
}

TEST_F(PageOutput, ReplacesAnOlderFileAndKeepsItWhenTheTargetCannotBeWritten)
{
    const fs::path folder = Dir() / "kept";
    const std::string name = U8(folder);
    ASSERT_EQ(manager->SaveAsImage(Page(40, 60, 25), name.c_str(), "Page_1", 1), 0);  // missing folder made
    // The two pages differ in size so that the dimensions read back tell which save is on disk.
    ASSERT_EQ(manager->SaveAsImage(Page(80, 120, 25), name.c_str(), "Page_1", 1), 0);
    EXPECT_EQ(QImage(QString::fromStdString(U8(folder / "Page_1.png"))).size(), QSize(80, 120));

    // A target that is a directory cannot be replaced by the file.
    fs::create_directories(folder / "Page_2.png" / "inside");
    EXPECT_EQ(manager->SaveAsImage(Page(40, 60, 25), name.c_str(), "Page_2", 1), 1);
    EXPECT_TRUE(fs::is_directory(folder / "Page_2.png" / "inside"));

    // A folder that cannot be written to keeps the older file (not checkable as root).
    if (geteuid() != 0) {
        // Creating or renaming entries needs write permission on the folder, not on the file. The
        // next check is an EXPECT, so a failure there still reaches the line that restores the
        // permissions.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(manager->SaveAsImage(Page(40, 60, 25), name.c_str(), "Page_1", 1), 1);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(QImage(QString::fromStdString(U8(folder / "Page_1.png"))).size(), QSize(80, 120));
    }
    // A folder under a missing folder is more than one level: refused.
    EXPECT_EQ(manager->SaveAsImage(Page(40, 60, 25), (U8(Dir() / "a" / "b")).c_str(), "Page_1", 1), 1);
    // Page_1.png and the directory Page_2.png; a temporary file left by one of the refused saves
    // would make it three.
    EXPECT_EQ(FilesIn(folder).size(), 2u);
}

// The expected size is pixels * 72 / dpi: 794 * 72 / 96 = 595.5 and 300 * 72 / 150 = 144 points.
TEST_F(PageOutput, PdfPagesTakeTheImageSizeAtTheImageResolution)
{
    std::vector<std::string> files;
    const struct {
        int width, height, dpi;
        double points_w, points_h;
    } pages[] = {
        {794, 1123, 96, 595.5, 842.25},   // A4 at 96 dpi
        {1123, 794, 96, 842.25, 595.5},   // landscape A4
        {300, 300, 150, 144, 144},
    };
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const fs::path file = Dir() / ("Page_" + std::to_string(i + 1) + ".bmp");
        ASSERT_TRUE(Page(pages[i].width, pages[i].height, pages[i].dpi).save(QString::fromStdString(U8(file))));
        files.push_back(U8(file));
    }
    const fs::path pdf = Dir() / "report.pdf";
    // SaveAsPDF returns 1 for success, whereas SaveAsImage returns 0. The landscape page is also
    // passed orientation 1, so its expected size can only come from the image.
    ASSERT_EQ(manager->SaveAsPDF(U8(pdf).c_str(), files, {1, 1, 1}, 0), 1);
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(info.author, "Velmora");
    ASSERT_EQ(info.sizes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(info.sizes[i].first, pages[i].points_w, 0.6) << i;
        EXPECT_NEAR(info.sizes[i].second, pages[i].points_h, 0.6) << i;
    }
    // Three bitmaps and the PDF.
    EXPECT_EQ(FilesIn(Dir()).size(), 4u);  // no temporary file left
}

// With no resolution to go by, orientation and paper decide the page size: 2 swaps the sides to
// landscape, 0 and 1 are portrait. The image is wider than tall, yet {1, 1} still expects 501 x
// 709, so its shape plays no part.
TEST_F(PageOutput, PdfPagesOfImagesWithoutResolutionFillThePaper)
{
    const fs::path image = Dir() / "plain.bmp";
    SaveBmpWithoutResolution(Page(300, 200, 96), image);
    const struct {
        int orientation, paper;
        double width, height;
    } cases[] = {{2, 1, 709, 501}, {1, 1, 501, 709}, {0, 0, 595, 842}, {2, 0, 842, 595}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.paper);
        const fs::path pdf = Dir() / "plain.pdf";
        ASSERT_EQ(manager->SaveAsPDF(U8(pdf).c_str(), {U8(image)}, {c.orientation}, c.paper), 1);
        const PdfInfo info = ReadPdfInfo(pdf);
        ASSERT_EQ(info.sizes.size(), 1u);
        EXPECT_NEAR(info.sizes[0].first, c.width, 0.5);
        EXPECT_NEAR(info.sizes[0].second, c.height, 0.5);
    }
    // Fewer orientations than pages: the rest are portrait.
    const fs::path pdf = Dir() / "short.pdf";
    // Only the second page lacks an orientation; its width of 595 is the portrait side of paper 0.
    ASSERT_EQ(manager->SaveAsPDF(U8(pdf).c_str(), {U8(image), U8(image)}, {2}, 0), 1);
    const PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_EQ(info.sizes.size(), 2u);
    EXPECT_NEAR(info.sizes[1].first, 595, 0.5);
}

TEST_F(PageOutput, PdfOfNoPagesUnloadablePagesAndUnicodeFolders)
{
    const fs::path empty = Dir() / "empty.pdf";
    // An empty page list counts as success and still writes a document.
    EXPECT_EQ(manager->SaveAsPDF(U8(empty).c_str(), {}, {}, 0), 1);
    // pdfinfo refuses a document of no pages; its page tree says so.
    std::ifstream in(empty, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // rfind limited to position 0 is a starts-with test.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Count 0"), std::string::npos);
    EXPECT_NE(bytes.find("/Author (Velmora)"), std::string::npos);

    const fs::path good = Dir() / "good.bmp";
    ASSERT_TRUE(Page(100, 140, 96).save(QString::fromStdString(U8(good))));
    const fs::path junk = Dir() / "junk.bmp";
    std::ofstream(junk, std::ios::binary) << "BM not an image";
    // Three ways to be unloadable: a BMP signature followed by text, a path that does not exist,
    // and a directory.
    for (const fs::path& bad : {junk, Dir() / "missing.bmp", Dir()}) {
        SCOPED_TRACE(U8(bad));
        const fs::path pdf = Dir() / "bad.pdf";
        // The good page comes first, so the failure arises after a page has already loaded; the
        // whole document is still given up and no partial PDF remains.
        EXPECT_EQ(manager->SaveAsPDF(U8(pdf).c_str(), {U8(good), U8(bad)}, {1, 1}, 0), 0);
        EXPECT_FALSE(fs::exists(pdf));
    }

    // Non-ASCII names and a space check that the UTF-8 path survives the whole way, including any
    // temporary file and the rename.
    const fs::path chinese = Dir() / u8"报告 文件夹";
    fs::create_directory(chinese);
    const fs::path pdf = chinese / u8"动态心电图报告.pdf";
    ASSERT_EQ(manager->SaveAsPDF(U8(pdf).c_str(), {U8(good)}, {1}, 0), 1);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    EXPECT_EQ(FilesIn(chinese).size(), 1u);

    // A target that cannot be written: 0.
    EXPECT_EQ(manager->SaveAsPDF(U8((Dir() / "none" / "x.pdf")).c_str(), {U8(good)}, {1}, 0), 0);
}

}  // namespace

// Report image to PDF: page per image, page size from the image's resolution, document info.
#include "ExportFixture.h"

#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <fstream>

using namespace exporttest;

namespace {

std::filesystem::path MakeImage(const TempFolder& folder, const char* name, const char* format, int width, int height,
                                double dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    for (int x = 0; x < width; ++x)
        image.setPixelColor(x, height / 2, QColor(200, 0, 0));
    // Qt stores resolution in whole dots per metre, so the value is divided by 0.0254 and rounded:
    // 72 dpi gives 2834.6 and is stored as 2835. Without the 0.5 it would be cut to 2834.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    const auto file = folder / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), format)) << name;
    return file;
}

// Returns the text pdfinfo prints. Callers search it with the tool's own column padding, so the
// blanks in their expected strings matter.
std::string Info(const std::filesystem::path& pdf)
{
    std::string out;
    EXPECT_EQ(RunTool("pdfinfo " + Quote(pdf), out), 0) << out;
    return out;
}

}  // namespace

TEST(PdfExport, OnePageSizedByTheImageResolution)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    TempFolder folder;
    EcgRecordLibrary lib;
    ASSERT_TRUE(lib.record);
    // The page is pixels * 72 / dpi points, so 800 x 600 pixels at 300 dpi give 192 x 144. Every
    // case also passes paper 9, which must have no effect once the image loads.
    const struct {
        const char* name;
        const char* format;
        const char16_t* kind;
        double dpi;
        const char* size;
    } cases[] = {
        {"a.png", "PNG", u"IMAGE/PNG", 72, "800 x 600 pts"},
        {"b.png", "PNG", u"IMAGE/PNG", 300, "192 x 144 pts"},  // a 300-dpi rendering is not a poster
        {"c.jpg", "JPEG", u"IMAGE/JPEG", 150, "384 x 288 pts"},
        {"d.bmp", "BMP", u"IMAGE/BMP", 96, "600 x 450 pts"},
    };
    for (const auto& c : cases) {
        const auto image = MakeImage(folder, c.name, c.format, 800, 600, c.dpi);
        const auto pdf = folder / (std::string(c.name) + ".pdf");
        // The test stops at a refusal, since pdfinfo would have no valid file to describe.
        ASSERT_EQ(lib.record->SaveImagesAsPdf(pdf.u16string().c_str(), image.u16string().c_str(), c.kind, 9, 0), 0)
            << c.name;
        const std::string info = Info(pdf);
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       " + std::string(c.size)), std::string::npos) << c.name << "\n" << info;
        EXPECT_NE(info.find("Creator:         RIV AzezUrezudi"), std::string::npos) << info;
        EXPECT_NE(info.find("Author:          Velmora"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           Pellor"), std::string::npos) << info;
    }
}

TEST(PdfExport, UnloadableImagesGiveAnEmptyPageAndFailure)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    TempFolder folder;
    EcgRecordLibrary lib;
    const auto image = MakeImage(folder, "a.png", "PNG", 100, 100, 72);
    std::ofstream(folder / "junk.png") << "not an image";
    // These cases fall back to the paper arguments: paper 9 gives 595 x 842 points, and
    // orientation 1 turns it to 842 x 595. The first image is readable, so only the lower-case
    // kind makes it fail.
    const struct {
        std::filesystem::path image;
        const char16_t* kind;
        int paper;
        int orientation;
        const char* size;
    } cases[] = {
        {image, u"IMAGE/png", 9, 0, "595 x 842 pts"},  // kinds are compared exactly
        {folder / "missing.png", u"IMAGE/PNG", 9, 1, "842 x 595 pts"},
        {folder / "junk.png", u"IMAGE/PNG", 13, 0, "709 x 501 pts"},
    };
    for (const auto& c : cases) {
        // The call reports -1 and still writes a one-page document. The file is reused, so each
        // case must replace it, which the differing page sizes reveal.
        const auto pdf = folder / "empty.pdf";
        EXPECT_EQ(lib.record->SaveImagesAsPdf(pdf.u16string().c_str(), c.image.u16string().c_str(), c.kind, c.paper,
                                              c.orientation),
                  -1);
        const std::string info = Info(pdf);
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       " + std::string(c.size)), std::string::npos) << info;
    }
    EXPECT_EQ(lib.record->SaveImagesAsPdf(nullptr, image.u16string().c_str(), u"IMAGE/PNG", 9, 0), -1);
    // Here the image is valid and the target folder is missing, so the failure comes from the
    // output side and no file may appear.
    const auto unwritable = folder / "no" / "such.pdf";
    EXPECT_EQ(lib.record->SaveImagesAsPdf(unwritable.u16string().c_str(), image.u16string().c_str(), u"IMAGE/PNG", 9, 0),
              -1);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST(PdfExport, GifAndTiffImages)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    TempFolder folder;
    EcgRecordLibrary lib;
    // A 1 x 1 GIF written by hand (Qt writes no GIF); the page is the smallest PDF allows.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    // Binary mode and the explicit length matter, because the data contains zero bytes that would
    // end a text.
    std::ofstream(folder / "a.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof(gif));
    const auto pdf = folder / "gif.pdf";
    EXPECT_EQ(lib.record->SaveImagesAsPdf(pdf.u16string().c_str(), (folder / "a.gif").u16string().c_str(), u"IMAGE/GIF",
                                          9, 0),
              0);
    EXPECT_NE(Info(pdf).find("Page size:       3 x 3 pts"), std::string::npos) << Info(pdf);
    // TIFF support in Qt comes from an optional plugin, so this part runs only where the image can
    // be written. At 72 dpi a pixel is one point, hence 300 x 200.
    if (QImageWriter::supportedImageFormats().contains("tiff")) {
        const auto tiff = MakeImage(folder, "a.tif", "TIFF", 300, 200, 72);
        EXPECT_EQ(lib.record->SaveImagesAsPdf((folder / "tif.pdf").u16string().c_str(), tiff.u16string().c_str(),
                                              u"IMAGE/TIFF", 9, 0),
                  0);
        EXPECT_NE(Info(folder / "tif.pdf").find("Page size:       300 x 200 pts"), std::string::npos);
    }
}

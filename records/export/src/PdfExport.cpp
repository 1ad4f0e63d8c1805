// One-page PDF of a report image through libharu. PNG and JPEG files are embedded as they are;
// BMP, GIF and TIFF are decoded with Qt's image readers and embedded as raw RGB.
#include "PdfExport.h"

#include <platform/Folders.h>

#include <QImage>
#include <QString>

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ecgrecord {

namespace {

constexpr const char* kCreator = "RIV AzezUrezudi";
constexpr const char* kAuthor = "Velmora";
constexpr const char* kTitle = "Pellor";

void ErrorHandler(HPDF_STATUS, HPDF_STATUS, void* userData)
{
    *static_cast<bool*>(userData) = true;
}

struct PdfDoc {
    explicit PdfDoc(bool* errorFlag) : doc(HPDF_New(ErrorHandler, errorFlag)) {}
    ~PdfDoc()
    {
        if (doc)
            HPDF_Free(doc);
    }
    HPDF_Doc doc;
};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))  // a pipe or device would block
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

// Resolution in dots per inch stated by the file (PNG pHYs in metres, JPEG JFIF density in
// inches or centimetres, BMP pixels per metre); 0 when the file states none.
void StatedResolution(const std::vector<uint8_t>& f, const std::string& type, double& dpiX, double& dpiY)
{
    dpiX = dpiY = 0;
    if (type == "png") {
        for (std::size_t at = 8; at + 12 <= f.size();) {
            uint32_t length = Be32(&f[at]);
            if (length > f.size() - at - 12)
                break;
            if (std::memcmp(&f[at + 4], "pHYs", 4) == 0 && length >= 9 && f[at + 16] == 1) {
                dpiX = Be32(&f[at + 8]) * 0.0254;
                dpiY = Be32(&f[at + 12]) * 0.0254;
                return;
            }
            if (std::memcmp(&f[at + 4], "IDAT", 4) == 0)
                return;
            at += 12 + std::size_t(length);
        }
    } else if (type == "jpg") {
        if (f.size() >= 18 && f[0] == 0xFF && f[1] == 0xD8 && f[2] == 0xFF && f[3] == 0xE0 &&
            std::memcmp(&f[6], "JFIF", 5) == 0) {
            const unsigned unit = f[13];
            const double x = f[14] << 8 | f[15], y = f[16] << 8 | f[17];
            if (unit == 1 && x > 0 && y > 0) {
                dpiX = x;
                dpiY = y;
            } else if (unit == 2 && x > 0 && y > 0) {
                dpiX = x * 2.54;
                dpiY = y * 2.54;
            }
        }
    } else if (type == "bmp") {
        if (f.size() >= 46 && f[0] == 'B' && f[1] == 'M' && Le32(&f[14]) >= 40) {
            dpiX = Le32(&f[38]) * 0.0254;
            dpiY = Le32(&f[42]) * 0.0254;
        }
    }
}

void FileResolution(const std::vector<uint8_t>& f, const std::string& type, double& dpiX, double& dpiY)
{
    StatedResolution(f, type, dpiX, dpiY);
    if (dpiX < 1 || dpiY < 1 || dpiX > 100000 || dpiY > 100000) {
        dpiX = dpiY = 0;
        return;
    }
    // Pixels per metre are whole numbers: 2835 stands for 72 dpi, not for 72.009.
    for (double* dpi : {&dpiX, &dpiY})
        if (std::abs(*dpi - std::round(*dpi)) < 0.05)
            *dpi = std::round(*dpi);
}

HPDF_Image LoadImage(HPDF_Doc doc, const std::string& type, const std::vector<uint8_t>& bytes)
{
    if (type == "png")
        return HPDF_LoadPngImageFromMem(doc, bytes.data(), HPDF_UINT(bytes.size()));
    if (type == "jpg")
        return HPDF_LoadJpegImageFromMem(doc, bytes.data(), HPDF_UINT(bytes.size()));
    QImage image;
    if (!image.loadFromData(bytes.data(), int(bytes.size())))
        return nullptr;
    image = image.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> rgb(std::size_t(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&rgb[std::size_t(y) * image.width() * 3], image.constScanLine(y), std::size_t(image.width()) * 3);
    return HPDF_LoadRawImageFromMem(doc, rgb.data(), HPDF_UINT(image.width()), HPDF_UINT(image.height()),
                                    HPDF_CS_DEVICE_RGB, 8);
}

std::string ImageType(std::u16string_view kind)
{
    if (kind == u"IMAGE/BMP")
        return "bmp";
    if (kind == u"IMAGE/JPEG")
        return "jpg";
    if (kind == u"IMAGE/GIF")
        return "gif";
    if (kind == u"IMAGE/TIFF")
        return "tiff";
    if (kind == u"IMAGE/PNG")
        return "png";
    return {};
}

}  // namespace

const char* PdfResultCheck(PdfResult result)
{
    switch (result) {
    case PdfResult::Placed: return "";
    case PdfResult::ImageKindUnknown: return "image kind not BMP, JPEG, GIF, TIFF or PNG";
    case PdfResult::ImageUnreadable: return "image file cannot be read or is empty";
    case PdfResult::ImageNotDecoded: return "image cannot be decoded or placed";
    case PdfResult::NoDocument: return "PDF document or page cannot be made";
    case PdfResult::NotSaved: return "PDF document cannot be produced";
    case PdfResult::NotWritten: return "PDF file cannot be written";
    }
    return "unknown";
}

PdfResult SaveImageAsPdf(const std::filesystem::path& pdfPath, const std::filesystem::path& imagePath,
                         std::u16string_view imageKind, int32_t paperCode, int32_t orientation)
{
    bool error = false;
    PdfDoc pdf(&error);
    if (!pdf.doc)
        return PdfResult::NoDocument;
    HPDF_SetCompressionMode(pdf.doc, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf.doc, HPDF_INFO_CREATOR, kCreator);
    HPDF_SetInfoAttr(pdf.doc, HPDF_INFO_AUTHOR, kAuthor);
    HPDF_SetInfoAttr(pdf.doc, HPDF_INFO_TITLE, kTitle);

    float width = 595, height = 842;
    if (paperCode == 9 && orientation != 0)
        std::swap(width, height);
    else if (paperCode == 13) {
        width = orientation == 0 ? 709 : 501;
        height = orientation == 0 ? 501 : 709;
    }
    HPDF_Page page = HPDF_AddPage(pdf.doc);
    if (!page)
        return PdfResult::NoDocument;
    HPDF_Page_SetWidth(page, width);
    HPDF_Page_SetHeight(page, height);

    const std::string type = ImageType(imageKind);
    const std::vector<uint8_t> bytes = type.empty() ? std::vector<uint8_t>() : ReadFile(imagePath);
    PdfResult result = type.empty() ? PdfResult::ImageKindUnknown : PdfResult::ImageUnreadable;
    if (!bytes.empty()) {
        result = PdfResult::ImageNotDecoded;
        error = false;
        HPDF_Image image = LoadImage(pdf.doc, type, bytes);
        if (image && !error) {
            double dpiX = 0, dpiY = 0;
            FileResolution(bytes, type, dpiX, dpiY);
            if (dpiX == 0)
                dpiX = dpiY = 72;
            // PDF pages are 3 to 14400 points a side.
            const float w = std::clamp(float(HPDF_Image_GetWidth(image) * 72.0 / dpiX), 3.0f, 14400.0f);
            const float h = std::clamp(float(HPDF_Image_GetHeight(image) * 72.0 / dpiY), 3.0f, 14400.0f);
            HPDF_Page_SetWidth(page, w);
            HPDF_Page_SetHeight(page, h);
            HPDF_Page_DrawImage(page, image, 0, 0, w, h);
            if (!error)
                result = PdfResult::Placed;
        }
        HPDF_ResetError(pdf.doc);
    }

    error = false;
    if (HPDF_SaveToStream(pdf.doc) != HPDF_OK || error)
        return PdfResult::NotSaved;
    HPDF_ResetStream(pdf.doc);
    std::string out(HPDF_GetStreamSize(pdf.doc), '\0');
    HPDF_UINT32 size = HPDF_UINT32(out.size());
    if (HPDF_ReadFromStream(pdf.doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size) != HPDF_OK && size != out.size())
        return PdfResult::NotSaved;
    out.resize(size);
    if (!platform::WriteFileAtomically(pdfPath, out))
        return PdfResult::NotWritten;
    return result;
}

}  // namespace ecgrecord

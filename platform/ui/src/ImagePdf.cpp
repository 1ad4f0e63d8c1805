/*
 * Builds a PDF in memory through libharu with one picture per page, then writes it to a file. A
 * picture's kind is a short word such as "png", which SniffImageKind derives from the leading
 * bytes and AddImagePage takes to choose a decoder. The page size follows from the pixel count and
 * the resolution found in the file's bytes, or from fallback values. libharu reports errors
 * through a flag in Doc, which is cleared before an image is loaded and before the document is
 * saved. Save comes after the pages have been added.
 */
#include <platform/ui/ImagePdf.h>

#include <platform/Folders.h>

#include <QImage>

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::ui {

namespace {

// Only raises the flag and returns, so libharu calls fail with a null or status result instead of
// ending the program. The flag stays up until a caller clears it.
void ErrorHandler(HPDF_STATUS, HPDF_STATUS, void* userData)
{
    *static_cast<bool*>(userData) = true;
}

// The result is empty for a missing, irregular, unopenable or zero-length file alike; AddImagePage
// reports all of these as ImageUnreadable.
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
        // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the
        // data and a 4-byte checksum, so 12 bytes is the smallest.
        for (std::size_t at = 8; at + 12 <= f.size();) {
            uint32_t length = Be32(&f[at]);
            // The loop condition guarantees 12 bytes from here, so the subtraction cannot wrap.
            // This check also keeps the reads of the chunk's data inside the buffer.
            if (length > f.size() - at - 12)
                break;
            // Unit 1 means metres; with unit 0 the two numbers give only an aspect ratio, so the
            // chunk is passed over.
            if (std::memcmp(&f[at + 4], "pHYs", 4) == 0 && length >= 9 && f[at + 16] == 1) {
                dpiX = Be32(&f[at + 8]) * 0.0254;
                dpiY = Be32(&f[at + 12]) * 0.0254;
                return;
            }
            // pHYs must come before the first IDAT, so the search can end here.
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
                // Dots per centimetre: 118 becomes 299.72 dpi, which FileResolution leaves
                // unrounded because it is more than 0.05 from 300.
                dpiX = x * 2.54;
                dpiY = y * 2.54;
            }
        }
    } else if (type == "bmp") {
        // Needs an info header of at least 40 bytes; the older 12-byte header has no resolution
        // fields.
        if (f.size() >= 46 && f[0] == 'B' && f[1] == 'M' && Le32(&f[14]) >= 40) {
            dpiX = Le32(&f[38]) * 0.0254;
            dpiY = Le32(&f[42]) * 0.0254;
        }
    }
}

void FileResolution(const std::vector<uint8_t>& f, const std::string& type, double& dpiX, double& dpiY)
{
    StatedResolution(f, type, dpiX, dpiY);
    // One implausible axis discards both, so callers can test dpiX alone to learn whether a
    // resolution is known.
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
    // PNG and JPEG bytes go to libharu as they are. Other kinds are decoded by Qt and handed over
    // as 8-bit RGB, which drops any alpha.
    if (type == "png")
        return HPDF_LoadPngImageFromMem(doc, bytes.data(), HPDF_UINT(bytes.size()));
    if (type == "jpg")
        return HPDF_LoadJpegImageFromMem(doc, bytes.data(), HPDF_UINT(bytes.size()));
    QImage image;
    if (bytes.size() > std::size_t(INT32_MAX) || !image.loadFromData(bytes.data(), int(bytes.size())))
        return nullptr;
    image = image.convertToFormat(QImage::Format_RGB888);
    // libharu expects rows without gaps, while QImage pads them: a row 5 pixels wide has 15 bytes
    // of colour in a 16-byte scan line.
    std::vector<uint8_t> rgb(std::size_t(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&rgb[std::size_t(y) * image.width() * 3], image.constScanLine(y), std::size_t(image.width()) * 3);
    return HPDF_LoadRawImageFromMem(doc, rgb.data(), HPDF_UINT(image.width()), HPDF_UINT(image.height()),
                                    HPDF_CS_DEVICE_RGB, 8);
}

}  // namespace

// libharu keeps a pointer to error, so this object must stay at one address as long as the
// document lives. The destructor frees the document while the flag still exists.
struct ImagePdf::Doc {
    bool error = false;
    HPDF_Doc doc = nullptr;
    ~Doc()
    {
        if (doc)
            HPDF_Free(doc);
    }
};

const char* ImagePdfCheck(ImagePdfResult result)
{
    switch (result) {
    // Placed is also what Save returns on success, so an empty text means success for both.
    case ImagePdfResult::Placed: return "";
    case ImagePdfResult::ImageKindUnknown: return "image kind not BMP, JPEG, GIF, TIFF or PNG";
    case ImagePdfResult::ImageUnreadable: return "image file cannot be read or is empty";
    case ImagePdfResult::ImageNotDecoded: return "image cannot be decoded or placed";
    case ImagePdfResult::NoDocument: return "PDF document or page cannot be made";
    case ImagePdfResult::NotSaved: return "PDF document cannot be produced";
    case ImagePdfResult::NotWritten: return "PDF file cannot be written";
    }
    return "unknown";
}

std::string SniffImageKind(const std::filesystem::path& image)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(image, error))
        return {};
    std::ifstream in(image, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A short file makes read fail, yet gcount still tells how many bytes arrived; each test below
    // checks that its signature is complete.
    const std::streamsize n = in.gcount();
    if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return "png";
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return "jpg";
    if (n >= 2 && head[0] == 'B' && head[1] == 'M')
        return "bmp";
    if (n >= 4 && std::memcmp(head, "GIF8", 4) == 0)
        return "gif";
    // "II" marks little-endian and "MM" big-endian TIFF, each followed by the number 42 in that
    // order. The explicit length lets memcmp compare past the zero byte.
    if (n >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
        return "tiff";
    return {};
}

ImagePdf::ImagePdf(const std::string& creator, const std::string& author, const std::string& title)
    : doc_(std::make_unique<Doc>())
{
    // If this fails, the object remains usable, but AddImagePage and Save return NoDocument.
    doc_->doc = HPDF_New(ErrorHandler, &doc_->error);
    if (!doc_->doc)
        return;
    HPDF_SetCompressionMode(doc_->doc, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(doc_->doc, HPDF_INFO_CREATOR, creator.c_str());
    HPDF_SetInfoAttr(doc_->doc, HPDF_INFO_AUTHOR, author.c_str());
    HPDF_SetInfoAttr(doc_->doc, HPDF_INFO_TITLE, title.c_str());
}

ImagePdf::~ImagePdf() = default;

ImagePdfResult ImagePdf::AddImagePage(const std::filesystem::path& imagePath, const std::string& kind, float width,
                                      float height, double fallbackDpi)
{
    if (!doc_->doc)
        return ImagePdfResult::NoDocument;
    // The page is added before the picture is examined, so a picture that fails still leaves a
    // blank page of the given width and height in the document.
    HPDF_Page page = HPDF_AddPage(doc_->doc);
    if (!page)
        return ImagePdfResult::NoDocument;
    HPDF_Page_SetWidth(page, width);
    HPDF_Page_SetHeight(page, height);

    const bool known = kind == "png" || kind == "jpg" || kind == "bmp" || kind == "gif" || kind == "tiff";
    const std::vector<uint8_t> bytes = known ? ReadFile(imagePath) : std::vector<uint8_t>();
    if (bytes.empty())
        return known ? ImagePdfResult::ImageUnreadable : ImagePdfResult::ImageKindUnknown;
    ImagePdfResult result = ImagePdfResult::ImageNotDecoded;
    doc_->error = false;
    HPDF_Image image = LoadImage(doc_->doc, kind, bytes);
    if (image && !doc_->error) {
        double dpiX = 0, dpiY = 0;
        FileResolution(bytes, kind, dpiX, dpiY);
        if (dpiX == 0 && fallbackDpi > 0)
            dpiX = dpiY = fallbackDpi;
        float w = width, h = height;
        // A point is 1/72 inch: 600 pixels at 300 dpi make 144 points. With no resolution the
        // picture is stretched over the given page size. Each side is clamped separately, so a
        // clamped side changes the proportions.
        if (dpiX > 0) {
            // PDF pages are 3 to 14400 points a side.
            w = std::clamp(float(HPDF_Image_GetWidth(image) * 72.0 / dpiX), 3.0f, 14400.0f);
            h = std::clamp(float(HPDF_Image_GetHeight(image) * 72.0 / dpiY), 3.0f, 14400.0f);
            HPDF_Page_SetWidth(page, w);
            HPDF_Page_SetHeight(page, h);
        }
        HPDF_Page_DrawImage(page, image, 0, 0, w, h);
        if (!doc_->error)
            result = ImagePdfResult::Placed;
    }
    // libharu refuses further work while an error is recorded, so it is cleared to let later pages
    // and Save go on after a bad picture.
    HPDF_ResetError(doc_->doc);
    return result;
}

ImagePdfResult ImagePdf::Save(const std::filesystem::path& target)
{
    if (!doc_->doc)
        return ImagePdfResult::NoDocument;
    doc_->error = false;
    if (HPDF_SaveToStream(doc_->doc) != HPDF_OK || doc_->error)
        return ImagePdfResult::NotSaved;
    HPDF_ResetStream(doc_->doc);
    // size goes in as the buffer's capacity and comes back as the number of bytes read. A status
    // other than HPDF_OK is accepted if the whole stream arrived.
    std::string out(HPDF_GetStreamSize(doc_->doc), '\0');
    HPDF_UINT32 size = HPDF_UINT32(out.size());
    if (HPDF_ReadFromStream(doc_->doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size) != HPDF_OK &&
        size != out.size())
        return ImagePdfResult::NotSaved;
    out.resize(size);
    if (!platform::WriteFileAtomically(target, out))
        return ImagePdfResult::NotWritten;
    return ImagePdfResult::Placed;
}

}  // namespace platform::ui

/*
 * Writes report pages to disk, either as single image files or as one PDF of page images. Paths
 * come in as UTF-8 and are converted before they reach the file system. An image goes to a
 * temporary name in the target folder first and takes its final name by a rename, while a PDF is
 * saved after its last page has been added. The two results run opposite ways: SaveAsImage answers
 * 0 for success, SaveAsPDF answers 1.
 */
#include "PageOutput.h"

#include <IGdiPlus.h>
#include <platform/ui/ImagePdf.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace report_output {

namespace {

constexpr const char* kAuthor = "Velmora";

struct ImageType {
    const char* extension;
    const char* mime;
};

constexpr ImageType kImageTypes[] = {
    {".bmp", "image/bmp"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".gif", "image/gif"}, {".tiff", "image/tiff"},
};

// Going through std::u8string makes the path read the bytes as UTF-8; a plain std::string would be
// read in the platform's own narrow encoding.
fs::path PathOf(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Both bounds are tested before indexing, so a negative or too large type gives null, which
// callers must check.
const ImageType* TypeOf(int type)
{
    return type >= 0 && type < int(std::size(kImageTypes)) ? &kImageTypes[type] : nullptr;
}

// A name beside `target` that no file has yet, for the write before the rename.
fs::path TemporaryBeside(const fs::path& target)
{
    // One generator per thread, seeded on first use, needs no lock between threads that save at
    // the same time.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A dot, 16 hex digits, ".part" and the terminator take 23 of the 24 bytes.
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx.part", static_cast<unsigned long long>(random()));
        fs::path candidate = target;
        candidate += suffix;
        if (!fs::exists(candidate, error) && !error)
            return candidate;
    }
    // An empty path tells the caller that none of the 100 names could be used.
    return {};
}

}  // namespace

const char* ImageExtension(int type)
{
    const ImageType* t = TypeOf(type);
    return t ? t->extension : nullptr;
}

const char* ImageMimeType(int type)
{
    const ImageType* t = TypeOf(type);
    return t ? t->mime : nullptr;
}

long SaveAsImage(IGdiPlus* canvas, const QImage& bitmap, const char* folder, const char* title, int type)
{
    const ImageType* kind = TypeOf(type);
    if (bitmap.isNull() || folder == nullptr || *folder == 0 || title == nullptr || *title == 0 || kind == nullptr ||
        canvas == nullptr)
        return 1;
    const fs::path dir = PathOf(folder);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        fs::create_directory(dir, error);
        // The folder is tested again after the creation, so success rests on what is on disk and
        // not on the call alone.
        if (error || !fs::is_directory(dir, error))
            return 1;
    }
    const fs::path target = dir / PathOf(std::string(title) + kind->extension);
    // The temporary file shares the target's folder, so the rename stays within one directory.
    const fs::path part = TemporaryBeside(target);
    if (part.empty())
        return 1;
    // The temporary name ends in ".part", so the format is passed as a MIME type and not left to
    // the file name.
    const int saved = canvas->SaveHBitmapToFile(bitmap, kind->mime, Utf8Of(part).c_str());
    if (saved != kCanvasDone || !fs::is_regular_file(part, error)) {
        fs::remove(part, error);
        return 1;
    }
    fs::rename(part, target, error);
    if (error) {
        // A second error code keeps the clean-up from overwriting the rename's error.
        std::error_code ignored;
        fs::remove(part, ignored);
        return 1;
    }
    return 0;
}

long SaveAsPDF(const char* pdfPath, const std::vector<std::string>& images, const std::vector<int>& orientations,
               int paper)
{
    if (pdfPath == nullptr || *pdfPath == 0)
        return 0;
    const float portraitWidth = paper == 1 ? 501 : 595;
    const float portraitHeight = paper == 1 ? 709 : 842;
    platform::ui::ImagePdf pdf("", kAuthor, "");
    for (std::size_t i = 0; i < images.size(); ++i) {
        // An image without an orientation entry counts as portrait, so a short orientations list
        // is allowed.
        const bool landscape = i < orientations.size() && orientations[i] == 2;
        const float width = landscape ? portraitHeight : portraitWidth;
        const float height = landscape ? portraitWidth : portraitHeight;
        const fs::path image = PathOf(images[i]);
        // An image without a stated resolution fills the page of the paper.
        if (pdf.AddImagePage(image, platform::ui::SniffImageKind(image), width, height, 0) !=
            platform::ui::ImagePdfResult::Placed)
            return 0;
    }
    return pdf.Save(PathOf(pdfPath)) == platform::ui::ImagePdfResult::Placed ? 1 : 0;
}

}  // namespace report_output

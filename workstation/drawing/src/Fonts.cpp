// Standard fonts, font descriptions, memory bitmaps, the background fill and the style applier.
#include <WorkstationDrawing/Fonts.h>

#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationConfig/SystemSet.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/FontFaces.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QFont>

#include <tinyxml2.h>

#include <cerrno>
#include <string>

namespace workstation {

namespace {
// Largest side of a memory bitmap; beyond it the image would not fit Qt's 32-bit byte counts.
constexpr int kLargestBitmapSide = 32767;
}  // namespace

// The array is built once, on the first call, by the initialiser of a function-local static. Later
// calls return the same objects, so a reference may be kept, but a font family configured after
// the first call does not reach these fonts.
const std::array<QFont, 7>& GetStandardFonts()
{
    static const std::array<QFont, 7> fonts = [] {
        const QString face = QString::fromStdString(CSystemSet::GetInstance().FontFamily);
        std::array<QFont, 7> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            QFont font;
            const QStringList families = platform::ui::FontFamiliesFor(face);
            // When no installed families are found for the configured name, the name itself is
            // used, so the list is not empty.
            font.setFamilies(families.isEmpty() ? QStringList{face} : families);
            // The table holds tenths of a point: 105 becomes 10.5 pt.
            font.setPointSizeF(kStandardFontSizes[i] / 10.0);
            made[i] = font;
        }
        return made;
    }();
    return fonts;
}

// Writes only weight, size and face. An index outside the table changes nothing, so the caller
// must have initialised the description.
void GetFontDescription(SFontSpec& description, int sizeIndex)
{
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(kStandardFontSizes.size())) return;
    description.Bold = 0;
    description.Size = static_cast<float>(kStandardFontSizes[static_cast<std::size_t>(sizeIndex)]) / 10.0f;
    platform::Utf8ToField(CSystemSet::GetInstance().FontFamily, description.Face, std::size(description.Face));
}

int AddFontFaceToCombo(const QString& family, QComboBox* combo)
{
    if (combo != nullptr) combo->addItem(family);
    return 1;
}

// Keeps the image while the size is unchanged; otherwise the old one is dropped before the new one
// is tried. After a failure the image is null and both sides are 0, so the next call tries again.
int CMemBitmap::Ensure(const platform::ui::DeviceContext* dc, int width, int height)
{
    if (!bitmap_.isNull() && width == width_ && height == height_) return kBitmapKept;
    bitmap_ = QImage();
    width_ = 0;
    height_ = 0;
    QImage made;
    if (width > 0 && height > 0 && width <= kLargestBitmapSide && height <= kLargestBitmapSide)
        made = QImage(width, height, QImage::Format_RGB32);
    if (made.isNull()) {
        CMyLogFile& log = CMyLogFile::GetInstance();
        log.WriteLog(kLogDebug, "创建位图失败，尺寸：%dX%d", width, height);
        log.WriteSystemError(ENOMEM);
        return kBitmapNotMade;
    }
    if (dc != nullptr) {
        const int dpiX = dc->GetDeviceCaps(platform::ui::LOGPIXELSX);
        const int dpiY = dc->GetDeviceCaps(platform::ui::LOGPIXELSY);
        if (dpiX > 0 && dpiY > 0) {
            // Qt wants dots per metre, and an inch is 0.0254 m: 120 dpi gives 4724.
            made.setDotsPerMeterX(qRound(dpiX / 0.0254));
            made.setDotsPerMeterY(qRound(dpiY / 0.0254));
        }
    }
    bitmap_ = std::move(made);
    width_ = width;
    height_ = height;
    return kBitmapMade;
}

void FillBackground(platform::ui::DeviceContext& dc, int width, int height)
{
    dc.FillSolidRect(RECT{0, 0, width, height}, kBackgroundColour);
}

void ApplyWindowStyle(QWidget* window, const QString& attributes)
{
    // A cross-cast from the widget to its kit interface. A null window gives null as well and ends
    // here.
    auto* control = dynamic_cast<platform::ui::KitControl*>(window);
    if (control == nullptr) return;
    // Wrapping the text in one element lets the XML parser deal with quotes and entities. A text
    // that does not parse sets no attribute at all.
    const std::string xml = "<style " + attributes.toStdString() + " />";
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* style = document.FirstChildElement("style");
    if (style == nullptr) return;
    for (const tinyxml2::XMLAttribute* a = style->FirstAttribute(); a != nullptr; a = a->Next())
        control->SetAttribute(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value()));
}

}  // namespace workstation

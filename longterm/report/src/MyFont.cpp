/*
 * Turns the report's font descriptions into LogFont values for a device's vertical resolution.
 * ReportUserFont fills in a description, MakeFont converts it, and GetMyFont keeps the first
 * result.
 */
#include <HolterReport/MyFont.h>

#include <QString>

#include <algorithm>

using namespace platform::ui;

LogFont CMyFont::MakeFont(const tagUserFont& description, int dpiY)
{
    const holterbase::SUserFontForm form = holterbase::UserFontForm(description, dpiY);
    LogFont font;
    font.Height = form.Height;
    font.Weight = form.Weight == holterbase::kUserFontWeightRegular ? FW_NORMAL : form.Weight;
    font.Escapement = form.Escapement;
    size_t length = 0;
    // The scan stops at the array's end, so a face name that fills it without a terminator is not
    // read past.
    while (length < std::size(description.Face) && description.Face[length] != 0)
        ++length;
    font.Face = QString::fromUtf16(description.Face, static_cast<qsizetype>(length));
    return font;
}

const LogFont& CMyFont::GetMyFont(const tagUserFont* description)
{
    // The description counts on the first call alone; later calls return the stored font whatever
    // they pass. Without a device context, 96 dpi is assumed.
    if (!m_font) {
        const tagUserFont plain;
        const int dpiY = m_pDC != nullptr ? m_pDC->GetDeviceCaps(LOGPIXELSY) : 96;
        m_font = MakeFont(description != nullptr ? *description : plain, dpiY);
    }
    return *m_font;
}

tagUserFont ReportUserFont(int sizeCode, bool bold, bool vertical)
{
    tagUserFont font;
    font.Size = sizeCode;
    font.Bold = bold ? 1 : 0;
    font.Vertical = vertical ? 1 : 0;
    std::copy(std::begin(kReportFace), std::end(kReportFace), font.Face);
    return font;
}

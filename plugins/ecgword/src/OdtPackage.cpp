// The report document as an OpenDocument Text package: "mimetype" first and stored, the
// manifest, content.xml (automatic styles and the body), styles.xml (the page) and the pictures,
// zipped in memory through libzip. Texts are escaped by tinyxml2; characters XML cannot carry
// are left out, spaces, tabs and line breaks become their ODF elements.
#include "OlmWordOffice.h"

#include <PluginFrame/PaperCodes.h>

#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <tinyxml2.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

namespace ecgword {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Written twice, as the bytes of the "mimetype" part and as the media type of the manifest's "/"
// entry. ODF readers expect the two to agree, so both take it from here.
constexpr const char* kOdtMediaType = "application/vnd.oasis.opendocument.text";
constexpr const char* kOdtVersion = "1.2";

// Word-processor colour indexes as RGB: 0 automatic (black), 1 black, 2 blue, 3 turquoise,
// 4 bright green, 5 pink, 6 red, 7 yellow, 8 white, 9 dark blue, 10 teal, 11 green, 12 violet,
// 13 dark red, 14 dark yellow, 15 grey 50 %, 16 grey 25 %.
constexpr const char* kOdtColourIndex[] = {"#000000", "#000000", "#0000ff", "#00ffff", "#00ff00", "#ff00ff",
                                           "#ff0000", "#ffff00", "#ffffff", "#000080", "#008080", "#008000",
                                           "#800080", "#800000", "#808000", "#808080", "#c0c0c0"};

// Word's default cell padding left and right, in points.
constexpr double kOdtCellPaddingPt = 5.4;

// Prints at most three decimals and strips trailing zeros: 5.4 becomes "5.400", then "5.4"; 36
// becomes "36.000", "36.", then "36". std::to_chars ignores the locale, so the decimal separator
// stays a point even on a desktop that writes a comma, which ODF lengths could not carry.
std::string OdtNumber(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() ? "0" : text;
}

std::string OdtPt(double value)
{
    return OdtNumber(value) + "pt";
}

std::string OdtUtf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// An index outside the table falls back to black instead of reading past its end. Index 0 is black
// as well, so callers for which 0 means "no colour" have to test for it first.
const char* OdtIndexColour(int32_t index)
{
    return index >= 0 && index < int32_t(std::size(kOdtColourIndex)) ? kOdtColourIndex[index] : "#000000";
}

// The red byte is the lowest one, the reverse of the order in "#rrggbb": 0x0000FF gives "#ff0000"
// and 0xFF8000 gives "#0080ff". Bits above the lower 24 are ignored.
std::string OdtRgb(uint32_t colourRef)
{
    static const char* hex = "0123456789abcdef";
    const uint8_t rgb[3] = {uint8_t(colourRef & 0xFF), uint8_t((colourRef >> 8) & 0xFF),
                            uint8_t((colourRef >> 16) & 0xFF)};
    std::string out = "#";
    for (uint8_t v : rgb) {
        out += hex[v >> 4];
        out += hex[v & 15];
    }
    return out;
}

// Page size in millimetres for the paper code and orientation, from the system's paper-code
// table (in millimetres, as the sizes are defined: points would be rounded).
QSizeF OdtPageSizeMm(const PageSetup& page)
{
    QSizeF size = plugin::PageSizeOfPaperCode(page.paperSize).size(QPageSize::Millimeter);
    // The table is used as giving upright sizes, so landscape swaps the sides: A4 goes from 210 x
    // 297 to 297 x 210. Text width and page layout both take the size from here and so agree on
    // the orientation.
    if (page.orientation == 1) size.transpose();
    return size;
}

// Width between the side margins in points, the measure for tables and for pictures in the body.
// A4 portrait with margins of 90 on each side gives 210 * 72 / 25.4 - 180 = 415.276. Margins that
// use up the page still leave 36 points, half an inch.
double OdtTextWidth(const PageSetup& page)
{
    return std::max(36.0, OdtPageSizeMm(page).width() * 72.0 / 25.4 - page.leftMargin - page.rightMargin);
}

// Style names handed out once per distinct set of properties.
class OdtStyles {
public:
    // The element belongs to the XMLDocument and is not owned here, so the document has to outlive
    // this object. Each new style is appended to it at the moment a writer first asks for its
    // name.
    explicit OdtStyles(XMLElement* automatic) : automatic_(automatic) {}

    std::string Text(const CharFormat& f)
    {
        return Named("T", TextKey(f), [&](XMLElement* style) {
            style->SetAttribute("style:family", "text");
            FillText(style->InsertNewChildElement("style:text-properties"), f);
        });
    }

    // The format of the paragraph mark becomes the paragraph's own text properties. They apply
    // where no span overrides them, which gives an empty paragraph its line height. The parent
    // "Standard" is defined in styles.xml by OdtStylesPart, so the two names must stay equal.
    std::string Paragraph(const ecgword::Paragraph& p)
    {
        return Named("P", std::to_string(p.alignment) + "|" + TextKey(p.mark), [&](XMLElement* style) {
            style->SetAttribute("style:family", "paragraph");
            style->SetAttribute("style:parent-style-name", "Standard");
            XMLElement* props = style->InsertNewChildElement("style:paragraph-properties");
            props->SetAttribute("fo:text-align", p.alignment == kAlignCentre  ? "center"
                                                 : p.alignment == kAlignRight ? "right"
                                                                              : "left");
            FillText(style->InsertNewChildElement("style:text-properties"), p.mark);
        });
    }

    // Takes the four borders as finished attribute values from OdtBorder. They are part of the
    // key, so inner cells with the same borders and alignment share one style while corner and
    // edge cells get their own. Vertical alignment 1 is middle, 3 is bottom, and other values are
    // top.
    std::string Cell(const std::string& left, const std::string& right, const std::string& top,
                     const std::string& bottom, int verticalAlignment)
    {
        const char* vertical = verticalAlignment == 1 ? "middle" : verticalAlignment == 3 ? "bottom" : "top";
        return Named("Cell", left + "|" + right + "|" + top + "|" + bottom + "|" + vertical, [&](XMLElement* style) {
            style->SetAttribute("style:family", "table-cell");
            XMLElement* props = style->InsertNewChildElement("style:table-cell-properties");
            props->SetAttribute("fo:border-left", left.c_str());
            props->SetAttribute("fo:border-right", right.c_str());
            props->SetAttribute("fo:border-top", top.c_str());
            props->SetAttribute("fo:border-bottom", bottom.c_str());
            // The same constant is subtracted twice from the cell width in OdtWriteTable. If the
            // padding here changes separately, pictures are scaled for a width the cell does not
            // have.
            props->SetAttribute("fo:padding-left", OdtPt(kOdtCellPaddingPt).c_str());
            props->SetAttribute("fo:padding-right", OdtPt(kOdtCellPaddingPt).c_str());
            props->SetAttribute("fo:padding-top", "0pt");
            props->SetAttribute("fo:padding-bottom", "0pt");
            props->SetAttribute("style:vertical-align", vertical);
        });
    }

    // Table and column styles are one per table.
    std::string Table(int number, double width, int columns)
    {
        const std::string name = "Table" + std::to_string(number);
        XMLElement* table = automatic_->InsertNewChildElement("style:style");
        table->SetAttribute("style:name", name.c_str());
        table->SetAttribute("style:family", "table");
        XMLElement* props = table->InsertNewChildElement("style:table-properties");
        props->SetAttribute("style:width", OdtPt(width).c_str());
        props->SetAttribute("table:align", "margins");
        XMLElement* column = automatic_->InsertNewChildElement("style:style");
        column->SetAttribute("style:name", (name + ".C").c_str());
        column->SetAttribute("style:family", "table-column");
        column->InsertNewChildElement("style:table-column-properties")
            ->SetAttribute("style:column-width", OdtPt(width / columns).c_str());
        return name;
    }

    // The key is constant, so however many pictures the document has, they all refer to the single
    // style "fr1".
    std::string Graphic()
    {
        return Named("fr", "picture", [&](XMLElement* style) {
            style->SetAttribute("style:family", "graphic");
            XMLElement* props = style->InsertNewChildElement("style:graphic-properties");
            props->SetAttribute("style:vertical-pos", "top");
            props->SetAttribute("style:vertical-rel", "baseline");
            props->SetAttribute("fo:margin-left", "0pt");
            props->SetAttribute("fo:margin-right", "0pt");
        });
    }

    // Complete only after the whole body has been written, since the list grows as styles are
    // created.
    const std::vector<std::u16string>& Faces() const { return faces_; }

private:
    // Must cover every property FillText writes; a property missing here would let two different
    // formats share the style of whichever came first. The size enters as printed, so sizes that
    // differ beyond the third decimal count as equal, just as they do in the output.
    static std::string TextKey(const CharFormat& f)
    {
        return OdtUtf8(f.face) + "|" + OdtNumber(f.size) + "|" + std::to_string(f.colour) + "|" +
               std::to_string(f.highlight) + "|" + (f.bold ? "b" : "") + (f.italic ? "i" : "") +
               (f.underline ? "u" : "");
    }

    void FillText(XMLElement* props, const CharFormat& f)
    {
        // Runs only when a style is new, yet misses no face: the face is part of TextKey, so an
        // unseen face always leads to a new style.
        if (std::find(faces_.begin(), faces_.end(), f.face) == faces_.end()) faces_.push_back(f.face);
        const std::string face = OdtUtf8(f.face), size = OdtPt(f.size);
        // ODF keeps separate font attributes for Western, East Asian and complex scripts. Setting
        // all three gives mixed text, such as Chinese with Latin digits, the same face, size,
        // weight and slant throughout; with the first alone the other scripts would fall back to
        // defaults.
        for (const char* attribute : {"style:font-name", "style:font-name-asian", "style:font-name-complex"})
            props->SetAttribute(attribute, face.c_str());
        for (const char* attribute : {"fo:font-size", "style:font-size-asian", "style:font-size-complex"})
            props->SetAttribute(attribute, size.c_str());
        // "normal" is written out rather than left off, because a span inherits from its paragraph
        // style: a plain run in a paragraph whose mark is bold would otherwise turn bold. The
        // slant and the underline's "none" follow the same rule.
        for (const char* attribute : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"})
            props->SetAttribute(attribute, f.bold ? "bold" : "normal");
        for (const char* attribute : {"fo:font-style", "style:font-style-asian", "style:font-style-complex"})
            props->SetAttribute(attribute, f.italic ? "italic" : "normal");
        props->SetAttribute("fo:color", OdtRgb(f.colour).c_str());
        if (f.underline) {
            props->SetAttribute("style:text-underline-style", "solid");
            props->SetAttribute("style:text-underline-width", "auto");
            props->SetAttribute("style:text-underline-color", "font-color");
        } else {
            props->SetAttribute("style:text-underline-style", "none");
        }
        // Highlight 0 means none here, although OdtIndexColour maps 0 to black; without the test,
        // text with no highlight would stand on a black background.
        if (f.highlight > 0) props->SetAttribute("fo:background-color", OdtIndexColour(f.highlight));
    }

    // Looks the key up and creates the style only on a miss, so `fill` runs once per distinct key.
    // Numbers count separately per prefix: the first text style is "T1", the first paragraph style
    // "P1", and the next different text style "T2".
    template <typename Fill>
    std::string Named(const char* prefix, const std::string& key, Fill fill)
    {
        // The prefix is part of the lookup key, so styles of different families with equal
        // property keys cannot be mistaken for each other. The separator is a control character
        // that does not occur in the prefixes.
        const std::string full = std::string(prefix) + "\x1f" + key;
        auto it = names_.find(full);
        if (it != names_.end()) return it->second;
        const std::string name = prefix + std::to_string(++counts_[prefix]);
        XMLElement* style = automatic_->InsertNewChildElement("style:style");
        style->SetAttribute("style:name", name.c_str());
        fill(style);
        names_.emplace(full, name);
        return name;
    }

    XMLElement* automatic_;
    std::map<std::string, std::string> names_;
    std::map<std::string, int> counts_;
    std::vector<std::u16string> faces_;
};

// tinyxml2 treats a prefixed name as plain text and checks no namespace, so a prefix used in
// content.xml or styles.xml without an entry here would go unnoticed until a reader rejects the
// part. The manifest declares its own namespace.
void OdtRootNamespaces(XMLElement* root)
{
    static constexpr const char* kNamespaces[][2] = {
        {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
        {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
        {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"}};
    for (const auto& ns : kNamespaces)
        root->SetAttribute(ns[0], ns[1]);
    root->SetAttribute("office:version", kOdtVersion);
}

// Appends `text` to `parent`: runs of spaces beyond the first become text:s, tabs text:tab,
// CR LF, CR and LF a line break; other control characters and lone surrogates are dropped.
void OdtAppendText(XMLDocument& doc, XMLElement* parent, const std::u16string& text)
{
    // Collects ordinary characters so that a stretch of text becomes one text node. It has to be
    // flushed before each element is inserted, or the text would end up behind that element.
    std::u16string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        parent->InsertEndChild(doc.NewText(OdtUtf8(pending).c_str()));
        pending.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // ODF readers collapse a run of white space to one space, so just a single space right
        // after other text may stay a character. For "a", three spaces, "b" the first space is
        // kept in "a " and the other two become one text:s with a count of 2.
        if (c == u' ' && !pending.empty() && pending.back() != u' ') {
            pending += c;
            continue;
        }
        // Also reached with nothing pending: at the start of a run, or after a tab or line break.
        // Such a space becomes an element even when single, since it could otherwise be collapsed
        // into a space ending the previous span.
        if (c == u' ') {
            size_t n = 1;
            while (i + n < text.size() && text[i + n] == u' ')
                ++n;
            flush();
            XMLElement* s = parent->InsertNewChildElement("text:s");
            // A text:s without a count stands for one space, so the attribute is needed from two
            // upwards.
            if (n > 1) s->SetAttribute("text:c", int(n));
            // The loop's own increment takes the last space of the run, hence n - 1.
            i += n - 1;
        } else if (c == u'\t') {
            flush();
            parent->InsertNewChildElement("text:tab");
        } else if (c == u'\r' || c == u'\n') {
            flush();
            parent->InsertNewChildElement("text:line-break");
            // Skips the LF of a CR LF pair, which would otherwise give two line breaks. LF
            // followed by CR still counts as two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            // Not a character XML 1.0 can carry.
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate is kept only together with its low one, and both units are consumed
            // here. Half a pair has no valid UTF-8 form. A high surrogate at the end of the text
            // is dropped by the same test.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                pending += c;
                pending += text[++i];
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low surrogate without its high one.
        } else {
            pending += c;
        }
    }
    // Writes what follows the last element; without it, text that ends in ordinary characters
    // would lose its tail.
    flush();
}

// State shared by the writers during one OdtContent call. The references point to that call's
// locals and to the caller's document. The counters run across the whole body, including pictures
// inside table cells, so table and frame names stay unique in the document.
struct OdtContext {
    XMLDocument& doc;
    OdtStyles& styles;
    const Document& document;
    int tables = 0;
    int frames = 0;
};

// `width` is the room the paragraph stands in, the text width in the body or the inner cell width
// in a table, and limits its pictures. Runs are written in order into one text:p. An empty run
// list still leaves an empty paragraph.
void OdtWriteParagraph(OdtContext& ctx, XMLElement* parent, const Paragraph& p, double width)
{
    XMLElement* element = parent->InsertNewChildElement("text:p");
    element->SetAttribute("text:style-name", ctx.styles.Paragraph(p).c_str());
    for (const Run& run : p.runs) {
        // A picture index of 0 or more makes the run a picture, and its text and format are not
        // used. The index counts from zero into the document's pictures and must be below their
        // number; a negative one marks a text run.
        if (run.picture >= 0) {
            const Picture& picture = ctx.document.pictures[size_t(run.picture)];
            // At its own size, made smaller to fit the width it stands in.
            const double scale = picture.widthPt > width ? width / picture.widthPt : 1.0;
            XMLElement* frame = element->InsertNewChildElement("draw:frame");
            frame->SetAttribute("draw:style-name", ctx.styles.Graphic().c_str());
            frame->SetAttribute("draw:name", ("Picture" + std::to_string(++ctx.frames)).c_str());
            frame->SetAttribute("text:anchor-type", "as-char");
            // Both sides use the same factor, so the proportions hold: a picture of 600 x 300
            // points in a width of 415.276 is written as 415.276 x 207.638. A narrower picture is
            // not enlarged.
            frame->SetAttribute("svg:width", OdtPt(picture.widthPt * scale).c_str());
            frame->SetAttribute("svg:height", OdtPt(picture.heightPt * scale).c_str());
            // Relies on the counter having been raised for the name just above: the first frame is
            // "Picture1" with z-index 0.
            frame->SetAttribute("draw:z-index", ctx.frames - 1);
            XMLElement* image = frame->InsertNewChildElement("draw:image");
            // Index 0 gives "Pictures/1." plus the extension. OdtManifest and OdtPackage build the
            // same name on their own, so a change to the scheme has to be made in all three
            // places, or the picture is not found.
            image->SetAttribute("xlink:href",
                                ("Pictures/" + std::to_string(run.picture + 1) + "." + picture.extension).c_str());
            image->SetAttribute("xlink:type", "simple");
            image->SetAttribute("xlink:show", "embed");
            image->SetAttribute("xlink:actuate", "onLoad");
            continue;
        }
        XMLElement* span = element->InsertNewChildElement("text:span");
        span->SetAttribute("text:style-name", ctx.styles.Text(run.format).c_str());
        OdtAppendText(ctx.doc, span, run.text);
    }
}

// Style 0 means no line. Every other style code gives the same thin solid line, in the indexed
// colour.
std::string OdtBorder(int32_t style, int32_t colour)
{
    if (style == 0) return "none";
    return std::string("0.5pt solid ") + OdtIndexColour(colour);
}

// Walks the rows while counting grid columns rather than cells, because a cell may span several.
// The count decides which borders lie on the table's edge, how wide the cell is, and how many
// covered cells the row needs.
void OdtWriteTable(OdtContext& ctx, XMLElement* parent, const Table& table)
{
    const double width = OdtTextWidth(ctx.document.page);
    const std::string name = ctx.styles.Table(++ctx.tables, width, table.columns);
    XMLElement* element = parent->InsertNewChildElement("table:table");
    element->SetAttribute("table:name", name.c_str());
    element->SetAttribute("table:style-name", name.c_str());
    XMLElement* columns = element->InsertNewChildElement("table:table-column");
    columns->SetAttribute("table:style-name", (name + ".C").c_str());
    columns->SetAttribute("table:number-columns-repeated", table.columns);
    const TableBorders& b = table.borders;
    const std::string outside = OdtBorder(b.outsideStyle, b.outsideColour),
                      inside = OdtBorder(b.insideStyle, b.insideColour);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        XMLElement* row = element->InsertNewChildElement("table:table-row");
        int column = 0;
        for (const Cell& cell : table.rows[r].cells) {
            // The span counts: in four columns, a third cell that starts at column 2 and spans two
            // reaches 4 and so takes the outside border on its right.
            const bool last = column + cell.span >= table.columns;
            XMLElement* c = row->InsertNewChildElement("table:table-cell");
            c->SetAttribute(
                "table:style-name",
                ctx.styles
                    .Cell(column == 0 ? outside : inside, last ? outside : inside, r == 0 ? outside : inside,
                          r + 1 == table.rows.size() ? outside : inside, cell.verticalAlignment)
                    .c_str());
            c->SetAttribute("office:value-type", "string");
            if (cell.span > 1) c->SetAttribute("table:number-columns-spanned", cell.span);
            // Room for content after padding on both sides. A cell spanning two of four columns in
            // a width of 415.276 has 207.638 - 10.8 = 196.838 points, and a wider picture is
            // scaled down to that.
            const double cellWidth = width * cell.span / table.columns - 2 * kOdtCellPaddingPt;
            for (const Paragraph& p : cell.paragraphs)
                OdtWriteParagraph(ctx, c, p, cellWidth);
            // ODF wants a place for every grid column in a row, so each column hidden by a span
            // gets a covered cell right after the spanning one.
            for (int k = 1; k < cell.span; ++k)
                row->InsertNewChildElement("table:covered-table-cell");
            column += cell.span;
        }
        // A row left short by merges is filled so every row has the table's columns.
        for (; column < table.columns; ++column)
            row->InsertNewChildElement("table:covered-table-cell");
    }
}

// Prints in compact mode: indentation or line breaks added between elements could show up as
// spaces in paragraphs. CStrSize counts the terminating zero, which must not get into the part, so
// one byte is taken off.
std::string OdtPrint(const XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    return std::string(printer.CStr(), size_t(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// The style:font-name attributes refer to a face by the style:name declared here, so both are the
// plain face name. Each of the two XML parts carries its own declarations.
void OdtFontFaces(XMLElement* decls, const std::vector<std::u16string>& faces)
{
    for (const std::u16string& face : faces) {
        XMLElement* f = decls->InsertNewChildElement("style:font-face");
        const std::string name = OdtUtf8(face);
        f->SetAttribute("style:name", name.c_str());
        f->SetAttribute("svg:font-family", name.c_str());
    }
}

// Builds content.xml and hands back the faces it used, which styles.xml declares too. The sections
// are created empty in the order the ODF schema asks for; writing the body then fills the
// automatic styles that stand before it.
std::string OdtContent(const Document& document, std::vector<std::u16string>* faces)
{
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("office:document-content");
    doc.InsertEndChild(root);
    OdtRootNamespaces(root);
    XMLElement* decls = root->InsertNewChildElement("office:font-face-decls");
    XMLElement* automatic = root->InsertNewChildElement("office:automatic-styles");
    XMLElement* text = root->InsertNewChildElement("office:body")->InsertNewChildElement("office:text");
    OdtStyles styles(automatic);
    OdtContext ctx{doc, styles, document};
    const double width = OdtTextWidth(document.page);
    for (const Block& block : document.body) {
        if (const Paragraph* p = std::get_if<Paragraph>(&block))
            OdtWriteParagraph(ctx, text, *p, width);
        else
            OdtWriteTable(ctx, text, std::get<Table>(block));
    }
    // Has to come after the body loop, as the faces are not known earlier. The element was
    // inserted up front, so the declarations still stand before the styles.
    OdtFontFaces(decls, styles.Faces());
    *faces = styles.Faces();
    return OdtPrint(doc);
}

std::string OdtStylesPart(const PageSetup& page, const std::vector<std::u16string>& faces)
{
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("office:document-styles");
    doc.InsertEndChild(root);
    OdtRootNamespaces(root);
    OdtFontFaces(root->InsertNewChildElement("office:font-face-decls"), faces);
    XMLElement* standard = root->InsertNewChildElement("office:styles")->InsertNewChildElement("style:style");
    standard->SetAttribute("style:name", "Standard");
    standard->SetAttribute("style:family", "paragraph");
    standard->SetAttribute("style:class", "text");
    standard->InsertNewChildElement("style:paragraph-properties")->SetAttribute("fo:margin-top", "0pt");

    // The page reaches the document through a chain of names: the master page "Standard" points to
    // the layout "pm1", which holds size and margins. Both uses of "pm1" must match, or the page
    // settings have no effect.
    XMLElement* layout =
        root->InsertNewChildElement("office:automatic-styles")->InsertNewChildElement("style:page-layout");
    layout->SetAttribute("style:name", "pm1");
    XMLElement* props = layout->InsertNewChildElement("style:page-layout-properties");
    // The size is already turned for landscape, so width and height are written as they come; the
    // orientation attribute below describes the same turn and does not add another.
    const QSizeF size = OdtPageSizeMm(page);
    props->SetAttribute("fo:page-width", (OdtNumber(size.width()) + "mm").c_str());
    props->SetAttribute("fo:page-height", (OdtNumber(size.height()) + "mm").c_str());
    props->SetAttribute("style:print-orientation", page.orientation == 1 ? "landscape" : "portrait");
    props->SetAttribute("fo:margin-top", OdtPt(page.topMargin).c_str());
    props->SetAttribute("fo:margin-bottom", OdtPt(page.bottomMargin).c_str());
    props->SetAttribute("fo:margin-left", OdtPt(page.leftMargin).c_str());
    props->SetAttribute("fo:margin-right", OdtPt(page.rightMargin).c_str());

    XMLElement* master =
        root->InsertNewChildElement("office:master-styles")->InsertNewChildElement("style:master-page");
    master->SetAttribute("style:name", "Standard");
    master->SetAttribute("style:page-layout-name", "pm1");
    return OdtPrint(doc);
}

std::string OdtManifest(const Document& document)
{
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("manifest:manifest");
    doc.InsertEndChild(root);
    root->SetAttribute("xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    root->SetAttribute("manifest:version", kOdtVersion);
    // The root entry "/" stands for the package as a whole, so it alone carries the version and
    // the document's media type. The other entries describe single parts by their path in the zip.
    auto entry = [&](const std::string& path, const std::string& type) {
        XMLElement* e = root->InsertNewChildElement("manifest:file-entry");
        e->SetAttribute("manifest:full-path", path.c_str());
        if (path == "/") e->SetAttribute("manifest:version", kOdtVersion);
        e->SetAttribute("manifest:media-type", type.c_str());
    };
    entry("/", kOdtMediaType);
    entry("content.xml", "text/xml");
    entry("styles.xml", "text/xml");
    for (size_t i = 0; i < document.pictures.size(); ++i)
        entry("Pictures/" + std::to_string(i + 1) + "." + document.pictures[i].extension,
              document.pictures[i].mediaType);
    return OdtPrint(doc);
}

// Drops one reference; libzip destroys the source when the last one is gone.
struct OdtZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
// Closes an archive without writing it. This covers the early returns in OdtZip, where adding or
// closing has failed.
struct OdtZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Zips the parts in order into memory; the first is stored, the rest deflated.
std::string OdtZip(const std::vector<std::pair<std::string, const std::string*>>& parts, std::string* error)
{
    // Collects errors from before an archive exists. Once it is open, messages come from the
    // archive itself, so this one is finished right after the opening.
    zip_error_t ze;
    zip_error_init(&ze);
    std::unique_ptr<zip_source_t, OdtZipSourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
    if (!buffer) {
        *error = std::string("zip: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return {};
    }
    // A second reference, because the opened archive takes one over and gives it up on closing or
    // discarding. Without it the buffer would be gone after zip_close, before the finished bytes
    // are read back.
    zip_source_keep(buffer.get());
    std::unique_ptr<zip_t, OdtZipDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze));
    if (!archive) {
        zip_source_free(buffer.get());  // the keep above
        *error = std::string("zip: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return {};
    }
    zip_error_fini(&ze);
    bool first = true;
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 leaves the bytes with the caller, and libzip reads them only in
        // zip_close. The strings behind `parts` therefore have to live and stay unchanged until
        // then.
        zip_source_t* source = zip_source_buffer(archive.get(), bytes->data(), bytes->size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful zip_file_add takes the source over; after a failed one it still belongs
            // to this function and has to be freed.
            if (source) zip_source_free(source);
            *error = std::string("zip: ") + zip_strerror(archive.get());
            return {};
        }
        // ODF asks for "mimetype" as the first entry and uncompressed, so that the file type can
        // be recognised from fixed bytes near the start. The flag goes by position, so the caller
        // must put that part first.
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), first ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) !=
            0) {
            *error = std::string("zip: ") + zip_strerror(archive.get());
            return {};
        }
        first = false;
    }
    // The zip is actually produced here. On success libzip has freed the archive, so the pointer
    // is released without discarding; on failure the archive still exists and its owner discards
    // it on return.
    if (zip_close(archive.get()) != 0) {
        *error = std::string("zip: ") + zip_strerror(archive.get());
        return {};
    }
    (void)archive.release();
    zip_stat_t st;
    zip_stat_init(&st);
    std::string out;
    // Rereads the package from the kept source. The size must be known to allocate the result, and
    // a read of any other length counts as a failure, so no cut-off package is returned.
    if (zip_source_stat(buffer.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer.get()) != 0) {
        *error = "zip: the package cannot be read back";
        return {};
    }
    out.resize(size_t(st.size));
    const zip_int64_t read = zip_source_read(buffer.get(), out.data(), st.size);
    zip_source_close(buffer.get());
    if (read < 0 || zip_uint64_t(read) != st.size) {
        *error = "zip: the package cannot be read back";
        return {};
    }
    return out;
}

}  // namespace

// Returns the bytes of the package, or an empty string on failure, with the reason in `error`
// unless that is null. The content has to be built before the styles part, which needs its list of
// faces.
std::string OdtPackage(const Document& document, std::string* error)
{
    std::string why;
    std::vector<std::u16string> faces;
    const std::string mimetype = kOdtMediaType;
    const std::string content = OdtContent(document, &faces);
    const std::string styles = OdtStylesPart(document.page, faces);
    const std::string manifest = OdtManifest(document);
    std::vector<std::string> pictureNames;
    // Holds pointers, not copies: the generated parts are locals of this function and the picture
    // bytes stay in `document`, and both outlast the OdtZip call. "mimetype" must remain the first
    // entry.
    std::vector<std::pair<std::string, const std::string*>> parts = {{"mimetype", &mimetype},
                                                                     {"content.xml", &content},
                                                                     {"styles.xml", &styles},
                                                                     {"META-INF/manifest.xml", &manifest}};
    for (size_t i = 0; i < document.pictures.size(); ++i)
        parts.emplace_back("Pictures/" + std::to_string(i + 1) + "." + document.pictures[i].extension,
                           &document.pictures[i].bytes);
    std::string package = OdtZip(parts, &why);
    if (package.empty() && error) *error = why.empty() ? "zip: the package cannot be made" : why;
    return package;
}

}  // namespace ecgword

// The ECG report document through the C entry of VelmoraEcgWord, opened by name from the program
// folder as a caller would: 22 report lines and a page of PTB s0010_re drawn by EcgCanvas give a
// package that unzip, xmllint and python3-odf accept, whose content and page are read back
// here; the signature rule; the refusals that leave nothing behind; the page of each paper code.
// The desktop opener and the message box are replaced by hooks that record what they are given.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <VelmoraEcgWord/VelmoraEcgWord.h>

#include <IGdiPlus.h>
#include <IGraphics.h>
#include <platform/Library.h>
#include <platform/Process.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

QString ArtefactDir() {
  const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
  QDir().mkpath(dir);
  return dir;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 3 x 4 page of the first 10 s of PTB s0010_re at 25 mm/s and 10 mm/mV on ECG paper, drawn
// by EcgCanvas at 150 dpi and kept as a PNG artefact. Empty when the record or the painter is
// missing.
fs::path EcgPicture() {
  static fs::path made;
  if (!made.empty()) return made;
  wfdb::Header header;
  std::vector<std::vector<int32_t>> samples;
  std::string error;
  const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
  if (!wfdb::ReadSignals(hea, &header, &samples, &error, 0, 10000) || samples.size() < 12) {
    ADD_FAILURE() << error;
    return {};
  }
  const int rate = int(header.frequency), unitsPerMv = int(header.signals[0].gain);
  std::vector<std::vector<int16_t>> leads(12);
  for (size_t l = 0; l < 12; ++l)
    for (int32_t v : samples[l]) leads[l].push_back(int16_t(std::clamp(v - header.signals[l].baseline, -32768, 32767)));

  constexpr int kDpi = 150;
  const float mm = kDpi / 25.4f;
  QImage image(int(260 * mm), int(130 * mm), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  image.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
  IGdiPlus* gdi = GetGdiPlus();
  if (!gdi || gdi->Startup() != 0) {
    ADD_FAILURE() << "EcgCanvas did not start";
    return {};
  }
  {
    platform::ui::DeviceContext dc(&image);
    IGraphics* g = gdi->CreateGraphicsOnDC(&dc);
    const RECT grid{int(5 * mm), int(5 * mm), int(255 * mm), int(125 * mm)};
    EXPECT_EQ(g->DrawPaperGrid(grid, 1, RGB(255, 192, 192), 0, 0, 2, RGB(255, 128, 128), 1), 0);
    static const char16_t* kNames[12] = {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF",
                                         u"V1", u"V2", u"V3", u"V4", u"V5", u"V6"};
    SLeadCell cells[12]{};
    const int perColumn = rate * 5 / 2;  // 2.5 s per column
    for (int i = 0; i < 12; ++i) {
      const int row = i % 3, column = i / 3;
      SLeadCell& c = cells[i];
      c.Left = float(grid.left);
      c.Right = float(grid.right);
      c.TraceStart = c.Left + 5 * mm;
      c.Top = grid.top + row * 40 * mm;
      c.Bottom = c.Top + 40 * mm;
      c.Baseline = c.Top + 25 * mm;
      c.Samples = leads[size_t(i)].data();
      c.SampleCount = int(leads[size_t(i)].size());
      c.First = column * perColumn;
      c.Last = (column + 1) * perColumn;
      c.Continued = column > 0;
      std::copy(kNames[i], kNames[i] + std::char_traits<char16_t>::length(kNames[i]), c.Name);
    }
    SWaveStyle style{};
    style.Speed = 25;
    style.Gain = 10;
    style.LineWidth = 2;
    style.LabelFont.Size = 9;
    std::copy_n(u"Arial", 5, style.LabelFont.Face);
    EXPECT_GE(g->DrawLeadTraces(cells, 12, &style, rate, unitsPerMv, 0, 0), 0);
    g->Release();
  }
  (void)gdi->Shutdown();
  gdi->Release();
  // Each test process draws its own copy (tests run in parallel); the artefact is replaced
  // whole, so a reader never sees half a picture.
  static QTemporaryDir own;
  const QString file = own.filePath(QStringLiteral("s0010_re_page.png"));
  if (!image.save(file)) ADD_FAILURE() << "cannot save " << file.toStdString();
  QSaveFile artefact(ArtefactDir() + QStringLiteral("/s0010_re_page.png"));
  if (!artefact.open(QIODevice::WriteOnly) || !image.save(&artefact, "PNG") || !artefact.commit())
    ADD_FAILURE() << "cannot keep the artefact";
  made = fs::path(file.toStdString());
  return made;
}

// The entries of a package, in order, with their bytes and compression.
struct ZipEntry {
  std::string name;
  std::string bytes;
  int32_t compression = -1;
};

std::vector<ZipEntry> ReadPackage(const fs::path& path) {
  std::vector<ZipEntry> entries;
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) return entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) break;
    ZipEntry entry{st.name, std::string(size_t(st.size), '\0'), st.comp_method};
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!file || zip_fread(file, entry.bytes.data(), st.size) != zip_int64_t(st.size)) entry.bytes.clear();
    if (file) zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_discard(archive);
  return entries;
}

const ZipEntry* Find(const std::vector<ZipEntry>& entries, const std::string& name) {
  for (const ZipEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Every element below `root` named `name`, in document order.
void Collect(XMLElement* root, const char* name, std::vector<XMLElement*>* out) {
  for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string(e->Name()) == name) out->push_back(e);
    Collect(e, name, out);
  }
}
std::vector<XMLElement*> All(XMLElement* root, const char* name) {
  std::vector<XMLElement*> out;
  Collect(root, name, &out);
  return out;
}

std::string Attr(const XMLElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? v : "";
}

// The text of a paragraph or span as a reader sees it (text:s counted as spaces).
std::string TextOf(const XMLElement* e) {
  std::string out;
  for (const tinyxml2::XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
    if (const tinyxml2::XMLText* t = n->ToText()) {
      out += t->Value();
    } else if (const XMLElement* c = n->ToElement()) {
      if (std::string(c->Name()) == "text:s") out += std::string(size_t(std::max(1, c->IntAttribute("text:c", 1))), ' ');
      else if (std::string(c->Name()) == "text:line-break") out += "\n";
      else if (std::string(c->Name()) == "text:tab") out += "\t";
      else out += TextOf(c);
    }
  }
  return out;
}

// content.xml read back, with its automatic styles by name.
struct Content {
  XMLDocument doc;
  std::map<std::string, XMLElement*> styles;
  XMLElement* body = nullptr;
  std::vector<XMLElement*> tables;

  bool Load(const std::string& xml) {
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    XMLElement* root = doc.RootElement();
    if (XMLElement* automatic = root->FirstChildElement("office:automatic-styles"))
      for (XMLElement* s = automatic->FirstChildElement("style:style"); s; s = s->NextSiblingElement("style:style"))
        styles[Attr(s, "style:name")] = s;
    body = root->FirstChildElement("office:body")->FirstChildElement("office:text");
    for (XMLElement* e = body->FirstChildElement(); e; e = e->NextSiblingElement())
      if (std::string(e->Name()) == "table:table") tables.push_back(e);
    return body != nullptr;
  }
  std::string Property(const XMLElement* e, const char* styleAttr, const char* props, const char* name) {
    auto it = styles.find(Attr(e, styleAttr));
    if (it == styles.end()) return "<no style>";
    return Attr(it->second->FirstChildElement(props), name);
  }
  std::string Align(const XMLElement* p) {
    return Property(p, "text:style-name", "style:paragraph-properties", "fo:text-align");
  }
  std::string Text(const XMLElement* span, const char* name) {
    return Property(span, "text:style-name", "style:text-properties", name);
  }
  std::string CellProp(const XMLElement* cell, const char* name) {
    return Property(cell, "table:style-name", "style:table-cell-properties", name);
  }
  static std::vector<XMLElement*> Rows(XMLElement* table) { return All(table, "table:table-row"); }
  static std::vector<XMLElement*> Cells(XMLElement* row) {
    std::vector<XMLElement*> out;
    for (XMLElement* c = row->FirstChildElement("table:table-cell"); c; c = c->NextSiblingElement("table:table-cell"))
      out.push_back(c);
    return out;
  }
};

int RunTool(const QString& program, const QStringList& args, QString* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return -2;
  if (output) *output = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class EcgWord : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(library_.Open("VelmoraEcgWord", QUENTA_PLUGIN_FOLDER)) << library_.LastError();
    generate_ = library_.Function<GenerateECGReportWordFn>("GenerateECGReportWord");
    ASSERT_NE(generate_, nullptr);
    platform::SetDesktopOpener([this](const fs::path& target) {
      opened_.push_back(target);
      openedExisting_.push_back(fs::exists(target));
      return true;
    });
    platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
      boxes_.push_back(r);
      return 1;
    });
    ASSERT_TRUE(dir_.isValid());
    picture_ = EcgPicture();
    ASSERT_FALSE(picture_.empty());
  }
  void TearDown() override {
    platform::SetDesktopOpener({});
    platform::ui::SetMessageBoxHook({});
  }

  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    lines.push_back(u"静息心电图报告 & <ECG>");
    for (int i = 1; i < 22; ++i) lines.push_back(u"L" + std::u16string(QString::number(i).toStdU16String()));
    lines[1] = u"姓名: 张三";
    lines[2] = u"  two leading, three   inside\tand a tab";
    lines[4] = u"ID < 42 & more";
    lines[16] = u"窦性心律  normal ECG";
    lines[17] = u"医师:";
    lines[18] = u"";
    lines[19] = u"";
    return lines;
  }

  int32_t Generate(const fs::path& path, const std::vector<std::u16string>& lines, int orientation, int paper,
                   const fs::path& picture) {
    const std::u16string p = QString::fromStdString(path.string()).toStdU16String();
    const std::u16string pic = QString::fromStdString(picture.string()).toStdU16String();
    std::vector<const char16_t*> pointers;
    for (const std::u16string& l : lines) pointers.push_back(l.c_str());
    return generate_(p.c_str(), pointers.data(), int32_t(pointers.size()), orientation, paper, pic.c_str());
  }

  fs::path Path(const char* name) const { return fs::path(dir_.filePath(QString::fromUtf8(name)).toStdString()); }

  platform::Library library_;
  GenerateECGReportWordFn generate_ = nullptr;
  QTemporaryDir dir_;
  fs::path picture_;
  std::vector<fs::path> opened_;
  std::vector<bool> openedExisting_;
  std::vector<platform::ui::MessageBoxRequest> boxes_;
};

TEST_F(EcgWord, ReportPackagePassesTheOutsideToolsAndHoldsTheReport) {
  const fs::path out = Path("report.odt");
  ASSERT_EQ(Generate(out, Lines(), 1, 9, picture_), kEcgWordSaved);
  EXPECT_TRUE(boxes_.empty());
  // Shown with the desktop's opener once, after it was saved.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], out);
  EXPECT_TRUE(openedExisting_[0]);

  QString said;
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QString::fromStdString(out.string())}, &said), 0)
      << said.toStdString();
  const std::vector<ZipEntry> entries = ReadPackage(out);
  ASSERT_GE(entries.size(), 5u);
  // The package's media type comes first and stored, as readers sniff it.
  EXPECT_EQ(entries[0].name, "mimetype");
  EXPECT_EQ(entries[0].compression, ZIP_CM_STORE);
  EXPECT_EQ(entries[0].bytes, "application/vnd.oasis.opendocument.text");
  EXPECT_EQ(ReadFile(out).substr(30, 8), "mimetype");
  for (const char* part : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
    const ZipEntry* e = Find(entries, part);
    ASSERT_NE(e, nullptr) << part;
    const QString file = dir_.filePath(QStringLiteral("part.xml"));
    std::ofstream(file.toStdString(), std::ios::binary) << e->bytes;
    EXPECT_EQ(RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &said), 0)
        << part << ": " << said.toStdString();
  }
  EXPECT_EQ(RunTool(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys; from odf.opendocument import load; from odf import table, text; "
                                    "d = load(sys.argv[1]); "
                                    "assert len(d.getElementsByType(table.Table)) == 3; "
                                    "assert len(d.getElementsByType(text.P)) > 10"),
                     QString::fromStdString(out.string())},
                    &said),
            0)
      << said.toStdString();

  // The ECG picture's bytes are in the package, as the manifest says.
  const ZipEntry* picture = Find(entries, "Pictures/1.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->bytes, ReadFile(picture_));
  EXPECT_NE(Find(entries, "META-INF/manifest.xml")->bytes.find("\"Pictures/1.png\" manifest:media-type=\"image/png\""),
            std::string::npos);

  Content c;
  ASSERT_TRUE(c.Load(Find(entries, "content.xml")->bytes));
  // Title: centred, bold 20-pt Arial, the escaped characters back as they were.
  XMLElement* title = c.body->FirstChildElement("text:p");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(TextOf(title), "静息心电图报告 & <ECG>");
  EXPECT_EQ(c.Align(title), "center");
  XMLElement* titleSpan = title->FirstChildElement("text:span");
  EXPECT_EQ(c.Text(titleSpan, "style:font-name"), "Arial");
  EXPECT_EQ(c.Text(titleSpan, "fo:font-size"), "20pt");
  EXPECT_EQ(c.Text(titleSpan, "fo:font-weight"), "bold");

  ASSERT_EQ(c.tables.size(), 3u);
  // Header: 1 x 4, white lines, cells 1-3 left and 4 right, 9.5-pt regular Arial.
  {
    const auto rows = Content::Rows(c.tables[0]);
    ASSERT_EQ(rows.size(), 1u);
    const auto cells = Content::Cells(rows[0]);
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "header cell " << i + 1);
      XMLElement* p = cells[size_t(i)]->FirstChildElement("text:p");
      EXPECT_EQ(TextOf(p), QString::fromStdU16String(Lines()[size_t(i + 1)]).toStdString());
      EXPECT_EQ(c.Align(p), i < 3 ? "left" : "right");
      EXPECT_EQ(c.Text(p->FirstChildElement("text:span"), "fo:font-size"), "9.5pt");
      EXPECT_EQ(c.Text(p->FirstChildElement("text:span"), "fo:font-weight"), "normal");
      for (const char* side : {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"})
        EXPECT_EQ(c.CellProp(cells[size_t(i)], side), "0.5pt solid #ffffff") << side;
    }
  }
  // Measurement table: 5 x 4 in black lines; row 3 spans cells 3-4, row 4 the picture, row 5 line 16.
  {
    XMLElement* table = c.tables[1];
    EXPECT_EQ(Attr(table->FirstChildElement("table:table-column"), "table:number-columns-repeated"), "4");
    const auto rows = Content::Rows(table);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<size_t> cellCounts = {4, 4, 3, 1, 1};
    for (size_t r = 0; r < 5; ++r) {
      const auto cells = Content::Cells(rows[r]);
      ASSERT_EQ(cells.size(), cellCounts[r]) << "row " << r + 1;
      for (XMLElement* cell : cells)
        for (const char* side : {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"})
          EXPECT_EQ(c.CellProp(cell, side), "0.5pt solid #000000") << "row " << r + 1 << " " << side;
    }
    for (size_t r = 0; r < 3; ++r) {
      const auto cells = Content::Cells(rows[r]);
      for (size_t k = 0; k < cells.size(); ++k) {
        const size_t line = 5 + 4 * r + k;
        EXPECT_EQ(TextOf(cells[k]->FirstChildElement("text:p")), "L" + std::to_string(line)) << "row " << r + 1;
        EXPECT_EQ(c.CellProp(cells[k], "style:vertical-align"), "middle");
        EXPECT_EQ(c.Text(cells[k]->FirstChildElement("text:p")->FirstChildElement("text:span"), "fo:font-size"), "9.5pt");
      }
    }
    // Row 3 reads lines 13 to 15 only; its third cell covers two columns.
    const auto row3 = Content::Cells(rows[2]);
    EXPECT_EQ(Attr(row3[2], "table:number-columns-spanned"), "2");
    EXPECT_EQ(All(rows[2], "table:covered-table-cell").size(), 1u);
    const auto row4 = Content::Cells(rows[3]);
    EXPECT_EQ(Attr(row4[0], "table:number-columns-spanned"), "4");
    const auto images = All(row4[0], "draw:image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(Attr(images[0], "xlink:href"), "Pictures/1.png");
    // The 260 x 130 mm picture keeps its size in the A4-landscape cell, which is wider.
    XMLElement* frame = images[0]->Parent()->ToElement();
    EXPECT_NEAR(frame->DoubleAttribute("svg:width"), 260 * 72 / 25.4, 0.5);
    EXPECT_NEAR(frame->DoubleAttribute("svg:height"), 130 * 72 / 25.4, 0.5);
    const auto row5 = Content::Cells(rows[4]);
    EXPECT_EQ(Attr(row5[0], "table:number-columns-spanned"), "4");
    // Line 16 with line 17 typed right behind it (no signature picture, empty line 18): centred.
    XMLElement* p5 = row5[0]->FirstChildElement("text:p");
    EXPECT_EQ(TextOf(p5), "窦性心律  normal ECG医师:");
    EXPECT_EQ(c.Align(p5), "center");
  }
  // Footer: 1 x 2, its second cell right-aligned.
  {
    const auto rows = Content::Rows(c.tables[2]);
    ASSERT_EQ(rows.size(), 1u);
    const auto cells = Content::Cells(rows[0]);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(TextOf(cells[0]->FirstChildElement("text:p")), "L20");
    EXPECT_EQ(c.Align(cells[0]->FirstChildElement("text:p")), "left");
    EXPECT_EQ(TextOf(cells[1]->FirstChildElement("text:p")), "L21");
    EXPECT_EQ(c.Align(cells[1]->FirstChildElement("text:p")), "right");
  }

  // The page: A4 landscape with 40.7-pt margins.
  XMLDocument styles;
  ASSERT_EQ(styles.Parse(Find(entries, "styles.xml")->bytes.c_str()), tinyxml2::XML_SUCCESS);
  const auto layouts = All(styles.RootElement(), "style:page-layout-properties");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(Attr(layouts[0], "fo:page-width"), "297mm");
  EXPECT_EQ(Attr(layouts[0], "fo:page-height"), "210mm");
  EXPECT_EQ(Attr(layouts[0], "style:print-orientation"), "landscape");
  for (const char* margin : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
    EXPECT_EQ(Attr(layouts[0], margin), "40.7pt") << margin;

  // Rendered by the office suite where one is installed, for people to look at.
  if (RunTool(QStringLiteral("soffice"), {QStringLiteral("--version")}) == 0) {
    const QString pdfDir = ArtefactDir();
    QFile::remove(pdfDir + QStringLiteral("/report.odt"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(out.string()), pdfDir + QStringLiteral("/report.odt")));
    EXPECT_EQ(RunTool(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://") + dir_.filePath(QStringLiteral("lo")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), pdfDir, pdfDir + QStringLiteral("/report.odt")},
                      &said),
              0)
        << said.toStdString();
    EXPECT_EQ(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                   pdfDir + QStringLiteral("/report.pdf"),
                                                   pdfDir + QStringLiteral("/report_page")}),
              0);
  }
}

// Line 19 an existing picture, or missing with and without line 18.
TEST_F(EcgWord, SignatureFollowsTheRule) {
  const fs::path signature = Path("signature.png");
  {
    QImage sign(120, 40, QImage::Format_RGB32);
    sign.fill(Qt::black);
    ASSERT_TRUE(sign.save(QString::fromStdString(signature.string())));
  }
  struct Case {
    const char* name;
    std::u16string line18, line19;
    std::string text, align;
    size_t pictures;  // in row 5
  };
  const std::u16string sig = QString::fromStdString(signature.string()).toStdU16String();
  const Case cases[] = {
      {"picture", u"Dr. Wang", sig, "line16医师:", "center", 1},
      {"no picture, line 18", u"Dr. Wang", sig + u".missing", "line16医师:Dr. Wang", "right", 0},
      {"no picture, empty 18", u"", sig + u".missing", "line16医师:", "center", 0},
      {"empty 19, line 18", u" 2026-12-19", u"", "line16医师: 2026-12-19", "right", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::u16string> lines = Lines();
    lines[16] = u"line16";
    lines[18] = k.line18;
    lines[19] = k.line19;
    const fs::path out = Path("sign.odt");
    ASSERT_EQ(Generate(out, lines, 0, 9, picture_), kEcgWordSaved);
    const std::vector<ZipEntry> entries = ReadPackage(out);
    Content c;
    ASSERT_TRUE(c.Load(Find(entries, "content.xml")->bytes));
    ASSERT_EQ(c.tables.size(), 3u);
    XMLElement* row5 = Content::Rows(c.tables[1])[4];
    XMLElement* p = Content::Cells(row5)[0]->FirstChildElement("text:p");
    EXPECT_EQ(TextOf(p), k.text);
    EXPECT_EQ(c.Align(p), k.align);
    const auto images = All(row5, "draw:image");
    ASSERT_EQ(images.size(), k.pictures);
    if (k.pictures) {
      EXPECT_EQ(Attr(images[0], "xlink:href"), "Pictures/2.png");
      ASSERT_NE(Find(entries, "Pictures/2.png"), nullptr);
      EXPECT_EQ(Find(entries, "Pictures/2.png")->bytes, ReadFile(signature));
    }
  }
  EXPECT_TRUE(boxes_.empty());
}

// Every refusal leaves the path as it was (no file, or the old bytes), no temporary file beside
// it, no opener call, and one warning box with an empty caption.
TEST_F(EcgWord, RefusalsLeaveNothingBehind) {
  const fs::path notPicture = Path("ecg.png");
  std::ofstream(notPicture, std::ios::binary) << "not a picture at all";
  const fs::path locked = Path("locked");
  fs::create_directory(locked);
  const bool root = ::geteuid() == 0;
  ::chmod(locked.c_str(), 0500);

  std::vector<std::u16string> shortLines = Lines();
  shortLines.pop_back();
  std::vector<std::u16string> badSignature = Lines();
  badSignature[19] = QString::fromStdString(notPicture.string()).toStdU16String();
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    fs::path picture;
    fs::path out;
    bool existing;  // an older file is there and must keep its bytes
    int32_t result;
  };
  std::vector<Case> cases = {
      {"21 lines", shortLines, picture_, Path("a.odt"), false, kEcgWordTooFewLines},
      {"21 lines over a file", shortLines, picture_, Path("b.odt"), true, kEcgWordTooFewLines},
      {"missing picture", Lines(), Path("nope.png"), Path("c.odt"), true, kEcgWordBadPicture},
      {"not a picture", Lines(), notPicture, Path("d.odt"), false, kEcgWordBadPicture},
      {"signature not a picture", badSignature, picture_, Path("e.odt"), true, kEcgWordBadPicture},
      {"no such folder", Lines(), picture_, Path("none/f.odt"), false, kEcgWordWriteFailed},
      {"a folder as the path", Lines(), picture_, locked, false, kEcgWordWriteFailed},
  };
  // Root writes into a read-only folder anyway.
  if (!root) cases.push_back({"read-only folder", Lines(), picture_, locked / "g.odt", false, kEcgWordWriteFailed});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boxes_.clear();
    opened_.clear();
    if (k.existing) std::ofstream(k.out, std::ios::binary) << "old bytes";
    const auto before = std::distance(fs::directory_iterator(dir_.path().toStdString()), fs::directory_iterator());
    EXPECT_EQ(Generate(k.out, k.lines, 1, 9, k.picture), k.result);
    if (k.existing)
      EXPECT_EQ(ReadFile(k.out), "old bytes");
    else
      EXPECT_TRUE(!fs::exists(k.out) || fs::is_directory(k.out));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path().toStdString()), fs::directory_iterator()), before);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(boxes_[0].caption.isEmpty());
    EXPECT_EQ(boxes_[0].type & 0xF0u, platform::ui::MB_ICONWARNING);
    EXPECT_FALSE(boxes_[0].text.isEmpty());
  }
  // Null arguments are refused the same way.
  EXPECT_EQ(generate_(nullptr, nullptr, 0, 0, 9, nullptr), kEcgWordBadArgument);
  ::chmod(locked.c_str(), 0700);
}

// A caller linking the export class gets the document the C entry writes.
TEST_F(EcgWord, ExportClassWritesWhatTheEntryWrites) {
  const std::vector<std::u16string> lines = Lines();
  const fs::path byEntry = Path("entry.odt"), byClass = Path("class.odt");
  ASSERT_EQ(Generate(byEntry, lines, 1, 8, picture_), kEcgWordSaved);
  CVelmoraEcgWord writer;
  writer.GenerateECGReportWord(QString::fromStdString(byClass.string()).toStdU16String(), lines, 1, 8,
                               QString::fromStdString(picture_.string()).toStdU16String());
  const std::vector<ZipEntry> a = ReadPackage(byEntry), b = ReadPackage(byClass);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name;
  }
  EXPECT_EQ(opened_, (std::vector<fs::path>{byEntry, byClass}));
  // Its failures stay inside it too.
  writer.GenerateECGReportWord(QString::fromStdString(Path("short.odt").string()).toStdU16String(),
                               std::vector<std::u16string>(3), 0, 9, u"");
  EXPECT_FALSE(fs::exists(Path("short.odt")));
  EXPECT_EQ(boxes_.size(), 1u);
}

// Off the window application's thread there is no box: the failure goes to the log.
std::vector<std::string>* gEcgWordLog = nullptr;
void EcgWordLogHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (gEcgWordLog && type == QtWarningMsg) gEcgWordLog->push_back(message.toStdString());
}

TEST_F(EcgWord, FailureOffTheWindowThreadIsLogged) {
  std::vector<std::u16string> lines = Lines();
  lines.resize(21);
  std::vector<std::string> log;
  gEcgWordLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(EcgWordLogHandler);
  int32_t result = -1;
  std::thread([&] { result = Generate(Path("t.odt"), lines, 0, 9, picture_); }).join();
  qInstallMessageHandler(previous);
  gEcgWordLog = nullptr;
  EXPECT_EQ(result, kEcgWordTooFewLines);
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("22 lines"), std::string::npos) << log[0];
  EXPECT_FALSE(fs::exists(Path("t.odt")));
}

// The page of each paper code and orientation, from the system's one paper-code table; the ECG
// picture fitted into the picture row where the page is narrower than the picture.
TEST_F(EcgWord, PageFollowsPaperCodeAndOrientation) {
  struct Case {
    int paper, orientation;
    const char *width, *height, *print;
    double widthMm;
  };
  const Case cases[] = {
      {9, 0, "210mm", "297mm", "portrait", 210},   // A4
      {9, 1, "297mm", "210mm", "landscape", 297},
      {8, 0, "297mm", "420mm", "portrait", 297},   // A3
      {11, 1, "210mm", "148mm", "landscape", 210},  // A5
      {1, 0, "215.9mm", "279.4mm", "portrait", 215.9},  // Letter
      {77, 0, "210mm", "297mm", "portrait", 210},  // unknown: A4
      {9, 5, "210mm", "297mm", "portrait", 210},   // unknown orientation: portrait
  };
  const QImage picture(QString::fromStdString(picture_.string()));
  ASSERT_FALSE(picture.isNull());
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "paper " << k.paper << " orientation " << k.orientation);
    const fs::path out = Path("page.odt");
    ASSERT_EQ(Generate(out, Lines(), k.orientation, k.paper, picture_), kEcgWordSaved);
    XMLDocument styles;
    const std::vector<ZipEntry> entries = ReadPackage(out);
    ASSERT_EQ(styles.Parse(Find(entries, "styles.xml")->bytes.c_str()), tinyxml2::XML_SUCCESS);
    const auto layouts = All(styles.RootElement(), "style:page-layout-properties");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(Attr(layouts[0], "fo:page-width"), k.width);
    EXPECT_EQ(Attr(layouts[0], "fo:page-height"), k.height);
    EXPECT_EQ(Attr(layouts[0], "style:print-orientation"), k.print);
    Content c;
    ASSERT_TRUE(c.Load(Find(entries, "content.xml")->bytes));
    const auto frames = All(c.tables.at(1), "draw:frame");
    ASSERT_EQ(frames.size(), 1u);
    // The cell is the page less two 40.7-pt margins and two 5.4-pt paddings; the picture's own
    // size comes from its pixels and resolution.
    const double cell = k.widthMm * 72 / 25.4 - 2 * 40.7 - 2 * 5.4;
    const double natural = picture.width() * 72 / (picture.dotsPerMeterX() * 0.0254);
    const double shown = std::min(cell, natural);
    EXPECT_NEAR(frames[0]->DoubleAttribute("svg:width"), shown, 0.01);
    EXPECT_NEAR(frames[0]->DoubleAttribute("svg:height"), shown * picture.height() / picture.width(), 0.01);
  }
}

}  // namespace

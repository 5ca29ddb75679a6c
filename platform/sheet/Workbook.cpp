// The workbook package: its parts in a zip archive, the workbook part with the sheet list and
// defined names, the relationships and content types. Saving writes the parts that changed and
// copies the others from the loaded file.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <limits>
#include <set>

#include "platform/sheet/SheetData.h"
#include "platform/sheet/WriteSeam.h"

namespace plat::sheet {

namespace seam {
namespace {
qint64 g_failAfter = -1;
}
ScopedWriteFailure::ScopedWriteFailure(qint64 afterBytes) : m_previous(g_failAfter) { g_failAfter = afterBytes; }
ScopedWriteFailure::~ScopedWriteFailure() { g_failAfter = m_previous; }
bool WriteShouldFail(qint64 bytesSoFar) { return g_failAfter >= 0 && bytesSoFar > g_failAfter; }

namespace {
Limits g_limits;
}
struct ScopedLimits::Saved {
    Limits limits;
};
ScopedLimits::ScopedLimits(uint64_t partSize, uint64_t totalSize, int64_t parts, uint64_t memory, uint64_t token,
                           int seconds)
    : m_saved(new Saved{g_limits}) {
    if (seconds) g_limits.seconds = seconds;
    if (partSize) g_limits.partSize = partSize;
    if (totalSize) g_limits.totalSize = totalSize;
    if (parts) g_limits.parts = parts;
    if (memory) g_limits.memory = memory;
    if (token) g_limits.token = token;
}
ScopedLimits::~ScopedLimits() {
    g_limits = m_saved->limits;
    delete m_saved;
}
}  // namespace seam

const Limits& CurrentLimits() { return seam::g_limits; }

QString SizeText(uint64_t bytes) {
    if (bytes >= (uint64_t(1) << 30) && bytes % (uint64_t(1) << 30) == 0)
        return QStringLiteral("%1 GiB").arg(bytes >> 30);
    if (bytes >= (uint64_t(1) << 20)) return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return QStringLiteral("%1 KiB").arg((bytes + 1023) >> 10);
}

bool LoadBudget::Read(uint64_t bytes) {
    m_read += bytes;
    if (m_read <= m_limits.totalSize) return true;
    m_error = QStringLiteral("工作簿解压后超过 %1，无法读取").arg(SizeText(m_limits.totalSize));
    return false;
}

bool LoadBudget::Over() {
    m_error = QStringLiteral("工作簿的内容读入后超过 %1 内存，无法读取").arg(SizeText(m_limits.memory));
    return false;
}

namespace {

const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* kRelStrings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char* kRelOffice = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* kCtWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* kCtStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char* kCtStrings = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char* kCtWorkbook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";

pugi::xml_node ChildByLocal(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c : n.children())
        if (LocalName(c.name()) == local) return c;
    return {};
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string DirOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target relative to the folder of its source part, made a part name.
std::string Resolve(const std::string& baseDir, std::string_view target) {
    std::string path =
        (!target.empty() && target[0] == '/') ? std::string(target.substr(1)) : baseDir + std::string(target);
    std::vector<std::string> parts;
    size_t s = 0;
    while (s <= path.size()) {
        size_t e = path.find('/', s);
        if (e == std::string::npos) e = path.size();
        std::string seg = path.substr(s, e - s);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        s = e + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

std::string RelsPartOf(const std::string& part) {
    size_t slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

std::string Serialize(const pugi::xml_document& doc) { return XmlText(doc.document_element()); }

// The prefix an element uses for the relationships namespace ("r:"), declared when missing.
std::string RelPrefix(pugi::xml_node root) {
    for (pugi::xml_attribute a : root.attributes()) {
        std::string_view n = a.name();
        if (n.substr(0, 6) == "xmlns:" &&
            (std::string_view(a.value()) == kRelNs ||
             std::string_view(a.value()) == "http://purl.oclc.org/ooxml/officeDocument/relationships"))
            return std::string(n.substr(6)) + ":";
    }
    std::string p = "r";
    while (root.attribute(("xmlns:" + p).c_str())) p += "r";
    root.append_attribute(("xmlns:" + p).c_str()) = kRelNs;
    return p + ":";
}

QString SheetQuoted(const QString& name) {
    bool plain = !name.isEmpty();
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_' || c == '.') || c.unicode() > 127) plain = false;
    if (plain && !name[0].isDigit()) return name;
    QString q = name;
    q.replace('\'', QStringLiteral("''"));
    return '\'' + q + '\'';
}

}  // namespace

struct SourceZip {
    zip_t* z = nullptr;
    ~SourceZip() {
        if (z) zip_discard(z);
    }
};

// ---------------------------------------------------------------- reading parts

namespace {

QString PartTooLarge(uint64_t limit) {
    return QStringLiteral("工作簿中有超过 %1 的部分，无法读取").arg(SizeText(limit));
}

// The size a part claims, counted against the workbook's limits before it is read (a part that
// gives more than it claims is broken, so the claim bounds what is read).
bool StatPart(zip_t* z, zip_uint64_t index, LoadBudget& budget, zip_uint64_t& size, QString& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = QStringLiteral("工作簿文件已损坏");
        return false;
    }
    if (st.size > budget.limits().partSize) {
        error = PartTooLarge(budget.limits().partSize);
        return false;
    }
    if (!budget.Read(st.size)) {
        error = budget.Error();
        return false;
    }
    size = st.size;
    return true;
}

// A parsed document takes a few times the memory of its text.
bool HoldParsed(const std::string& text, LoadBudget& budget, QString& error) {
    if (budget.Hold(4 * uint64_t(text.size()))) return true;
    error = budget.Error();
    return false;
}

bool ParseXml(pugi::xml_document& doc, const std::string& text, const char* rootLocal, LoadBudget& budget,
              QString& error) {
    if (!HoldParsed(text, budget, error)) return false;
    // pugixml lets through some of what is not XML (a "<" in a value, an attribute twice); such a
    // part is refused here, as the worksheets are.
    if (!WellFormed(text)) {
        error = QStringLiteral("工作簿中有不是有效 XML 的部分");
        return false;
    }
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r || LocalName(doc.document_element().name()) != rootLocal) {
        error = QStringLiteral("工作簿文件的结构无法识别");
        return false;
    }
    return true;
}

// Streams one part through `use`, which reads with the function it is given.
bool StreamPart(zip_t* z, const std::string& name, LoadBudget& budget,
                const std::function<bool(const std::function<int64_t(char*, size_t)>&)>& use, QString& error) {
    zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
    if (idx < 0) {
        error = QStringLiteral("工作簿缺少部分：") + QString::fromStdString(name);
        return false;
    }
    zip_uint64_t size;
    if (!StatPart(z, zip_uint64_t(idx), budget, size, error)) return false;
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(idx), 0);
    if (!f) {
        error = QStringLiteral("工作簿文件已损坏");
        return false;
    }
    zip_uint64_t total = 0;
    bool broken = false;
    std::function<int64_t(char*, size_t)> read = [&](char* buf, size_t len) -> int64_t {
        zip_int64_t n = zip_fread(f, buf, len);
        if (n < 0) {
            broken = true;
            return -1;
        }
        total += zip_uint64_t(n);
        if (total > size) {
            broken = true;
            return -1;
        }
        return n;
    };
    bool ok = use(read);
    zip_fclose(f);
    if (broken) {
        error = QStringLiteral("工作簿文件已损坏或不完整");
        return false;
    }
    return ok;
}

bool ReadWhole(zip_t* z, const std::string& name, LoadBudget& budget, std::string& out, QString& error) {
    out.clear();
    return StreamPart(
        z, name, budget,
        [&](const std::function<int64_t(char*, size_t)>& read) {
            char buf[65536];
            for (;;) {
                int64_t n = read(buf, sizeof buf);
                if (n < 0) return false;
                if (n == 0) return true;
                out.append(buf, size_t(n));
            }
        },
        error);
}

// The entries of an archive, in its order.
std::vector<PartEntry> ListParts(zip_t* z) {
    std::vector<PartEntry> out;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, zip_uint64_t(i), 0);
        if (!name) continue;
        PartEntry e;
        e.name = name;
        e.fromSource = true;
        e.index = zip_uint64_t(i);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<Color> ReadThemeColors(const pugi::xml_document& doc) {
    std::vector<Color> out;
    pugi::xml_node scheme = doc.select_node("//*[local-name()='clrScheme']").node();
    for (pugi::xml_node c : scheme.children()) {
        pugi::xml_node v = c.first_child();
        const char* hex = nullptr;
        if (LocalName(v.name()) == "srgbClr") hex = v.attribute("val").value();
        else if (LocalName(v.name()) == "sysClr") hex = v.attribute("lastClr").value();
        uint32_t x = 0;
        if (hex) x = uint32_t(std::strtoul(hex, nullptr, 16));
        out.push_back(Color{x & 0xFFFFFF});
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- WorkbookData

void WorkbookData::InitNew() {
    source.reset();
    sheets.clear();
    strings = StringTable();
    styles.InitNew();
    workbookXml.load_string(
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets/><calcPr fullCalcOnLoad=\"1\"/></workbook>");
    wbPrefix.clear();
    workbookRels.load_string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    contentTypes.load_string(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    workbookPart = "xl/workbook.xml";
    stylesPart = "xl/styles.xml";
    sharedStringsPart = "xl/sharedStrings.xml";
    AddOverride("/" + workbookPart, kCtWorkbook);
    AddOverride("/" + stylesPart, kCtStyles);
    AddOverride("/" + sharedStringsPart, kCtStrings);
    AddRel(NewRelId(), kRelStyles, "styles.xml");
    AddRel(NewRelId(), kRelStrings, "sharedStrings.xml");
    parts.clear();
    for (const char* p : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                          "xl/styles.xml", "xl/sharedStrings.xml"}) {
        PartEntry e;
        e.name = p;
        parts.push_back(e);
    }
    parts[1].data = std::string(
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Relationships xmlns=\"") +
                    kPkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + kRelOffice +
                    "\" Target=\"xl/workbook.xml\"/></Relationships>";
    workbookChanged = relsChanged = typesChanged = true;
    activeTab = 0;
    path.clear();
    saved = false;
}

pugi::xml_node WorkbookData::WbChild(const char* local, bool create) {
    pugi::xml_node root = workbookXml.document_element();
    pugi::xml_node n = ChildByLocal(root, local);
    if (n || !create) return n;
    static const char* kOrder[] = {"fileVersion",    "fileSharing",
                                   "workbookPr",     "workbookProtection",
                                   "bookViews",      "sheets",
                                   "functionGroups", "externalReferences",
                                   "definedNames",   "calcPr",
                                   "oleSize",        "customWorkbookViews",
                                   "pivotCaches",    "smartTagPr",
                                   "smartTagTypes",  "webPublishing",
                                   "fileRecoveryPr", "webPublishObjects",
                                   "extLst"};
    const int count = int(sizeof(kOrder) / sizeof(kOrder[0]));
    auto order = [&](std::string_view l) {
        for (int i = 0; i < count; ++i)
            if (l == kOrder[i]) return i;
        return count;
    };
    int want = order(local);
    for (pugi::xml_node c : root.children())
        if (c.type() == pugi::node_element && order(LocalName(c.name())) > want)
            return root.insert_child_before(WbName(local).c_str(), c);
    return root.append_child(WbName(local).c_str());
}

int WorkbookData::IndexOf(const SheetData* s) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i]->d.get() == s) return int(i);
    return -1;
}

QString WorkbookData::FreeSheetName() const {
    for (int n = 1;; ++n) {
        QString name = QStringLiteral("Sheet%1").arg(n);
        bool used = false;
        for (const auto& s : sheets)
            if (s->d->name.compare(name, Qt::CaseInsensitive) == 0) used = true;
        if (!used) return name;
    }
}

std::string WorkbookData::NewRelId() {
    // Ids handed out but not yet in the list (a sheet added and saved later) count too. A file may
    // carry any number after "rId"; only the used names matter, so a huge one is merely skipped.
    std::set<std::string> used;
    int64_t best = 0;
    auto note = [&](std::string_view id) {
        used.insert(std::string(id));
        int64_t n = 0;
        if (id.substr(0, 3) == "rId" && ParseInt(id.substr(3), n) && n > best && n < (int64_t(1) << 40)) best = n;
    };
    for (pugi::xml_node r : workbookRels.document_element().children()) note(r.attribute("Id").value());
    for (const auto& s : sheets) note(s->d->rId);
    std::string id;
    do id = "rId" + std::to_string(++best);
    while (used.count(id));
    return id;
}

std::string WorkbookData::NewSheetPart() {
    std::set<std::string> used;
    for (const PartEntry& p : parts) used.insert(p.name);
    for (const auto& s : sheets) used.insert(s->d->part);
    for (int n = 1;; ++n) {
        std::string name = DirOf(workbookPart) + "worksheets/sheet" + std::to_string(n) + ".xml";
        if (!used.count(name)) return name;
    }
}

void WorkbookData::AddOverride(const std::string& part, const char* contentType) {
    pugi::xml_node root = contentTypes.document_element();
    for (pugi::xml_node o : root.children())
        if (LocalName(o.name()) == "Override" && part == o.attribute("PartName").value()) return;
    std::string_view rn = root.name();
    std::string prefix =
        rn.find(':') == std::string_view::npos ? std::string() : std::string(rn.substr(0, rn.find(':') + 1));
    pugi::xml_node o = root.append_child((prefix + "Override").c_str());
    o.append_attribute("PartName") = part.c_str();
    o.append_attribute("ContentType") = contentType;
    typesChanged = true;
}

void WorkbookData::RemoveOverride(const std::string& part) {
    pugi::xml_node root = contentTypes.document_element();
    for (pugi::xml_node o : root.children())
        if (LocalName(o.name()) == "Override" && part == o.attribute("PartName").value()) {
            root.remove_child(o);
            typesChanged = true;
            return;
        }
}

void WorkbookData::AddRel(const std::string& id, const char* type, const std::string& target) {
    pugi::xml_node root = workbookRels.document_element();
    std::string_view rn = root.name();
    std::string prefix =
        rn.find(':') == std::string_view::npos ? std::string() : std::string(rn.substr(0, rn.find(':') + 1));
    pugi::xml_node r = root.append_child((prefix + "Relationship").c_str());
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = target.c_str();
    relsChanged = true;
}

QString WorkbookData::DefinedName(int sheetIndex0, const char* name) const {
    pugi::xml_node names = const_cast<WorkbookData*>(this)->WbChild("definedNames", false);
    for (pugi::xml_node n : names.children())
        if (std::string_view(n.attribute("name").value()) == name &&
            n.attribute("localSheetId").as_int(-1) == sheetIndex0)
            return QString::fromUtf8(n.text().get());
    return {};
}

void WorkbookData::SetDefinedName(int sheetIndex0, const char* name, const QString& text) {
    pugi::xml_node names = WbChild("definedNames", false);
    for (pugi::xml_node n : names.children())
        if (std::string_view(n.attribute("name").value()) == name &&
            n.attribute("localSheetId").as_int(-1) == sheetIndex0) {
            names.remove_child(n);
            workbookChanged = true;
            break;
        }
    if (text.isEmpty()) {
        if (names && !names.first_child()) workbookXml.document_element().remove_child(names);
        return;
    }
    names = WbChild("definedNames", true);
    pugi::xml_node n = names.append_child(WbName("definedName").c_str());
    n.append_attribute("name") = name;
    n.append_attribute("localSheetId") = sheetIndex0;
    n.text().set(Utf8(text).c_str());
    workbookChanged = true;
}

void WorkbookData::GetPrintTitles(int sheetIndex0, int& r1, int& r2, int& c1, int& c2) const {
    r1 = r2 = c1 = c2 = 0;
    // "Sheet1!$A:$B,Sheet1!$1:$4": each piece is columns or rows.
    const QString text = DefinedName(sheetIndex0, "_xlnm.Print_Titles");
    if (text.isEmpty()) return;
    for (const QString& piece : text.split(',')) {
        QString ref = piece.mid(piece.lastIndexOf('!') + 1).remove('$');
        QStringList ends = ref.split(':');
        if (ends.size() != 2) continue;
        bool rowsA, rowsB;
        int a = ends[0].toInt(&rowsA), b = ends[1].toInt(&rowsB);
        if (rowsA && rowsB) {
            r1 = a;
            r2 = b;
        } else {
            int ca = ColumnNumber(ends[0]), cb = ColumnNumber(ends[1]);
            if (ca && cb) {
                c1 = ca;
                c2 = cb;
            }
        }
    }
}

void WorkbookData::SetPrintTitles(int sheetIndex0, const QString& sheetName, int r1, int r2, int c1, int c2) {
    QStringList pieces;
    const QString q = SheetQuoted(sheetName);
    if (c1 > 0 && c2 >= c1) pieces << QStringLiteral("%1!$%2:$%3").arg(q, ColumnName(c1), ColumnName(c2));
    if (r1 > 0 && r2 >= r1) pieces << QStringLiteral("%1!$%2:$%3").arg(q, QString::number(r1), QString::number(r2));
    SetDefinedName(sheetIndex0, "_xlnm.Print_Titles", pieces.join(','));
}

std::optional<Range> WorkbookData::GetPrintArea(int sheetIndex0) const {
    // "Sheet1!$A$1:$H$20" or "'a,b'!$A$1:$H$20"; an area of several blocks is read as its first.
    const QString text = DefinedName(sheetIndex0, "_xlnm.Print_Area");
    qsizetype bang = -1, end = text.size();
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        else if (!quoted && text[i] == '!') bang = i;
        else if (!quoted && text[i] == ',') {
            end = i;
            break;
        }
    }
    if (end == 0) return std::nullopt;
    return Range::Parse(QStringView(text).mid(bang + 1, end - bang - 1));
}

void WorkbookData::SetPrintArea(int sheetIndex0, const QString& sheetName, const std::optional<Range>& area) {
    QString text;
    if (area) {
        const Range& r = *area;
        text = QStringLiteral("%1!$%2$%3:$%4$%5")
                   .arg(SheetQuoted(sheetName), ColumnName(r.col1), QString::number(r.row1), ColumnName(r.col2),
                        QString::number(r.row2));
    }
    SetDefinedName(sheetIndex0, "_xlnm.Print_Area", text);
}

void WorkbookData::ShiftLocalSheetIds(int from, int delta, int removed) {
    pugi::xml_node names = WbChild("definedNames", false);
    std::vector<pugi::xml_node> gone;
    for (pugi::xml_node n : names.children()) {
        pugi::xml_attribute a = n.attribute("localSheetId");
        if (!a) continue;
        // An id that names no sheet of any workbook is left as it is.
        long long id = a.as_llong();
        if (id == removed) gone.push_back(n);
        else if (id >= from && id < std::numeric_limits<int>::max()) a.set_value(id + delta);
    }
    for (pugi::xml_node n : gone) names.remove_child(n);
    if (names && !names.first_child()) workbookXml.document_element().remove_child(names);
    workbookChanged = true;
}

Result WorkbookData::LoadPackage(const QString& file) {
    QString error;
    int zerr = 0;
    auto src = std::make_shared<SourceZip>();
    src->z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &zerr);
    if (!src->z) return Result::Fail(QStringLiteral("文件已损坏或不是有效的工作簿：") + file);
    zip_t* z = src->z;
    budget = LoadBudget();
    if (zip_get_num_entries(z, 0) > budget.limits().parts)
        return Result::Fail(QStringLiteral("工作簿中的部分超过 %1 个，无法读取：").arg(budget.limits().parts) + file);

    // The workbook part is named by the package relationships.
    std::string text;
    workbookPart = "xl/workbook.xml";
    if (zip_name_locate(z, "_rels/.rels", 0) >= 0) {
        pugi::xml_document rels;
        if (!ReadWhole(z, "_rels/.rels", budget, text, error) || !ParseXml(rels, text, "Relationships", budget, error))
            return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
        for (pugi::xml_node r : rels.document_element().children())
            if (EndsWith(r.attribute("Type").value(), "/officeDocument"))
                workbookPart = Resolve("", r.attribute("Target").value());
    }
    if (!ReadWhole(z, workbookPart, budget, text, error) || !ParseXml(workbookXml, text, "workbook", budget, error))
        return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
    std::string_view root = workbookXml.document_element().name();
    wbPrefix =
        root.find(':') == std::string_view::npos ? std::string() : std::string(root.substr(0, root.find(':') + 1));
    const std::string relsPart = RelsPartOf(workbookPart), baseDir = DirOf(workbookPart);
    if (!ReadWhole(z, relsPart, budget, text, error) || !ParseXml(workbookRels, text, "Relationships", budget, error))
        return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
    if (!ReadWhole(z, "[Content_Types].xml", budget, text, error) ||
        !ParseXml(contentTypes, text, "Types", budget, error))
        return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);

    std::map<std::string, std::pair<std::string, std::string>> relById;  // id -> type, part
    stylesPart.clear();
    sharedStringsPart.clear();
    std::string themePart;
    for (pugi::xml_node r : workbookRels.document_element().children()) {
        std::string type = r.attribute("Type").value();
        if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        std::string part = Resolve(baseDir, r.attribute("Target").value());
        relById[r.attribute("Id").value()] = {type, part};
        if (EndsWith(type, "/styles")) stylesPart = part;
        else if (EndsWith(type, "/sharedStrings")) sharedStringsPart = part;
        else if (EndsWith(type, "/theme")) themePart = part;
    }

    if (!themePart.empty() && zip_name_locate(z, themePart.c_str(), 0) >= 0) {
        pugi::xml_document theme;
        if (!ReadWhole(z, themePart, budget, text, error) || !ParseXml(theme, text, "theme", budget, error))
            return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
        styles.SetThemeColors(ReadThemeColors(theme));
    }
    if (!stylesPart.empty()) {
        if (!ReadWhole(z, stylesPart, budget, text, error) || !HoldParsed(text, budget, error) ||
            !styles.Load(text, error))
            return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
    } else {
        styles.InitNew();
    }
    strings = StringTable();
    if (!sharedStringsPart.empty()) {
        bool ok = StreamPart(
            z, sharedStringsPart, budget,
            [&](const std::function<int64_t(char*, size_t)>& read) {
                return ReadSharedStrings(strings, budget, read, error);
            },
            error);
        if (!ok) return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + error);
    }
    strings.MarkLoaded();

    sheets.clear();
    const std::string relPrefix = RelPrefix(workbookXml.document_element());
    for (pugi::xml_node s : WbChild("sheets", false).children()) {
        if (LocalName(s.name()) != "sheet") continue;
        auto data = std::make_unique<SheetData>();
        data->book = this;
        data->name = QString::fromUtf8(s.attribute("name").value());
        data->sheetId = s.attribute("sheetId").as_int();
        data->state = s.attribute("state").value();
        data->rId = s.attribute((relPrefix + "id").c_str()).value();
        auto rel = relById.find(data->rId);
        if (rel == relById.end())
            return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" +
                                QStringLiteral("工作表缺少内容"));
        data->part = rel->second.second;
        data->dirty = false;
        if (!EndsWith(rel->second.first, "/worksheet")) {
            // A chart sheet or dialog sheet: kept as it is, shown to callers as an empty sheet.
            data->foreign = true;
            data->InitNew();
            data->dirty = false;
            data->readOnly = EndsWith(rel->second.first, "/chartsheet")
                                 ? QStringLiteral("工作表“%1”是图表，不能写入单元格").arg(data->name)
                                 : QStringLiteral("工作表“%1”不是普通的工作表，不能写入").arg(data->name);
        } else {
            bool ok = StreamPart(
                z, data->part, budget,
                [&](const std::function<int64_t(char*, size_t)>& read) { return ReadSheetXml(*data, read, error); },
                error);
            if (!ok)
                return Result::Fail(QStringLiteral("文件不是有效的工作簿：") + file + "\n" + data->name + "：" + error);
        }
        sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(data))));
    }
    if (sheets.empty()) return Result::Fail(QStringLiteral("工作簿中没有工作表：") + file);
    // Sheets that name one part would each write it, and one would lose what the other wrote.
    std::map<std::string, int> named;
    for (auto& s : sheets) ++named[s->d->part];
    for (auto& s : sheets)
        if (named[s->d->part] > 1 && s->d->readOnly.isEmpty())
            s->d->readOnly = QStringLiteral("工作表“%1”与另一个工作表共用内容，不能写入").arg(s->d->name);

    activeTab = 0;
    if (pugi::xml_node bv = WbChild("bookViews", false))
        activeTab = ChildByLocal(bv, "workbookView").attribute("activeTab").as_int(0);
    if (activeTab < 0 || activeTab >= int(sheets.size())) activeTab = 0;

    parts = ListParts(z);
    source = std::move(src);
    workbookChanged = relsChanged = typesChanged = false;
    return Result::Ok();
}

// ---------------------------------------------------------------- writing

namespace {

// A zip source that the archive reads from memory we keep alive until the archive is closed.
struct OutZip {
    zip_t* z = nullptr;
    std::vector<std::unique_ptr<std::string>> buffers;
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    QString error;

    // The parts the reader reads keep to its limits, so that what is written reads again.
    const Limits& limits = CurrentLimits();
    uint64_t total = 0;
    bool Count(const std::string& name, uint64_t size) {
        total += size;
        if (size > limits.partSize) {
            error = QStringLiteral("部分“%1”超过 %2，读取时会被拒绝")
                        .arg(QString::fromStdString(name), SizeText(limits.partSize));
            return false;
        }
        if (total > limits.totalSize) {
            error = QStringLiteral("工作簿超过 %1，读取时会被拒绝").arg(SizeText(limits.totalSize));
            return false;
        }
        return true;
    }

    bool AddData(const std::string& name, std::string data) {
        if (!Count(name, data.size())) return false;
        buffers.push_back(std::make_unique<std::string>(std::move(data)));
        const std::string& b = *buffers.back();
        zip_source_t* s = zip_source_buffer(z, b.data(), b.size(), 0);
        return Add(name, s);
    }
    bool AddFile(const std::string& name, std::unique_ptr<QTemporaryFile> f, qint64 size) {
        if (!Count(name, uint64_t(size))) return false;
        QByteArray path = QFile::encodeName(f->fileName());
        files.push_back(std::move(f));
        zip_source_t* s = zip_source_file(z, path.constData(), 0, size);
        return Add(name, s);
    }
    bool AddCopy(const std::string& name, zip_t* from, zip_uint64_t index) {
        zip_source_t* s = zip_source_zip(z, from, index, 0, 0, -1);
        return Add(name, s);
    }
    bool Add(const std::string& name, zip_source_t* s) {
        if (!s) return Fail();
        zip_int64_t idx = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(s);
            return Fail();
        }
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6);
        return true;
    }
    bool Fail() {
        error = QString::fromUtf8(zip_strerror(z));
        return false;
    }
};

}  // namespace

Result WorkbookData::Write(const QString& target) {
    // The worksheets, shared strings and styles as they will be written.
    std::map<std::string, SheetData*> sheetByPart;
    bool anyDirty = false;
    for (auto& s : sheets) {
        SheetData& d = *s->d;
        if (d.part.empty()) {
            d.part = NewSheetPart();
            d.rId = NewRelId();
            AddRel(d.rId, kRelWorksheet, Resolve("", d.part).substr(DirOf(workbookPart).size()));
            AddOverride("/" + d.part, kCtWorksheet);
            workbookChanged = true;
        }
        sheetByPart[d.part] = &d;
        if (d.dirty && !d.foreign) anyDirty = true;
    }
    if (sharedStringsPart.empty() && strings.Size() > 0) {
        sharedStringsPart = DirOf(workbookPart) + "sharedStrings.xml";
        AddRel(NewRelId(), kRelStrings, "sharedStrings.xml");
        AddOverride("/" + sharedStringsPart, kCtStrings);
    }
    if (stylesPart.empty()) {
        stylesPart = DirOf(workbookPart) + "styles.xml";
        AddRel(NewRelId(), kRelStyles, "styles.xml");
        AddOverride("/" + stylesPart, kCtStyles);
    }
    // The calculation chain lists formula cells; once a sheet is rewritten it may name cells that
    // hold none, which the spreadsheet program reports as damage. It is rebuilt on opening.
    std::set<std::string> dropped;
    if (anyDirty) {
        pugi::xml_node rels = workbookRels.document_element();
        std::vector<pugi::xml_node> gone;
        for (pugi::xml_node r : rels.children())
            if (EndsWith(r.attribute("Type").value(), "/calcChain")) {
                std::string part = Resolve(DirOf(workbookPart), r.attribute("Target").value());
                dropped.insert(part);
                RemoveOverride("/" + part);
                gone.push_back(r);
            }
        for (pugi::xml_node r : gone) rels.remove_child(r);
        if (!gone.empty()) relsChanged = true;
    }
    // Parts of removed sheets.
    for (const std::string& p : removedParts) dropped.insert(p);

    if (workbookChanged) {
        pugi::xml_node list = WbChild("sheets", true);
        while (list.first_child()) list.remove_child(list.first_child());
        const std::string relPrefix = RelPrefix(workbookXml.document_element());
        std::set<int> ids;
        for (auto& s : sheets) ids.insert(s->d->sheetId);
        // New ids follow the largest one; when a file already used the largest possible id, the
        // free ones from 1 up serve.
        int nextId = ids.empty() || *ids.rbegin() < 1 ? 1 : *ids.rbegin();
        auto freeId = [&] {
            if (nextId < std::numeric_limits<int>::max() && !ids.count(nextId + 1)) return ++nextId;
            int n = 1;
            while (ids.count(n)) ++n;
            return n;
        };
        std::set<int> seen;
        for (auto& s : sheets) {
            SheetData& d = *s->d;
            if (d.sheetId <= 0 || seen.count(d.sheetId)) {
                d.sheetId = freeId();
                ids.insert(d.sheetId);
            }
            seen.insert(d.sheetId);
            pugi::xml_node e = list.append_child(WbName("sheet").c_str());
            e.append_attribute("name") = Utf8(d.name).c_str();
            e.append_attribute("sheetId") = d.sheetId;
            if (!d.state.empty()) e.append_attribute("state") = d.state.c_str();
            e.append_attribute((relPrefix + "id").c_str()) = d.rId.c_str();
        }
        pugi::xml_node bv = WbChild("bookViews", true);
        pugi::xml_node view = ChildByLocal(bv, "workbookView");
        if (!view) view = bv.append_child(WbName("workbookView").c_str());
        if (!view.attribute("activeTab")) view.append_attribute("activeTab");
        view.attribute("activeTab") = activeTab;
        if (view.attribute("firstSheet").as_int(0) > activeTab) view.attribute("firstSheet") = activeTab;
    }

    // Names in the order they go into the archive: the loaded package's order, then new parts.
    std::vector<std::string> order;
    std::set<std::string> listed;
    for (const PartEntry& p : parts) {
        order.push_back(p.name);
        listed.insert(p.name);
    }
    for (const std::string& n : {std::string("[Content_Types].xml"), std::string("_rels/.rels"), workbookPart,
                                 RelsPartOf(workbookPart), stylesPart, sharedStringsPart})
        if (!n.empty() && !listed.count(n)) {
            order.push_back(n);
            listed.insert(n);
        }
    for (auto& s : sheets)
        if (!listed.count(s->d->part)) {
            order.push_back(s->d->part);
            listed.insert(s->d->part);
        }

    int zerr = 0;
    OutZip out;
    QByteArray native = QFile::encodeName(target);
    out.z = zip_open(native.constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!out.z) return Result::Fail(QStringLiteral("无法写入文件：") + target);
    auto fail = [&](const QString& why) {
        zip_discard(out.z);
        return Result::Fail(QStringLiteral("无法写入文件：") + target + (why.isEmpty() ? QString() : "\n" + why));
    };
    const std::string relsPart = RelsPartOf(workbookPart);
    std::map<std::string, const PartEntry*> sourceEntry;
    for (const PartEntry& p : parts) sourceEntry[p.name] = &p;
    const QString tmpDir = QDir::tempPath();

    for (const std::string& name : order) {
        if (dropped.count(name)) continue;
        auto src = sourceEntry.find(name);
        const bool fromSource = src != sourceEntry.end() && src->second->fromSource && source;
        bool ok = true;
        auto sheet = sheetByPart.find(name);
        if (sheet != sheetByPart.end() && !(fromSource && (!sheet->second->dirty || sheet->second->foreign))) {
            // A worksheet goes through a temporary file, so a large one never sits in memory.
            auto f = std::make_unique<QTemporaryFile>(tmpDir + "/lgsheetXXXXXX");
            if (!f->open()) return fail(QStringLiteral("无法建立临时文件"));
            bool written = true, tooLarge = false;
            qint64 size = 0;
            WriteSheetXml(*sheet->second, [&](const std::string& chunk) {
                if (seam::WriteShouldFail(size + qint64(chunk.size()))) written = false;
                if (uint64_t(size) + chunk.size() > out.limits.partSize) tooLarge = true;
                if (tooLarge || (written && f->write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size())))
                    written = false;
                size += qint64(chunk.size());
                return written;
            });
            if (tooLarge)
                return fail(QStringLiteral("工作表“%1”超过 %2，读取时会被拒绝")
                                .arg(sheet->second->name, SizeText(out.limits.partSize)));
            if (!written || !f->flush()) return fail(QStringLiteral("临时文件写入失败"));
            f->close();
            ok = out.AddFile(name, std::move(f), size);
        } else if (name == "[Content_Types].xml" && (typesChanged || !fromSource)) {
            ok = out.AddData(name, Serialize(contentTypes));
        } else if (name == workbookPart && (workbookChanged || !fromSource)) {
            ok = out.AddData(name, Serialize(workbookXml));
        } else if (name == relsPart && (relsChanged || !fromSource)) {
            ok = out.AddData(name, Serialize(workbookRels));
        } else if (name == stylesPart && (styles.Changed() || !fromSource)) {
            ok = out.AddData(name, styles.Serialize());
        } else if (name == sharedStringsPart && (strings.Changed() || !fromSource)) {
            ok = out.AddData(name, SharedStringsXml(strings));
        } else if (fromSource) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (sheet != sheetByPart.end() && zip_stat_index(source->z, src->second->index, 0, &st) == 0 &&
                !out.Count(name, st.size))
                return fail(out.error);
            ok = out.AddCopy(name, source->z, src->second->index);
        } else if (src != sourceEntry.end()) {
            ok = out.AddData(name, src->second->data);
        } else {
            continue;
        }
        if (!ok) return fail(out.error);
    }
    if (zip_close(out.z) != 0) {
        QString why = QString::fromUtf8(zip_strerror(out.z));
        zip_discard(out.z);
        return Result::Fail(QStringLiteral("无法写入文件：") + target + "\n" + why);
    }
    return Result::Ok();
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() : d(std::make_unique<WorkbookData>()) {
    d->self = this;
    d->InitNew();
    AddSheet(QStringLiteral("Sheet1"));
    d->saved = false;
}

Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&& o) noexcept : d(std::move(o.d)) {
    if (d) d->self = this;
}
Workbook& Workbook::operator=(Workbook&& o) noexcept {
    d = std::move(o.d);
    if (d) d->self = this;
    return *this;
}

Result Workbook::Load(const QString& path) {
    auto fresh = std::make_unique<WorkbookData>();
    fresh->self = this;
    Result r;
    QFile f(path);
    if (!QFileInfo(path).isFile()) {
        r = Result::Fail(QStringLiteral("文件不存在：") + path);
    } else if (!f.open(QIODevice::ReadOnly)) {
        r = Result::Fail(QStringLiteral("无法打开文件（可能正被其他程序使用）：") + path);
    } else {
        QByteArray head = f.read(8);
        f.close();
        if (head.startsWith("PK\x03\x04")) r = fresh->LoadPackage(path);
        else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) r = fresh->LoadXls(path);
        else r = Result::Fail(QStringLiteral("不是电子表格文件（.xlsx 或 .xls）：") + path);
    }
    d = std::move(fresh);
    if (!r) {
        // Nothing half-loaded stays behind: the workbook has no sheets and no file.
        d->sheets.clear();
        d->source.reset();
        d->path.clear();
        return r;
    }
    d->path = path;
    d->saved = true;
    return r;
}

QString Workbook::Path() const { return d->path; }

bool HeldOpenElsewhere(const QString& path) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath() + "/";
    for (const QString& lock : {dir + ".~lock." + info.fileName() + "#", dir + "~$" + info.fileName()})
        if (QFileInfo::exists(lock)) return true;
    return false;
}

Result Workbook::Save() {
    if (d->path.isEmpty()) return Result::Fail(QStringLiteral("工作簿还没有文件名"));
    return SaveAs(d->path);
}

Result Workbook::SaveAs(const QString& path) {
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return Result::Fail(QStringLiteral("旧格式 .xls 的工作簿只能读取，请保存为 .xlsx：") + path);
    if (d->sheets.empty()) return Result::Fail(QStringLiteral("工作簿中没有工作表"));
    if (!d->refusedWrite.isEmpty()) {
        // Reported once: a second save writes what the sheets took.
        const QString why = d->refusedWrite;
        d->refusedWrite.clear();
        return Result::Fail(QStringLiteral("写入的内容没有全部保存：") + why);
    }
    QFileInfo info(path);
    if (HeldOpenElsewhere(path))
        return Result::Fail(QStringLiteral("文件正被其他程序（如电子表格程序）打开，请先关闭它：") + path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return Result::Fail(QStringLiteral("文件夹不存在：") + info.absolutePath());
    Result r = d->Write(path);
    if (!r) return r;
    // The file now written is the source of the next save: untouched parts are copied from it.
    d->path = path;
    d->removedParts.clear();
    int zerr = 0;
    auto src = std::make_shared<SourceZip>();
    src->z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (src->z) {
        d->source = src;
        d->parts = ListParts(src->z);
        for (auto& s : d->sheets) s->d->dirty = false;
        d->strings.MarkLoaded();
        d->styles.MarkSaved();
        d->workbookChanged = d->relsChanged = d->typesChanged = false;
    }
    d->saved = true;
    return r;
}

bool Workbook::Saved() const { return d->saved; }
int Workbook::SheetCount() const { return int(d->sheets.size()); }

Sheet& Workbook::SheetAt(int index) {
    if (index < 1 || index > int(d->sheets.size())) index = 1;
    return *d->sheets[size_t(index - 1)];
}
const Sheet& Workbook::SheetAt(int index) const { return const_cast<Workbook*>(this)->SheetAt(index); }

Sheet* Workbook::FindSheet(const QString& name) {
    for (auto& s : d->sheets)
        if (s->d->name.compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Sheet& Workbook::AddSheet(const QString& name, int before) {
    auto data = std::make_unique<SheetData>();
    data->book = d.get();
    data->InitNew();
    QString n = name;
    if (n.isEmpty() || FindSheet(n)) n = d->FreeSheetName();
    data->name = n;
    int at = (before >= 1 && before <= int(d->sheets.size())) ? before - 1 : int(d->sheets.size());
    d->ShiftLocalSheetIds(at, 1);
    d->sheets.insert(d->sheets.begin() + at, std::unique_ptr<Sheet>(new Sheet(std::move(data))));
    if (d->sheets.size() > 1 && at <= d->activeTab) ++d->activeTab;
    if (d->sheets.size() == 1) d->activeTab = 0;
    d->workbookChanged = true;
    d->saved = false;
    Sheet& s = *d->sheets[size_t(at)];
    // A name the caller gave that was not usable is reported by SetName; keep the free one.
    if (!name.isEmpty() && n != name) s.SetName(name);
    return s;
}

Result Workbook::RemoveSheet(int index) {
    if (index < 1 || index > int(d->sheets.size())) return Result::Fail(QStringLiteral("没有这个工作表"));
    if (d->sheets.size() == 1) return Result::Fail(QStringLiteral("工作簿至少要有一个工作表"));
    SheetData& s = *d->sheets[size_t(index - 1)]->d;
    int sharing = 0;
    for (const auto& other : d->sheets)
        if (other->d->part == s.part) ++sharing;
    if (!s.part.empty() && sharing > 1) {
        // The part stays for the other sheet that names it; only this sheet's entry goes.
        pugi::xml_node rels = d->workbookRels.document_element();
        bool relUsed = false;
        for (const auto& other : d->sheets)
            if (other.get() != d->sheets[size_t(index - 1)].get() && other->d->rId == s.rId) relUsed = true;
        for (pugi::xml_node r : rels.children())
            if (!relUsed && s.rId == r.attribute("Id").value()) {
                rels.remove_child(r);
                d->relsChanged = true;
                break;
            }
    } else if (!s.part.empty()) {
        d->removedParts.push_back(s.part);
        d->RemoveOverride("/" + s.part);
        pugi::xml_node rels = d->workbookRels.document_element();
        for (pugi::xml_node r : rels.children())
            if (s.rId == r.attribute("Id").value()) {
                rels.remove_child(r);
                break;
            }
        d->relsChanged = true;
    }
    d->ShiftLocalSheetIds(index, -1, index - 1);
    d->sheets.erase(d->sheets.begin() + (index - 1));
    if (d->activeTab >= index - 1 && d->activeTab > 0) --d->activeTab;
    d->workbookChanged = true;
    d->saved = false;
    return Result::Ok();
}

QStringList Workbook::SheetNames() const {
    QStringList out;
    for (const auto& s : d->sheets) out << s->d->name;
    return out;
}

int Workbook::ActiveSheetIndex() const { return d->activeTab + 1; }

void Workbook::SetActiveSheet(int index) {
    if (index < 1 || index > int(d->sheets.size()) || index - 1 == d->activeTab) return;
    d->activeTab = index - 1;
    // Only the active tab is selected, or the program would open with several sheets grouped.
    for (size_t i = 0; i < d->sheets.size(); ++i) {
        SheetData& s = *d->sheets[i]->d;
        if (s.foreign || !s.readOnly.isEmpty()) continue;
        pugi::xml_node view = s.Child("sheetViews", false).first_child();
        if (!view) continue;
        bool want = int(i) == d->activeTab;
        if (view.attribute("tabSelected").as_bool(false) == want) continue;
        view.remove_attribute("tabSelected");
        if (want) view.append_attribute("tabSelected") = 1;
        s.Touch();
    }
    d->workbookChanged = true;
    d->saved = false;
}

Sheet& Workbook::ActiveSheet() { return SheetAt(d->activeTab + 1); }

StyleId Workbook::Intern(const Style& s) { return d->styles.Intern(s); }
Style Workbook::StyleOf(StyleId id) const { return d->styles.Decode(id); }

}  // namespace plat::sheet

// lgxlsread FILE: reads a legacy .xls workbook with FreeXL and writes its sheet names and cell
// values to standard output. The workbook layer (platform/sheet/Xls.cpp) runs it as a child
// process with time and memory limits, so that a damaged file that makes FreeXL crash or loop
// ends this process, never the program.
//
// Output, little-endian: "LGXLS1" then records, each a kind byte:
//   'S' u32 length, name (UTF-8)           a sheet begins
//   'N' u32 row, u16 col, f64 value         a number (row and col from 0)
//   'T' u32 row, u16 col, u32 length, text  a text (UTF-8)
//   'X' i32 FreeXL error code               reading stopped
//   'E'                                     the whole workbook was written
#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// --- the record chain, checked before FreeXL sees the file
// FreeXL follows record lengths as they stand and reads past a record that claims more than it
// holds (a LABELSST of length 0xFF is read over the records behind it). The workbook stream is
// taken out of the compound file here and its records walked: every record lies inside the
// stream, and the cell records have the lengths BIFF8 gives them. A file that fails is damaged.

uint32_t Le32(const std::string& b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                                    uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24
                              : 0xFFFFFFFFu;
}
uint32_t Le16(const std::string& b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 : 0xFFFFFFFFu;
}

class CompoundFile {
public:
    explicit CompoundFile(std::string file) : m_f(std::move(file)) {}

    // The stream of that name in the root storage; false when the file does not hold it whole.
    bool Stream(const std::u16string& name, std::string& out, bool& found) {
        found = false;
        if (m_f.size() < 512 || m_f.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0) return false;
        const uint32_t shift = Le16(m_f, 0x1E);
        if (shift != 9 && shift != 12) return false;
        m_sector = size_t(1) << shift;
        const uint32_t miniCutoff = Le32(m_f, 0x38);
        // The FAT: its sectors are listed in the header, then in the DIFAT chain.
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < 109; ++i) {
            uint32_t s = Le32(m_f, 0x4C + 4 * i);
            if (s < 0xFFFFFFFAu) fatSectors.push_back(s);
        }
        uint32_t difat = Le32(m_f, 0x44);
        for (size_t guard = 0; difat < 0xFFFFFFFAu; ++guard) {
            if (guard > m_f.size() / m_sector) return false;
            std::string sec;
            if (!Sector(difat, sec)) return false;
            for (size_t i = 0; i + 1 < m_sector / 4; ++i) {
                uint32_t s = Le32(sec, 4 * i);
                if (s < 0xFFFFFFFAu) fatSectors.push_back(s);
            }
            difat = Le32(sec, m_sector - 4);
        }
        for (uint32_t s : fatSectors) {
            std::string sec;
            if (!Sector(s, sec)) return false;
            for (size_t i = 0; i < m_sector / 4; ++i) m_fat.push_back(Le32(sec, 4 * i));
        }
        std::string dir;
        if (!Chain(m_fat, Le32(m_f, 0x30), dir, [&](uint32_t s, std::string& o) { return Sector(s, o); })) return false;
        std::string root;
        bool haveRoot = false;
        for (size_t e = 0; e + 128 <= dir.size(); e += 128) {
            const uint32_t nameBytes = Le16(dir, e + 0x40);
            if (nameBytes < 2 || nameBytes > 64) continue;
            std::u16string n;
            for (size_t k = 0; k + 2 < nameBytes; k += 2) n.push_back(char16_t(Le16(dir, e + k)));
            const int type = uint8_t(dir[e + 0x42]);
            const uint32_t start = Le32(dir, e + 0x74), size = Le32(dir, e + 0x78);
            if (type == 5 && !haveRoot) {
                haveRoot = true;
                if (!Chain(m_fat, start, root, [&](uint32_t s, std::string& o) { return Sector(s, o); })) return false;
                continue;
            }
            if (type != 2 || n != name) continue;
            found = true;
            if (size < miniCutoff) {
                // Small streams live in 64-byte sectors of the root's stream, chained by the mini FAT.
                std::string miniFatBytes;
                if (!Chain(m_fat, Le32(m_f, 0x3C), miniFatBytes,
                           [&](uint32_t s, std::string& o) { return Sector(s, o); }))
                    return false;
                std::vector<uint32_t> miniFat;
                for (size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(Le32(miniFatBytes, i));
                if (!Chain(miniFat, start, out, [&](uint32_t s, std::string& o) {
                        if ((uint64_t(s) + 1) * 64 > root.size()) return false;
                        o.assign(root, size_t(s) * 64, 64);
                        return true;
                    }))
                    return false;
            } else if (!Chain(m_fat, start, out, [&](uint32_t s, std::string& o) { return Sector(s, o); })) {
                return false;
            }
            if (out.size() < size) return false;
            out.resize(size);
            return true;
        }
        return true;
    }

private:
    bool Sector(uint32_t s, std::string& out) const {
        const uint64_t at = (uint64_t(s) + 1) * m_sector;
        if (at + m_sector > m_f.size()) return false;
        out.assign(m_f, size_t(at), m_sector);
        return true;
    }
    template <class Read>
    static bool Chain(const std::vector<uint32_t>& fat, uint32_t s, std::string& out, Read read) {
        out.clear();
        std::string sec;
        for (size_t guard = 0; s != 0xFFFFFFFEu; ++guard) {
            if (s >= fat.size() || guard > fat.size() || !read(s, sec)) return false;
            out += sec;
            s = fat[s];
        }
        return true;
    }
    std::string m_f;
    size_t m_sector = 512;
    std::vector<uint32_t> m_fat;
};

// Every record inside the stream, and the cell records of their fixed lengths, up to the end of
// the last substream (what trails it is not read).
bool RecordsWhole(const std::string& b) {
    size_t at = 0;
    int depth = 0;
    while (at + 4 <= b.size()) {
        const uint32_t type = Le16(b, at), len = Le16(b, at + 2);
        if (depth == 0 && type != 0x0809) return true;
        if (at + 4 + len > b.size()) return false;
        switch (type) {
        case 0x0809: ++depth; break;
        case 0x000A: --depth; break;
        case 0x00FD:
            if (len != 10) return false;
            break;  // LABELSST
        case 0x0203:
            if (len != 14) return false;
            break;  // NUMBER
        case 0x027E:
            if (len != 10) return false;
            break;  // RK
        case 0x0205:
            if (len != 8) return false;
            break;  // BOOLERR
        case 0x0201:
            if (len != 6) return false;
            break;  // BLANK
        case 0x00BD:
            if (len < 12 || (len - 6) % 6 != 0) return false;
            break;  // MULRK
        default: break;
        }
        at += 4 + len;
    }
    return depth == 0;
}

bool CheckRecords(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return true;  // FreeXL says what is wrong
    std::string file;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.append(buf, n);
    std::fclose(f);
    CompoundFile cf(std::move(file));
    std::string stream;
    bool found = false;
    if (!cf.Stream(u"Workbook", stream, found)) return false;
    // A BIFF5 "Book" stream or none at all: FreeXL decides.
    return !found || RecordsWhole(stream);
}

void Put(const void* p, size_t n) { std::fwrite(p, 1, n, stdout); }
void PutU32(uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Put(b, 4);
}
void PutU16(uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Put(b, 2);
}
void PutText(const char* s) {
    const size_t n = s ? std::strlen(s) : 0;
    PutU32(uint32_t(n));
    Put(s, n);
}

int Stop(int code) {
    std::fputc('X', stdout);
    PutU32(uint32_t(code));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Put("LGXLS1", 6);
    if (!CheckRecords(argv[1])) return Stop(FREEXL_CRAFTED_FILE);
    const void* h = nullptr;
    int rc = freexl_open(argv[1], &h);
    if (rc != FREEXL_OK) return Stop(rc);
    unsigned int sheets = 0;
    rc = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK) return Stop(rc);
    for (unsigned int i = 0; i < sheets && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, (unsigned short)i, &name) != FREEXL_OK) name = nullptr;
        std::fputc('S', stdout);
        PutText(name);
        if ((rc = freexl_select_active_worksheet(h, (unsigned short)i)) != FREEXL_OK) return Stop(rc);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if ((rc = freexl_worksheet_dimensions(h, &rows, &cols)) != FREEXL_OK) return Stop(rc);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
                double number = 0;
                switch (v.type) {
                case FREEXL_CELL_INT: number = v.value.int_value; break;
                case FREEXL_CELL_DOUBLE: number = v.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (!v.value.text_value || !*v.value.text_value) continue;
                    std::fputc('T', stdout);
                    PutU32(r);
                    PutU16(c);
                    PutText(v.value.text_value);
                    continue;
                default: continue;
                }
                std::fputc('N', stdout);
                PutU32(r);
                PutU16(c);
                Put(&number, 8);
            }
    }
    freexl_close(h);
    std::fputc('E', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

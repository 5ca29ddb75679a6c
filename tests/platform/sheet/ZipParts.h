#pragma once
// The parts of a workbook package as bytes, read and written with libzip, so that a test can
// change one part of a file the layer wrote and see what the reader makes of it.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace lgtest {

using ZipParts = std::vector<std::pair<std::string, QByteArray>>;

// Empty when the file is not a readable archive.
inline ZipParts ReadZipParts(const QString& path) {
    ZipParts out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return out;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !f) {
            if (f) zip_fclose(f);
            continue;
        }
        QByteArray data(qsizetype(st.size), '\0');
        zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got == zip_int64_t(st.size)) out.emplace_back(st.name, data);
    }
    zip_discard(z);
    return out;
}

// Stored without compression: a test's archive only has to be read back.
inline bool WriteZipParts(const QString& path, const ZipParts& parts) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        zip_int64_t idx = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    return zip_close(z) == 0;
}

inline QByteArray* FindPart(ZipParts& parts, const std::string& name) {
    for (auto& p : parts)
        if (p.first == name) return &p.second;
    return nullptr;
}

}  // namespace lgtest

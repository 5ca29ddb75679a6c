#pragma once
// Makes a small legacy .xls file at test time: BIFF8 records (text through the shared-string
// table, numbers) in an OLE compound file with one stream "Workbook". No package writes .xls
// files, and a fixture made elsewhere is not wanted, so the tests build their own.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstring>

namespace lgtest {

struct XlsCell {
    int row, col;    // from 0
    QVariant value;  // QString or double
};
struct XlsSheet {
    QString name;
    QList<XlsCell> cells;
};

namespace xlsdetail {

inline void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
inline void Put32(QByteArray& b, quint32 v) {
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
}
inline void Record(QByteArray& out, int type, const QByteArray& data) {
    Put16(out, type);
    Put16(out, int(data.size()));
    out.append(data);
}
inline QByteArray Utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s) Put16(b, c.unicode());
    return b;
}
inline QByteArray Bof(int kind) {
    QByteArray d;
    Put16(d, 0x0600);
    Put16(d, kind);
    Put16(d, 0x0DBB);
    Put16(d, 0x07CC);
    Put32(d, 0);
    Put32(d, 6);
    return d;
}

}  // namespace xlsdetail

inline QByteArray MakeXls(const QList<XlsSheet>& sheets) {
    using namespace xlsdetail;
    // Shared strings of all sheets, in order of first use.
    QStringList sst;
    int refs = 0;
    for (const XlsSheet& s : sheets)
        for (const XlsCell& c : s.cells)
            if (c.value.typeId() == QMetaType::QString) {
                ++refs;
                if (!sst.contains(c.value.toString())) sst << c.value.toString();
            }
    auto globals = [&](const QList<quint32>& offsets) {
        QByteArray g;
        Record(g, 0x0809, Bof(0x0005));
        QByteArray cp;
        Put16(cp, 1200);
        Record(g, 0x0042, cp);
        QByteArray font;  // FONT: height, flags, colour, weight, escapement, underline, family, charset, reserved, name
        Put16(font, 220);
        Put16(font, 0);
        Put16(font, 0x7FFF);
        Put16(font, 400);
        Put16(font, 0);
        font.append(char(0)).append(char(0)).append(char(0)).append(char(0));
        font.append(char(5)).append(char(1));
        font.append(Utf16(QStringLiteral("Arial")));
        for (int i = 0; i < 5; ++i) Record(g, 0x0031, font);
        QByteArray xf;  // XF: font 0, format 0, cell, no protection, the rest zero
        Put16(xf, 0);
        Put16(xf, 0);
        Put16(xf, 0x0001);
        xf.append(QByteArray(14, '\0'));
        for (int i = 0; i < 16; ++i) Record(g, 0x00E0, xf);
        for (int i = 0; i < sheets.size(); ++i) {
            QByteArray bs;
            Put32(bs, offsets.value(i));
            bs.append(char(0)).append(char(0));
            bs.append(char(sheets[i].name.size())).append(char(1));
            bs.append(Utf16(sheets[i].name));
            Record(g, 0x0085, bs);
        }
        QByteArray st;
        Put32(st, quint32(refs));
        Put32(st, quint32(sst.size()));
        for (const QString& s : sst) {
            Put16(st, int(s.size()));
            st.append(char(1));
            st.append(Utf16(s));
        }
        Record(g, 0x00FC, st);
        Record(g, 0x000A, {});
        return g;
    };
    // The globals' size does not depend on the offsets, so measure once, then place the sheets.
    QByteArray probe = globals(QList<quint32>(sheets.size(), 0));
    QList<QByteArray> bodies;
    QList<quint32> offsets;
    quint32 at = quint32(probe.size());
    for (const XlsSheet& s : sheets) {
        QByteArray b;
        Record(b, 0x0809, Bof(0x0010));
        int rows = 0, cols = 0;
        for (const XlsCell& c : s.cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        QByteArray dim;
        Put32(dim, 0);
        Put32(dim, quint32(rows));
        Put16(dim, 0);
        Put16(dim, cols);
        Put16(dim, 0);
        Record(b, 0x0200, dim);
        for (const XlsCell& c : s.cells) {
            QByteArray d;
            Put16(d, c.row);
            Put16(d, c.col);
            Put16(d, 0);
            if (c.value.typeId() == QMetaType::QString) {
                Put32(d, quint32(sst.indexOf(c.value.toString())));
                Record(b, 0x00FD, d);
            } else {
                double v = c.value.toDouble();
                char raw[8];
                std::memcpy(raw, &v, 8);
                d.append(raw, 8);
                Record(b, 0x0203, d);
            }
        }
        Record(b, 0x000A, {});
        offsets << at;
        at += quint32(b.size());
        bodies << b;
    }
    QByteArray stream = globals(offsets);
    for (const QByteArray& b : bodies) stream.append(b);
    // A stream below 4096 bytes would belong in the mini stream; keep it in ordinary sectors.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const int sectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(sectors * 512 - stream.size(), '\0'));

    QByteArray file;
    const quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    file.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.append(QByteArray(16, '\0'));
    Put16(file, 0x003E);
    Put16(file, 0x0003);
    Put16(file, 0xFFFE);
    Put16(file, 9);
    Put16(file, 6);
    file.append(QByteArray(6, '\0'));
    Put32(file, 0);  // directory sectors (version 3)
    Put32(file, 1);  // FAT sectors
    Put32(file, 1);  // first directory sector
    Put32(file, 0);
    Put32(file, 4096);  // mini stream cutoff
    Put32(file, kEnd);  // no mini FAT
    Put32(file, 0);
    Put32(file, kEnd);  // no DIFAT sectors
    Put32(file, 0);
    Put32(file, 0);  // DIFAT[0]: the FAT is sector 0
    for (int i = 1; i < 109; ++i) Put32(file, kFree);
    // sector 0: the FAT
    QByteArray fat;
    Put32(fat, 0xFFFFFFFD);
    Put32(fat, kEnd);
    for (int i = 0; i < sectors; ++i) Put32(fat, i == sectors - 1 ? kEnd : quint32(3 + i));
    while (fat.size() < 512) Put32(fat, kFree);
    file.append(fat);
    // sector 1: the directory
    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = Utf16(name);
        e.append(QByteArray(64 - e.size(), '\0'));
        Put16(e, name.isEmpty() ? 0 : int((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));
        Put32(e, 0xFFFFFFFF);
        Put32(e, 0xFFFFFFFF);
        Put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        Put32(e, start);
        Put32(e, size);
        Put32(e, 0);
        return e;
    };
    file.append(entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0));
    file.append(entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size())));
    file.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    file.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    file.append(stream);
    return file;
}

inline bool WriteXls(const QString& path, const QList<XlsSheet>& sheets) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(MakeXls(sheets)) > 0;
}

}  // namespace lgtest

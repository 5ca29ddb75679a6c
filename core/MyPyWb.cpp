#include "core/MyPyWb.h"

#include "core/MyStrings.h"
#include "platform/text/Gbk.h"

#include <QHash>
#include <QStringList>

namespace lg {
namespace {

#include "core/MyPyWbTables.inc"

// GB2312 level 1 is ordered by pinyin, so its initials go by code ranges.
struct PyRange {
    char letter;
    quint16 first, last;
};
constexpr PyRange kLevel1Ranges[] = {
    {'a', 0xB0A1, 0xB0C4}, {'b', 0xB0C5, 0xB2C0}, {'c', 0xB2C1, 0xB4ED}, {'d', 0xB4EE, 0xB6E9}, {'e', 0xB6EA, 0xB7A1},
    {'f', 0xB7A2, 0xB8C0}, {'g', 0xB8C1, 0xB9FD}, {'h', 0xB9FE, 0xBBF6}, {'j', 0xBBF7, 0xBFA5}, {'k', 0xBFA6, 0xC0AB},
    {'l', 0xC0AC, 0xC2E7}, {'m', 0xC2E8, 0xC4C2}, {'n', 0xC4C3, 0xC5B5}, {'o', 0xC5B6, 0xC5BD}, {'p', 0xC5BE, 0xC6D9},
    {'q', 0xC6DA, 0xC8BA}, {'r', 0xC8BB, 0xC8F5}, {'s', 0xC8F6, 0xCBF9}, {'t', 0xCBFA, 0xCDD9}, {'w', 0xCDDA, 0xCEF3},
    {'x', 0xCEF4, 0xD1B8}, {'y', 0xD1B9, 0xD4D0}, {'z', 0xD4D1, 0xD7F9},
};

// Letter of every character of the texts; the first text in letter order that holds one decides.
QHash<char32_t, char> BuildIndex(const char* const* texts, const char* letters, int n) {
    QHash<char32_t, char> index;
    for (int t = 0; t < n; ++t)
        for (char32_t cp : QString::fromUtf8(texts[t]).toUcs4())
            if (!index.contains(cp)) index.insert(cp, letters[t]);
    return index;
}

const QHash<char32_t, char>& PyIndex() {
    static const QHash<char32_t, char> index = BuildIndex(kPyTexts, kPyLetters, sizeof kPyTexts / sizeof *kPyTexts);
    return index;
}

const QHash<char32_t, char>& WbIndex() {
    static const QHash<char32_t, char> index = BuildIndex(kWbTexts, kWbLetters, sizeof kWbTexts / sizeof *kWbTexts);
    return index;
}

// The characters that begin within the first 500 bytes.
QStringList WindowChars(const QString& text) {
    QStringList chars;
    int pos = 1;
    for (qsizetype i = 0; i < text.size() && pos <= kCharWindowBytes;) {
        const qsizetype units = CharUnits(text, i);
        chars.append(text.mid(i, units));
        pos += units == 2 ? 2 : plat::GbkCharWidth(text.at(i));
        i += units;
    }
    return chars;
}

// Search key of the first character: ASCII gives itself (A-Z lower-cased), a character found in
// the index its letter, any other "z".
template <typename Special>
QString SearchKey(const QString& ch, const QHash<char32_t, char>& index, Special special) {
    if (ch.isEmpty()) return {};
    const QString first = ch.left(CharUnits(ch, 0));
    const char16_t u = first.at(0).unicode();
    if (u < 0x80) return QString(QChar(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u));
    if (char letter = special(first)) return QString(QChar(letter));
    const char32_t cp = first.toUcs4().value(0);
    auto it = index.constFind(cp);
    return QString(QChar(it != index.constEnd() ? *it : 'z'));
}

char Level1Initial(const QString& ch) {
    const QByteArray g = plat::ToGbk(ch);
    if (g.size() != 2) return 0;
    const quint16 value = static_cast<quint16>((static_cast<uchar>(g[0]) << 8) | static_cast<uchar>(g[1]));
    // Only GB2312 level 1 itself: an extension character whose code falls between two level-1
    // characters (second byte below 0xA1) has a reading of its own in the tables.
    if ((value & 0xFF) < 0xA1) return 0;
    for (const PyRange& r : kLevel1Ranges)
        if (value >= r.first && value <= r.last) return r.letter;
    return 0;
}

template <typename KeyOf>
QString KeysOf(const QString& text, KeyOf keyOf) {
    QString out;
    for (const QString& ch : WindowChars(text)) out += keyOf(ch);
    return out;
}

}  // namespace

QString CharAt(const QString& text, int index) {
    const QStringList chars = WindowChars(text);
    if (index < 1 || index > chars.size()) return {};
    return chars.at(index - 1);
}

QString CharSub(const QString& text, int start, int count) {
    const QStringList chars = WindowChars(text);
    const int n = static_cast<int>(chars.size());
    if (n == 0) return {};
    if (start < 1) start = 1;
    if (count > n) count = n;
    if (count > n - start + 1) count = n - start + 1;
    if (count <= 0) count = n - start + 1;
    if (count < 1) return {};
    return chars.mid(start - 1, count).join(QString());
}

QString GetPyInitial(const QString& ch) { return SearchKey(ch, PyIndex(), Level1Initial); }

QString GetPyInitials(const QString& text) { return KeysOf(text, GetPyInitial); }

QString GetPyCode(const QString& text, int start, int count) { return GetPyInitials(CharSub(text, start, count)); }

QString GetWbKey(const QString& ch) {
    return SearchKey(ch, WbIndex(), [](const QString&) { return char(0); });
}

QString GetWbKeys(const QString& text) { return KeysOf(text, GetWbKey); }

QString GetWbCode(const QString& text, int start, int count) { return GetWbKeys(CharSub(text, start, count)); }

QString KmPyCode(const QString& name) {
    if (name.left(2) == QStringLiteral("银行")) return "yh" + GetPyCode(name, 3, 4);
    return GetPyCode(name, 1, 6);
}

QString KmWbCode(const QString& name) { return GetWbCode(name, 1, 6); }

}  // namespace lg

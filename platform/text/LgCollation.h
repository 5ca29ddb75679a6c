#pragma once
// The `lg` collation: ASCII letters without regard to case, everything else in GBK byte order,
// characters outside GBK after all of GBK in code point order. Free of Qt and of SQLite, so that
// the program's connections and the loadable SQLite extension (tools/lgcollate) compare with this
// one source.
#include <cstdint>
#include <string>

namespace plat {

// GBK code of every BMP code point (0 when GBK has none), built once.
const uint16_t* GbkCodeTable();

// Sort key of the `lg` collation for UTF-8 text: comparing two keys bytewise orders the texts.
std::string LgSortKey(const char* utf8, int len);
// SQLite-shaped comparison of two UTF-8 strings under the `lg` collation.
int LgCompareUtf8(int len1, const void* s1, int len2, const void* s2);

}  // namespace plat

#include "ledgers/print/MyPrintZB2.h"

namespace lg {

void SetZbAccountItems(const QStringList& codes, const QStringList& names) {
    ZbKjdm = codes;
    ZbKjmc = names;
    ZbKjsx = {0};
    ZbFzdm1 = {QString()};
    ZbFzmc = {QString()};
    ZbFzWb = {0};
    ZbFzDw = {QString()};
}

void SetZbSubjectItems(const QString& kjdm, const QString& kjmc, int kjsx, const QList<ZbSubjectItem>& subjects) {
    ZbKjdm = {kjdm};
    ZbKjmc = {kjmc};
    ZbKjsx = {kjsx};
    ZbFzdm1.clear();
    ZbFzmc.clear();
    ZbFzWb.clear();
    ZbFzDw.clear();
    for (const ZbSubjectItem& s : subjects) {
        ZbFzdm1 << s.id;
        ZbFzmc << s.name;
        ZbFzWb << s.sx;
        ZbFzDw << s.unit;
    }
}

void ClearZbItems() {
    ZbKjdm.clear();
    ZbKjmc.clear();
    ZbKjsx.clear();
    ZbFzdm1.clear();
    ZbFzmc.clear();
    ZbFzWb.clear();
    ZbFzDw.clear();
}

int ZbItemCountOf(int kind) { return static_cast<int>(kind == 3 || kind == 4 ? ZbFzdm1.size() : ZbKjdm.size()); }

void DrawZbPage(int, int, int) {}
void PrintZbItem(int, int) {}
void PrintZbAll(int) {}
void CloseZbQueries() {}
void ResetZbDevice() {}
int ZbItemCount() { return 0; }
int ZbPageCount() { return 0; }
void SetZbPreviewSurface(plat::Canvas*, int, int) {}
bool ChooseZbPrintTarget() { return false; }

}  // namespace lg

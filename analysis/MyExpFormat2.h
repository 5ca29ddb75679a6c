#pragma once
// The layout of the full-set export's workbooks (section ExpALL of "lg.ini"): the 57 keys with
// their defaults and ranges, the typed record the export reads, and the settings window
// TfrmExpFormat2 ("导出格式设置") that edits them.
//
// Keys are found without regard to case (a hand-edited file may hold "PaPER_PZ") and always
// written in the spelling of the table.
#include <QString>
#include <vector>

#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lg {

inline const QString kExpAllSection = QStringLiteral("ExpALL");

// The keys: X(kind, key, default, low, high, caption of the range message, window row, column).
// Columns 0 vouchers, 1 general ledger, 2 three-column, 3 quantity, 4 journal; the two options
// of every ledger book stand in column 0 of their rows. low > high: no range.
#define LG_EXPALL_KEYS(X)                                                 \
    X(Text, Paper_PZ, "A4", 1, 0, "", 0, 0)                               \
    X(Text, Paper_ZZ, "A4", 1, 0, "", 0, 1)                               \
    X(Text, Paper_MX_3L, "A4", 1, 0, "", 0, 2)                            \
    X(Text, Paper_MX_SL, "A4", 1, 0, "", 0, 3)                            \
    X(Text, Paper_RJZ, "A4", 1, 0, "", 0, 4)                              \
    X(Flag, PageOrient_PZ, "0", 1, 0, "", 1, 0)                           \
    X(Flag, PageOrient_ZZ, "0", 1, 0, "", 1, 1)                           \
    X(Flag, PageOrient_MX_3L, "0", 1, 0, "", 1, 2)                        \
    X(Flag, PageOrient_MX_SL, "1", 1, 0, "", 1, 3)                        \
    X(Flag, PageOrient_RJZ, "0", 1, 0, "", 1, 4)                          \
    X(Flag, PageCenterH_PZ, "0", 1, 0, "", 2, 0)                          \
    X(Flag, PageCenterH_ZZ, "0", 1, 0, "", 2, 1)                          \
    X(Flag, PageCenterH_MX_3L, "0", 1, 0, "", 2, 2)                       \
    X(Flag, PageCenterH_MX_SL, "0", 1, 0, "", 2, 3)                       \
    X(Flag, PageCenterH_RJZ, "0", 1, 0, "", 2, 4)                         \
    X(Flag, PageCenterV_PZ, "0", 1, 0, "", 3, 0)                          \
    X(Flag, PageCenterV_ZZ, "0", 1, 0, "", 3, 1)                          \
    X(Flag, PageCenterV_MX_3L, "0", 1, 0, "", 3, 2)                       \
    X(Flag, PageCenterV_MX_SL, "0", 1, 0, "", 3, 3)                       \
    X(Flag, PageCenterV_RJZ, "0", 1, 0, "", 3, 4)                         \
    X(Text, FontName_PZ, "宋体", 1, 0, "", 4, 0)                          \
    X(Text, FontName_ZZ, "宋体", 1, 0, "", 4, 1)                          \
    X(Text, FontName_MX_3L, "宋体", 1, 0, "", 4, 2)                       \
    X(Text, FontName_MX_SL, "宋体", 1, 0, "", 4, 3)                       \
    X(Text, FontName_RJZ, "宋体", 1, 0, "", 4, 4)                         \
    X(Int, FontSize_PZ, "9", 7, 12, "字体大小", 5, 0)                     \
    X(Int, FontSize_ZZ, "9", 7, 12, "字体大小", 5, 1)                     \
    X(Int, FontSize_MX_3L, "9", 7, 12, "字体大小", 5, 2)                  \
    X(Int, FontSize_MX_SL, "9", 7, 12, "字体大小", 5, 3)                  \
    X(Int, FontSize_RJZ, "9", 7, 12, "字体大小", 5, 4)                    \
    X(Float, RowHeight_PZ, "24", 10, 30, "行高", 6, 0)                    \
    X(Float, RowHeight_ZZ, "22.5", 10, 50, "行高", 6, 1)                  \
    X(Float, RowHeight_MX_3L, "22.5", 10, 50, "行高", 6, 2)               \
    X(Float, RowHeight_MX_SL, "22.5", 10, 50, "行高", 6, 3)               \
    X(Float, RowHeight_RJZ, "22.5", 10, 50, "行高", 6, 4)                 \
    X(Float, ColWidth_ZY_PZ, "19.5", 10, 50, "列宽", 7, 0)                \
    X(Float, ColWidth_ZY_ZZ, "22.5", 10, 50, "列宽", 7, 1)                \
    X(Float, ColWidth_ZY_MX_3L, "22.5", 10, 50, "列宽", 7, 2)             \
    X(Float, ColWidth_ZY_MX_SL, "22.5", 10, 50, "列宽", 7, 3)             \
    X(Float, ColWidth_ZY_rjz, "22.5", 10, 50, "列宽", 7, 4)               \
    X(Float, ColWidth_kjmc_PZ, "19.5", 10, 50, "列宽", 8, 0)              \
    X(Float, ColWidth_SL_PZ, "10.25", 5, 15, "列宽", 9, 0)                \
    X(Float, ColWidth_SL_MX_SL, "11.25", 6, 20, "列宽", 9, 3)             \
    X(Float, ColWidth_DJ_MX_SL, "11.25", 6, 20, "列宽", 10, 3)            \
    X(Float, ColWidth_JE_MX_SL, "11.25", 6, 20, "列宽", 11, 3)            \
    X(Flag, DJCol_MX_SL, "1", 1, 0, "", 12, 3)                            \
    X(Int, DotSL_PZ, "2", 2, 4, "凭证数量[外币]的小数个数", 13, 0)        \
    X(Int, DotSL_MX_SL, "4", 2, 4, "数量账的数量[外币]的小数个数", 13, 3) \
    X(Int, DotDJ_MX_SL, "4", 2, 4, "数量账的单价[汇率]的小数个数", 14, 3) \
    X(Int, ShtsPerPg_PZ, "2", 1, 2, "每张纸中的凭证页数", 15, 0)          \
    X(Int, LnsPerSht_PZ, "5", 3, 6, "凭证行数", 16, 0)                    \
    X(Flag, CodeCol_PZ, "1", 1, 0, "", 17, 0)                             \
    X(Flag, FzCol_PZ, "1", 1, 0, "", 18, 0)                               \
    X(Flag, SLCol_PZ, "0", 1, 0, "", 19, 0)                               \
    X(Flag, Merge_PZ, "0", 1, 0, "", 20, 0)                               \
    X(Flag, AddTo12LJ, "1", 1, 0, "", 21, 0)                              \
    X(Flag, NO_Fjs, "1", 1, 0, "", 22, 0)

enum class ExpKeyKind { Text, Flag, Int, Float };

// One value per key: names as text, flags on for the stored text "1", numbers as numbers.
struct ExpAllSettingsRecord {
    using TextType = QString;
    using FlagType = bool;
    using IntType = int;
    using FloatType = double;
#define LG_EXPALL_FIELD(kind, key, def, low, high, caption, row, col) kind##Type key{};
    LG_EXPALL_KEYS(LG_EXPALL_FIELD)
#undef LG_EXPALL_FIELD
};

struct ExpAllKey {
    QString key;
    QString def;
    ExpKeyKind kind;
    double low, high;  // low > high: no range
    QString caption;   // of the range message
    int row, col;      // place in the settings window
};
// The 57 keys in the table's order.
const std::vector<ExpAllKey>& ExpAllKeys();
// The key of that name, letters compared without regard to case; null when there is none.
const ExpAllKey* FindExpAllKey(const QString& name);

// The record of the table's defaults.
ExpAllSettingsRecord ExpAllDefaults();
// Reads every key of section ExpALL of the ini file with the table's default: a value that does
// not read as the number the key needs gives the default; the sheets per page and the lines per
// voucher outside the window's ranges are taken as their nearest bound (a block holds at most 6
// lines, and 0 would divide by zero).
ExpAllSettingsRecord LoadExpAllSettings(const QString& iniFile);
// The stored text of one key (its default when absent), as the window shows it.
QString ReadExpAllText(const QString& iniFile, const ExpAllKey& k);
// Writes the texts (one per key, in the table's order) under the keys' own spelling, replacing a
// key stored in another case.
void WriteExpAllTexts(const QString& iniFile, const QStringList& texts);

// The window's row captions (rows 0 to 22) and column headers.
const QStringList& ExpFormatRowCaptions();
const QStringList& ExpFormatColumnCaptions();
// The paper lists: vouchers, and every other kind of sheet.
QStringList ExpPaperListPZ();
QStringList ExpPaperList();
// The spreadsheet's paper code of a paper name ("A3" 8, "A4" 9, "A5" 11, "B4" 12, "B5" 13); 0 for
// any other text, which leaves the sheet's paper as it is.
int ExpPaperCode(const QString& paper);

class TfrmExpFormat2;
inline TfrmExpFormat2* frmExpFormat2 = nullptr;

inline const QString kExpFormatMergeMemo = QStringLiteral(
    "←注：最后这个选项如果和【导出辅助科目栏】同时选【是】，那么导出来的凭证的【辅助科目】栏将不会显示内容（因为会"
    "计科目被合并了）。");

class TfrmExpFormat2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmExpFormat2(QWidget* parent = nullptr);
    ~TfrmExpFormat2() override;

    // One control per key, in the table's order: a list (paper, font), a flag box or an edit.
    std::vector<QWidget*> Controls;
    QComboBox* Combo(const QString& key) const;
    QCheckBox* Check(const QString& key) const;
    QLineEdit* Edit(const QString& key) const;

    QLabel* lblMergeMemo;
    QPushButton *btnSavePara, *btnDefault, *btnYES, *btnNO;

    void LoadExpFormatDefaults();
    void LoadExpFormat();
    void SaveExpFormat();
    void btnSaveParaClick();
    void btnDefaultClick();
    void btnYESClick();
    void btnNOClick();
    void UpdateMergeMemo();
    // The range check of a number edit as leaving it runs it; false after its message.
    bool CheckEdit(QLineEdit* edit) const;

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    QWidget* ControlOf(const QString& key) const;
    QString m_iniPath;
    bool m_activated = false;
};

}  // namespace lg

#pragma once
// The book preview: the page window, which shows one page of one item as the engine draws it,
// and the small tool window above it that moves between items and pages and prints the shown
// page, the shown item or the whole book. The settings window makes both anew for every
// "预览及打印" and frees them when it closes; closing the tool window frees the page window and
// closes the engine's book query.
#include <QPicture>
#include <QSize>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace lg {

class TfrmPreviewZB_body;
class TfrmPreviewZB_top;

inline TfrmPreviewZB_body* frmPreviewZB_body = nullptr;
inline TfrmPreviewZB_top* frmPreviewZB_top = nullptr;
// The tool window's numbers: the item shown (from 1) of the items, and its page of its pages.
inline int ZbPreviewItemNo = 0;
inline int ZbPreviewItemCount = 0;
inline int ZbPreviewPageNo = 0;
inline int ZbPreviewPageCount = 0;

class TfrmPreviewZB_body : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPreviewZB_body(QWidget* owner);

    // The preview page, fixed when the window is made: the printer's page in characters "汉" of
    // the book font, plus one, in the screen's characters; 768 by 1092 without a printer.
    QSize PageSize() const { return m_size; }
    // The pixels per inch the page is drawn at.
    int PixelsPerInch() const;
    // Draws the page of the item into the picture and shows the window when it is hidden.
    void ShowZbPreviewPage(int item, int page);
    const QPicture& Picture() const { return m_picture; }

    QScrollArea* scrPage = nullptr;
    QLabel* Image1 = nullptr;

private:
    QSize m_size;
    QPicture m_picture;
};

class TfrmPreviewZB_top : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPreviewZB_top(QWidget* owner);

    QLabel* lblKmNO = nullptr;
    QPushButton* btnFirstKm = nullptr;
    QPushButton* btnPreKm = nullptr;
    QPushButton* btnNextKm = nullptr;
    QPushButton* btnLastKm = nullptr;
    QLabel* lblPgNO = nullptr;
    QPushButton* btnFirstPg = nullptr;
    QPushButton* btnPrePg = nullptr;
    QPushButton* btnNextPg = nullptr;
    QPushButton* btnLastPg = nullptr;
    QPushButton* btnPrn_1Km1Pg = nullptr;
    QPushButton* btnPrn_1KmPgs = nullptr;
    QPushButton* btnPrn_Kms = nullptr;

    // "科目：第n个，共m个" and "当前科目的页码：p/n".
    void ShowZbItemNo();
    void ShowZbPageNo();

    void btnFirstKmClick();
    void btnPreKmClick();
    void btnNextKmClick();
    void btnLastKmClick();
    void btnFirstPgClick();
    void btnPrePgClick();
    void btnNextPgClick();
    void btnLastPgClick();
    void btnPrn_1Km1PgClick();
    void btnPrn_1KmPgsClick();
    void btnPrn_KmsClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void GoToItem(int item);
    void GoToPage(int page);
};

// Frees any earlier pair and makes and shows both windows, owned by the settings window.
void CreateZbPreviewWindows(QWidget* owner);
// Page 1 of item 1, and both captions.
void StartZbPreview();
void FreeZbPreviewWindows();

}  // namespace lg

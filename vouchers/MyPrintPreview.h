#pragma once
// The print preview of vouchers: the page window, which shows one sheet as a recorded page
// scaled to the screen, and the navigation window beside it with page turning, the scale and
// printing. The settings dialog creates both for a preview; closing the navigation window frees
// them and closes the print queries.
#include <QPicture>

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace lg {

class TfrmPreview_body;
class TfrmPreview_top;

inline TfrmPreview_body* frmPreview_body = nullptr;
inline TfrmPreview_top* frmPreview_top = nullptr;
// The sheet shown (from 1) and the sheets of the run.
inline int PreviewPageNo = 1;
inline int PreviewPageCount = 0;

class TfrmPreview_body : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPreview_body(QWidget* owner);

    // The picture's size, fixed when the window is made: the printer's page in characters "汉"
    // of the voucher font, plus one, in the screen's characters; 768 by 1092 without a printer.
    QSize PictureSize() const { return m_size; }
    // Shows a drawn sheet at the scale (1 the screen's size).
    void SetPicture(const QPicture& picture);
    void SetScale(double scale);
    double Scale() const { return m_scale; }
    const QPicture& Picture() const { return m_picture; }

    QScrollArea* scrPage = nullptr;
    QLabel* imgPage = nullptr;

private:
    void Render();
    QSize m_size;
    QPicture m_picture;
    double m_scale = 1.0;
};

class TfrmPreview_top : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPreview_top(QWidget* owner);

    QLabel* lblPgNO = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QPushButton* btnPrintCur = nullptr;
    QPushButton* btnPrintAll = nullptr;
    QComboBox* cmbScale = nullptr;  // the page window's scale

    void UpdatePageLabel();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void btnPrintCurClick();
    void btnPrintAllClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void GoTo(int sheet);
};

// Creates both windows (freeing earlier ones) with the settings dialog as their owner.
void CreatePreviewWindows(QWidget* owner);
// Draws the sheet into the page window and shows it.
void ShowPreviewSheet(int sheet);
void FreePreviewWindows();

}  // namespace lg

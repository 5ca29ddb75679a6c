#pragma once
// The control kit: the small controls and layouts every window is built from. A window takes
// them from here and never builds its own copy; a control that a second window needs comes here.
//
// Each maker takes (parent, object name, ...) in that order. A parent may be null when a layout
// adopts the control later.
#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QStringList>

class QCheckBox;
class QColor;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace plat {

// The widget given its object name and handed back, so a window builds a control in one
// expression.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A push button with its object name that never acts as the dialog's default button: Enter
// presses it only through the window's stated keys (Form::EnterClicksButtons).
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text);
// A short line edit for a number or a code, never wider than maxWidth pixels.
QLineEdit* ShortEdit(QWidget* parent, const QString& name, int maxWidth = 48);
// A check box with its object name, cleared.
QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text);
// A bold title label, its font `larger` points above the window's.
QLabel* TitleLabel(QWidget* parent, const QString& name, const QString& text = {}, int larger = 4);
// A bold title label whose font is `pixels` pixels high.
QLabel* TitleLabelPx(QWidget* parent, const QString& name, const QString& text, int pixels);
// A line edit whose text is kept within a number of GBK bytes (a Chinese character counts 2):
// typed or pasted text beyond them is cut, never splitting a character, the caret kept.
QLineEdit* ByteEdit(QWidget* parent, const QString& name, int bytes);
// A password field of at most maxLength characters, always masked.
QLineEdit* PasswordEdit(QWidget* parent, const QString& name, int maxLength);
// A read-only text (help or information) of at least the given size.
QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const QString& name, int minWidth = 0, int minHeight = 0);
// The up-down buttons beside a number edit: a spinner of the range, no wider than its arrows,
// each of whose steps writes its value into the edit (the edit stays the field that is read).
// The spinner follows the edit: a whole number of the range written or typed there becomes its
// position without a step, so the next step starts from the edit's value. It never takes the
// keyboard focus.
QSpinBox* UpDownFor(QWidget* parent, const QString& name, QLineEdit* edit, int minimum, int maximum);
// A row of buttons, kept together at the right (or at the left) of the row.
QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons, bool atRight = true);
// A caption in column 0 and its field in column 1 of the grid's row.
void LabeledRow(QGridLayout* grid, int row, const QString& caption, QWidget* field);
// The editors' layout: their fields on the left, ending in a stretch, and on the right "说明："
// over the help text, which takes the width that is left.
void LayOutBesideHelp(QWidget* form, QVBoxLayout* left, QPlainTextEdit* memHelp);
// Gives a panel (a frame, a label, any widget) the background colour the window names for it.
void SetPanelColor(QWidget* panel, const QColor& colour);
// Moves the window to the centre of the primary screen's available area.
void CenterOnScreen(QWidget* w);

// A group of exclusive choices with an index: items laid out in a number of columns, ItemIndex
// -1 while nothing is chosen, and a click signal carrying the index. Unselecting (ItemIndex -1)
// is possible at any time, which a plain QButtonGroup refuses.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title = {}, QWidget* parent = nullptr);

    // Replaces the items; they are laid out row by row over the given number of columns.
    void SetItems(const QStringList& items, int columns = 1);
    int Count() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton* Button(int index) const;

    int ItemIndex() const;
    // -1 unselects every item. No click signal is sent.
    void SetItemIndex(int index);

    // Chooses the item as a click does, sending Clicked.
    void Click(int index);

signals:
    // The operator (or Click in a test) chose an item.
    void Clicked(int index);

private:
    QButtonGroup m_group;
    QList<QRadioButton*> m_buttons;
};

}  // namespace plat

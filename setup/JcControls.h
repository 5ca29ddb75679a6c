#pragma once
// Controls of the windows of the chart of accounts and the auxiliary subjects.
//
// RadioGroup: a group of exclusive choices with an index: items laid out in a number of columns,
// ItemIndex -1 while nothing is chosen, and a click signal carrying the index. Unselecting
// (ItemIndex -1) is possible at any time, which a plain QButtonGroup refuses.
#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace lg {

// A button that Enter in an edit never presses by itself.
QPushButton* NewButton(const QString& text, QWidget* parent, const char* name);
// The large bold title label of an editor.
QLabel* NewTitleLabel(QWidget* parent, const char* name);
// A line edit whose text is kept within a number of GBK bytes (a Chinese character counts 2).
QLineEdit* NewByteEdit(QWidget* parent, const char* name, int bytes);
// A read-only text (help or information) of at least the given size.
QPlainTextEdit* NewReadOnlyMemo(QWidget* parent, const char* name, int minWidth, int minHeight = 0);
// A row of buttons, kept together at the right (or at the left) of the row.
QHBoxLayout* NewButtonRow(std::initializer_list<QPushButton*> buttons, bool atRight = true);
// The editors' layout: their fields on the left, ending in a stretch, and on the right "说明："
// over the help text, which takes the width that is left.
void LayOutBesideHelp(QWidget* form, QVBoxLayout* left, QPlainTextEdit* memHelp);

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

signals:
    // The operator (or Click in a test) chose an item.
    void Clicked(int index);

public:
    // Chooses the item as a click does, sending Clicked.
    void Click(int index);

private:
    QButtonGroup m_group;
    QList<QRadioButton*> m_buttons;
};

}  // namespace lg

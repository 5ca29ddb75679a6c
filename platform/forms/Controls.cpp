#include "platform/forms/Controls.h"

#include "platform/forms/StarEcho.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/text/Gbk.h"

namespace plat {

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* ShortEdit(QWidget* parent, const QString& name, int maxWidth) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(maxWidth);
    return e;
}

QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

namespace {

QLabel* BoldLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

QLabel* TitleLabel(QWidget* parent, const QString& name, const QString& text, int larger) {
    QLabel* l = BoldLabel(parent, name, text);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + larger);
    l->setFont(f);
    return l;
}

QLabel* TitleLabelPx(QWidget* parent, const QString& name, const QString& text, int pixels) {
    QLabel* l = BoldLabel(parent, name, text);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    return l;
}

QLineEdit* ByteEdit(QWidget* parent, const QString& name, int bytes) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    QObject::connect(e, &QLineEdit::textEdited, e, [e, bytes] {
        if (GbkLength(e->text()) <= bytes) return;
        const int caret = e->cursorPosition();
        e->setText(GbkLeft(e->text(), bytes));
        e->setCursorPosition(qMin(caret, static_cast<int>(e->text().size())));
    });
    return e;
}

QLineEdit* PasswordEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    SetStarEcho(e);
    return e;
}

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const QString& name, int minWidth, int minHeight) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setMinimumSize(minWidth, minHeight);
    return m;
}

QSpinBox* UpDownFor(QWidget* parent, const QString& name, QLineEdit* edit, int minimum, int maximum) {
    auto* ud = new QSpinBox(parent);
    ud->setObjectName(name);
    ud->setRange(minimum, maximum);
    ud->setGroupSeparatorShown(false);
    ud->setFixedWidth(18);
    // Only its arrows are used, with the pointer: the keyboard stays with the edit, and Tab goes
    // from the edit to the next field.
    ud->setFocusPolicy(Qt::NoFocus);
    QObject::connect(ud, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
    // The spinner follows a whole number of its range in the edit, so that a step starts from
    // what the edit shows; other text leaves it where it was.
    QObject::connect(edit, &QLineEdit::textChanged, ud, [ud](const QString& text) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok || v < ud->minimum() || v > ud->maximum() || v == ud->value()) return;
        const QSignalBlocker quiet(ud);
        ud->setValue(v);
    });
    return ud;
}

QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons, bool atRight) {
    auto* row = new QHBoxLayout;
    if (atRight) row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    if (!atRight) row->addStretch(1);
    return row;
}

void LabeledRow(QGridLayout* grid, int row, const QString& caption, QWidget* field) {
    grid->addWidget(new QLabel(caption, field->parentWidget()), row, 0);
    grid->addWidget(field, row, 1);
}

void LayOutBesideHelp(QWidget* form, QVBoxLayout* left, QPlainTextEdit* memHelp) {
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("说明："), form));
    right->addWidget(memHelp, 1);
    auto* all = new QHBoxLayout(form);
    all->addLayout(left);
    all->addLayout(right, 1);
}

void SetPanelColor(QWidget* panel, const QColor& colour) {
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

void CenterOnScreen(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

RadioGroup::RadioGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    m_group.setExclusive(true);
    connect(&m_group, &QButtonGroup::idClicked, this, [this](int id) { emit Clicked(id); });
}

void RadioGroup::SetItems(const QStringList& items, int columns) {
    for (QRadioButton* b : m_buttons) {
        m_group.removeButton(b);
        delete b;
    }
    m_buttons.clear();
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    if (columns < 1) columns = 1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group.addButton(b, i);
        m_buttons.append(b);
        grid->addWidget(b, i / columns, i % columns);
    }
}

QRadioButton* RadioGroup::Button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

int RadioGroup::ItemIndex() const { return m_group.checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    const QSignalBlocker block(&m_group);
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group keeps one button checked; lift that for a moment.
        m_group.setExclusive(false);
        for (QRadioButton* b : m_buttons) b->setChecked(false);
        m_group.setExclusive(true);
        return;
    }
    m_buttons[index]->setChecked(true);
}

void RadioGroup::Click(int index) {
    if (QRadioButton* b = Button(index)) b->click();
}

}  // namespace plat

#include "platform/forms/StarEcho.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

namespace plat {
namespace {

// The application's style with "*" as the character of masked fields.
class StarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void SetStarEcho(QLineEdit* edit) {
    if (!edit) return;
    edit->setEchoMode(QLineEdit::Password);
    // A style of its own, freed with the field (a widget does not own the style it is given).
    auto* style = new StarStyle(QApplication::style()->name());
    style->setParent(edit);
    edit->setStyle(style);
}

}  // namespace plat

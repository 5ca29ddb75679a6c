#pragma once
// Password fields that echo "*" for each character typed, as this system's windows always did;
// Qt's styles draw a bullet for a masked field.
class QLineEdit;

namespace plat {

// Masks the field and makes it echo "*", whatever the application's style.
void SetStarEcho(QLineEdit* edit);

}  // namespace plat

#pragma once
// The run parameters: section "RunParams" of the "lg.ini" beside the executable. Every value is
// read afresh, so a change takes effect at the next read. For the on/off keys "0" means on, and
// an absent key reads as "0".
#include <QString>
#include <QStringList>

namespace lg {

inline const QString kRunParamsSection = QStringLiteral("RunParams");

// The ten on/off keys, in the order the run-parameters window shows them.
inline const QStringList kRunParamSwitches = {QStringLiteral("PZOrder"),        QStringLiteral("ShowMultiJD"),
                                              QStringLiteral("CheckMultiJD"),   QStringLiteral("CheckKjkm_LbFx"),
                                              QStringLiteral("CheckQmjz_kjkm"), QStringLiteral("CheckQmjz_order"),
                                              QStringLiteral("CheckQmjz_zy"),   QStringLiteral("CheckSzkm_fx"),
                                              QStringLiteral("CheckSzkm_jdph"), QStringLiteral("CheckSzkm_ye0")};

// The value of a key, "0" when it is absent.
QString RunParam(const QString& key);
void WriteRunParam(const QString& key, const QString& value);
// An on/off key: on when its value is "0".
bool RunParamOn(const QString& key);
// XLS_WPS: WPS Spreadsheets is tried first for any value other than "0".
bool SpreadsheetWpsFirst();

}  // namespace lg

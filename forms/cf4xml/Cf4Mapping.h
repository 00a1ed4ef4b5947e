#pragma once

#include "Cf4Source.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How the clinical summary's ticks travel in the CF4 XML: as ids of the insurer's code
// libraries (libraries.csv). Only active ids appear here.
namespace Cf4Mapping {

// A column of the summary that is sent as a library id when it holds "Y".
struct Code {
    QString column;
    QString id;
};

// The 36 pertinent signs and symptoms as "symptoms" ids, in the library's order. Pain (38) also
// sends its site, others (X) its text.
const QList<Code> &symptoms();
inline constexpr auto painId = "38";
inline constexpr auto otherSymptomId = "X";

// A body system of the physical examination: its library, the PEMISC attribute of its ids and
// the PESPECIFIC attribute of its remark.
struct ExamSystem {
    QString library;
    QByteArray idAttribute;
    QByteArray remarkAttribute;
    Code normal;          // "Essentially normal": sent alone, it excludes the system's findings
    QList<Code> findings; // the finding boxes, in the library's order
    QString others;       // the others text, sent as id 99 with the text as the remark
};
inline constexpr auto othersId = "99";

// The seven systems, in the order of PEMISC's attributes. The general survey has a library of
// its own (1 awake and alert, 2 altered sensorium) and is not one of them.
const QList<ExamSystem> &examSystems();

// The patient's sex as the file writes it: "M" or "F" for the admission's MALE or FEMALE (in any
// case); empty for anything else, which the file cannot carry.
QString sexCode(const QString &sex);

// A PhilHealth number as the file writes it: the digits without the dashes and blanks it is
// often typed with ("04-757100007-0" gives "047571000070").
QString pin(const QString &typed);

// The six five-character codes of a medicine line's drug library entry (generic, salt, strength,
// form, unit, package), as the library gives them (its drug code is mostly made of them in this
// order, but not always). The library keeps the unit code as a number, so an all-digit code
// shorter than five characters is written with leading zeros.
QStringList drugCodeParts(const Cf4Source::Row &line);

} // namespace Cf4Mapping

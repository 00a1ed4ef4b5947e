#pragma once

#include "Cf4Builder.h"

#include <QStringList>

// What the insurer's schema cannot check, in plain words for the hospital's claims staff. An
// empty list lets the export go ahead.
namespace Cf4Checks {

// What keeps the admission's record from making a correct file: no summary or a draft, the
// sender's identifiers missing, medicines without the insurer's drug code, contradictions.
QStringList ofSource(const Cf4Source &source, const Cf4Claim &claim);

// What is wrong in a built document: a library id that is not an active entry, a date not
// written YYYY-MM-DD, a year not of four digits.
QStringList ofDocument(const Cf4Element &root);

// What is wrong with a medicine line's drug code, in plain words naming the line; empty when it
// is the insurer's 30-character code, found in the drug library and made of that entry's codes.
QString drugCodeProblem(const Cf4Source::Row &line);

} // namespace Cf4Checks

/*
 * Checks a Right against the signed-in Session at the moment an action runs. `holds` decides,
 * `refusal` gives the words, and `mayUse` joins them, warning only on refusal.
 */
#include "Rights.h"

#include "MessageService.h"
#include "Session.h"

namespace {

bool holds(const Session &session, Right right)
{
    // When nobody is signed in, every right is refused before any flag is read.
    if (!session.isSignedIn())
        return false;
    switch (right) {
    case Right::Administrator:
        return session.administrator;
    case Right::Posting:
        return session.postingRight;
    case Right::FurtherForms:
        // FurtherForms is the absence of a flag: any signed-in user without pharmacy access holds
        // it.
        return !session.pharmacyAccess;
    }
    return false;
}

const char *refusal(Right right)
{
    switch (right) {
    case Right::Administrator:
        return "Only an administrator may do this.";
    case Right::Posting:
        return "Only users with the posting right may post, unpost, print or export a clinical summary.";
    case Right::FurtherForms:
        return "Pharmacy access covers the drugs and medicines only.";
    }
    return "";
}

} // namespace

bool mayUse(const Session &session, Right right)
{
    if (holds(session, right))
        return true;
    Messages::warning(QString::fromLatin1(refusal(right)));
    return false;
}

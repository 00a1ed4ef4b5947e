#pragma once

#include "Tdm_1.h"

// Whether the open clinical summary is posted: its CF4POSTED is "Y". Posting makes the orders and
// the medicine record read-only.
inline bool summaryPosted(const Tdm_1 &dm)
{
    return dm.qry_RFA.isActive() && dm.qry_RFA[u"CF4POSTED"].isY();
}

/*
 * Records each group layout request as text in deferredCalls instead of laying anything out.
 */
#include "game/data/AppData.h"

#include <string>

void AppData::layoutGroupMembers(int g)
{
    deferredCalls.push_back("layoutGroupMembers " + std::to_string(g));
}

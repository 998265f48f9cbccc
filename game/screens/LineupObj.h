#pragma once

#include "core/Object.h"
#include "core/String.h"

// One row of the news page's list ("lineup.txt"): its icon, its link and the
// texts. A row is a line of tab-separated fields, each trimmed: the icon id
// (0 or more), the link kind (0 none, 1 the portal page, 2 a store page; any
// other value counts as 0), the store's item id, the title (markup allowed)
// and a description in which every "<pid>" becomes the product number.
// Fields after the fifth are ignored; a missing title or description is
// empty.
class LineupObj : public virtual Object {
  public:
    static constexpr int LINK_PORTAL = 1;
    static constexpr int LINK_STORE = 2;

    // A row of fewer than three fields, a first three that are not decimal
    // integers, or a negative icon id raise a String saying which.
    explicit LineupObj(const String& line);

    int iconId = 0;
    int linkKind = 0;
    int storeId = 0;
    String title;
    String text;
};

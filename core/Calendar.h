#pragma once

// Local date and time of day as numbered fields, refreshed from the clock at
// most once a second (and whenever the clock has gone backwards). The state is
// shared by every Calendar object. Hours are 24-hour, marker 0.
class Calendar {
public:
    // 0 day, 1 hour, 3 minute, 4 month (1-12), 6 year, 7 morning/afternoon
    // marker (0 none, 1 morning, 2 afternoon); any other field -1.
    static int get(int field);
};

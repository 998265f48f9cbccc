#pragma once

#include <functional>

// Milliseconds since 1970-01-01 00:00:00 UTC, fraction dropped. The one
// clock of the system: by default the wall clock, or the clock installed
// with setClock.
long long currentTimeMillis();

// Installs the clock that currentTimeMillis reads (tests, replayed runs);
// an empty function restores the wall clock.
void setClock(std::function<long long()> clock);

#include "RoomFixture.h"

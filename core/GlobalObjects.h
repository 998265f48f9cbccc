#pragma once

#include "core/Object.h"
#include "core/Vector.h"

// Owns every singleton for the whole run; emptying it deletes them in the
// order in which they were registered.
extern Vector<Object> instancePool;
// Owns objects handed back without a holder until the end of the frame.
extern Vector<Object> staticObjects;

// Enters o into staticObjects and returns it. A String throws the plain text
// "Stringを入れてはだめです"; an object already listed is not entered again.
Object* addStatic(Object* o);

// Called by the application frame at the end of every frame: lets go of the
// frame's objects, restarts the pool of joined texts and starts the bundle's
// next lookup round.
void clearStatics();

#include "core/GlobalObjects.h"

#include "core/BundleFiles.h"
#include "core/String.h"

#include <string>

// Defined in this order: instancePool is built first and destroyed last.
Vector<Object> instancePool;
Vector<Object> staticObjects;

Object* addStatic(Object* o)
{
    if (o != nullptr && dynamic_cast<String*>(o) != nullptr) {
        throw std::string("Stringを入れてはだめです"); // untranslated: an exception text
    }
    staticObjects.addElement(o);
    return o;
}

void clearStatics()
{
    staticObjects.removeAllElements();
    clearStringCaches();
    nextBundleLookupRound();
}

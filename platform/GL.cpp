/*
 * Looks up the framebuffer-object entry points by name through a loader the caller supplies, and
 * searches the context's extension string. The pointers start null and are shared by the whole
 * process, so loadFramebufferFunctions must succeed before the OES functions are called. A further
 * load overwrites the whole set.
 */
#include "platform/GL.h"

#include <string_view>

namespace platform::gl {

PFNGLISRENDERBUFFEROESPROC glIsRenderbufferOES = nullptr;
PFNGLBINDRENDERBUFFEROESPROC glBindRenderbufferOES = nullptr;
PFNGLDELETERENDERBUFFERSOESPROC glDeleteRenderbuffersOES = nullptr;
PFNGLGENRENDERBUFFERSOESPROC glGenRenderbuffersOES = nullptr;
PFNGLRENDERBUFFERSTORAGEOESPROC glRenderbufferStorageOES = nullptr;
PFNGLGETRENDERBUFFERPARAMETERIVOESPROC glGetRenderbufferParameterivOES = nullptr;
PFNGLISFRAMEBUFFEROESPROC glIsFramebufferOES = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC glBindFramebufferOES = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC glDeleteFramebuffersOES = nullptr;
PFNGLGENFRAMEBUFFERSOESPROC glGenFramebuffersOES = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC glCheckFramebufferStatusOES = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEROESPROC glFramebufferRenderbufferOES = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC glFramebufferTexture2DOES = nullptr;
PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC glGetFramebufferAttachmentParameterivOES = nullptr;
PFNGLGENERATEMIPMAPOESPROC glGenerateMipmapOES = nullptr;

namespace {

// Result of the latest load: a later one that misses a name turns it back to false.
bool gLoaded = false;

// Fn is deduced from the target, so each pointer gets the cast its own type needs. A name not
// found leaves its target null and joins the list, giving text such as "glBindFramebufferOES,
// glGenerateMipmapOES".
template <typename Fn>
void fetch(const ProcAddressLoader& load, const char* name, Fn& target, std::string& missing) {
    target = reinterpret_cast<Fn>(load(name));
    if (target == nullptr) {
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
}

} // namespace

bool loadFramebufferFunctions(const ProcAddressLoader& load, std::string* missingOut) {
    std::string missing;
    fetch(load, "glIsRenderbufferOES", glIsRenderbufferOES, missing);
    fetch(load, "glBindRenderbufferOES", glBindRenderbufferOES, missing);
    fetch(load, "glDeleteRenderbuffersOES", glDeleteRenderbuffersOES, missing);
    fetch(load, "glGenRenderbuffersOES", glGenRenderbuffersOES, missing);
    fetch(load, "glRenderbufferStorageOES", glRenderbufferStorageOES, missing);
    fetch(load, "glGetRenderbufferParameterivOES", glGetRenderbufferParameterivOES, missing);
    fetch(load, "glIsFramebufferOES", glIsFramebufferOES, missing);
    fetch(load, "glBindFramebufferOES", glBindFramebufferOES, missing);
    fetch(load, "glDeleteFramebuffersOES", glDeleteFramebuffersOES, missing);
    fetch(load, "glGenFramebuffersOES", glGenFramebuffersOES, missing);
    fetch(load, "glCheckFramebufferStatusOES", glCheckFramebufferStatusOES, missing);
    fetch(load, "glFramebufferRenderbufferOES", glFramebufferRenderbufferOES, missing);
    fetch(load, "glFramebufferTexture2DOES", glFramebufferTexture2DOES, missing);
    fetch(load, "glGetFramebufferAttachmentParameterivOES", glGetFramebufferAttachmentParameterivOES,
          missing);
    fetch(load, "glGenerateMipmapOES", glGenerateMipmapOES, missing);
    gLoaded = missing.empty();
    if (missingOut) *missingOut = missing;
    return gLoaded;
}

bool framebufferFunctionsLoaded() {
    return gLoaded;
}

// Needs a current context; without one glGetString returns null and the answer is false.
bool hasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr) return false;
    std::string_view extensions(list);
    std::string_view wanted(name);
    size_t at = 0;
    // A hit counts when spaces or the string's ends surround it. Looking for GL_OES_texture in
    // "GL_OES_texture_npot GL_OES_texture", the hit at 0 fails on the '_' at 14, and the one at 20
    // ends the string and succeeds.
    while ((at = extensions.find(wanted, at)) != std::string_view::npos) {
        bool startOk = at == 0 || extensions[at - 1] == ' ';
        size_t end = at + wanted.size();
        bool endOk = end == extensions.size() || extensions[end] == ' ';
        if (startOk && endOk) return true;
        // Extension names hold no spaces, so no valid match can start inside a rejected one.
        at = end;
    }
    return false;
}

} // namespace platform::gl

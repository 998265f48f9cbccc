#pragma once

// OpenGL ES 1.1 for the engine, with the framebuffer-object extension. The system's
// GL ES library exports only the core functions, so the OES ones are fetched from the
// context's library when a host is made; call them as platform::gl::glBindFramebufferOES
// (or after `using namespace platform::gl;`).

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <functional>
#include <string>

namespace platform::gl {

extern PFNGLISRENDERBUFFEROESPROC glIsRenderbufferOES;
extern PFNGLBINDRENDERBUFFEROESPROC glBindRenderbufferOES;
extern PFNGLDELETERENDERBUFFERSOESPROC glDeleteRenderbuffersOES;
extern PFNGLGENRENDERBUFFERSOESPROC glGenRenderbuffersOES;
extern PFNGLRENDERBUFFERSTORAGEOESPROC glRenderbufferStorageOES;
extern PFNGLGETRENDERBUFFERPARAMETERIVOESPROC glGetRenderbufferParameterivOES;
extern PFNGLISFRAMEBUFFEROESPROC glIsFramebufferOES;
extern PFNGLBINDFRAMEBUFFEROESPROC glBindFramebufferOES;
extern PFNGLDELETEFRAMEBUFFERSOESPROC glDeleteFramebuffersOES;
extern PFNGLGENFRAMEBUFFERSOESPROC glGenFramebuffersOES;
extern PFNGLCHECKFRAMEBUFFERSTATUSOESPROC glCheckFramebufferStatusOES;
extern PFNGLFRAMEBUFFERRENDERBUFFEROESPROC glFramebufferRenderbufferOES;
extern PFNGLFRAMEBUFFERTEXTURE2DOESPROC glFramebufferTexture2DOES;
extern PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC glGetFramebufferAttachmentParameterivOES;
extern PFNGLGENERATEMIPMAPOESPROC glGenerateMipmapOES;

using ProcAddressLoader = std::function<void*(const char* name)>;

// Fetches every function above. False when any is missing (their names in `missing`);
// the ones found are set all the same.
bool loadFramebufferFunctions(const ProcAddressLoader& load, std::string* missing = nullptr);
bool framebufferFunctionsLoaded();

// Whether the current context lists the extension in GL_EXTENSIONS.
bool hasExtension(const char* name);

} // namespace platform::gl

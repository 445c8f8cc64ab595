#pragma once
// The OpenGL calls the renderer makes beyond OpenGL 1.1 (framebuffer objects), looked up in the
// current context: only 1.1 is exported by every platform's OpenGL library.
#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>

struct GlApi {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
};

// Looked up once, with the first context made current; nullptr when a call is missing.
const GlApi* gl_api();

/*
 * Fills a table of OpenGL entry points through GLFW on the first call of gl_api() and hands out
 * the same table afterwards. A context must be current at that first call.
 */
#include "gui/render/gl_api.hpp"

#include <optional>

namespace {

template <typename Function>
bool look_up(Function& function, const char* name) {
    function = reinterpret_cast<Function>(glfwGetProcAddress(name));
    return function != nullptr;
}

std::optional<GlApi> load() {
    GlApi api{};
    // Stops at the first name not found; a partial table is discarded, so callers need not test
    // single pointers.
    const bool complete = look_up(api.GenFramebuffers, "glGenFramebuffers") &&
                          look_up(api.DeleteFramebuffers, "glDeleteFramebuffers") &&
                          look_up(api.BindFramebuffer, "glBindFramebuffer") &&
                          look_up(api.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                          look_up(api.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
                          look_up(api.GenRenderbuffers, "glGenRenderbuffers") &&
                          look_up(api.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
                          look_up(api.BindRenderbuffer, "glBindRenderbuffer") &&
                          look_up(api.RenderbufferStorage, "glRenderbufferStorage") &&
                          look_up(api.BlitFramebuffer, "glBlitFramebuffer");
    if (!complete) return std::nullopt;
    return api;
}

}  // namespace

const GlApi* gl_api() {
    // A failed load is remembered too: later calls return nullptr without another try. The table
    // lives until the program ends, so callers may keep the pointer.
    static const std::optional<GlApi> api = load();
    return api ? &*api : nullptr;
}

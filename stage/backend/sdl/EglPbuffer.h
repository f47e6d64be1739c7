#pragma once
// A GL context of the desktop's own for headless runs: OpenGL ES 2 on an EGL pbuffer of the frame's
// size, on Mesa's surfaceless platform, which needs no display and no window (llvmpipe draws where
// there is no GPU). Frames drawn into it are read back for screenshots.

#include <memory>
#include <string>

namespace stage {

/// An off-screen GLES 2 context and its pbuffer, current on the thread that made it.
class EglPbuffer {
public:
    /// A context drawing into a width x height pbuffer, made current; null (and a log line saying
    /// what EGL refused) when the machine has no surfaceless EGL or no GLES 2.
    [[nodiscard]] static std::unique_ptr<EglPbuffer> create(int width, int height);
    /// Releases the context and the pbuffer (nothing of the context may be used after).
    ~EglPbuffer();
    EglPbuffer(const EglPbuffer&) = delete;
    EglPbuffer& operator=(const EglPbuffer&) = delete;

    /// The GL renderer string of the context (the driver, "llvmpipe (LLVM 15.0.6, 256 bits)" say).
    const std::string& rendererName() const { return rendererName_; }

private:
    EglPbuffer() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    std::string rendererName_;
};

} // namespace stage

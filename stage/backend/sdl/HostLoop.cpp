#include "stage/backend/sdl/HostLoop.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/backend/sdl/SdlBackend.h"

#include <chrono>
#include <thread>

namespace stage {

bool installSdlBackend(const HostOptions& options, const std::string& title) {
    SdlBackendOptions backendOptions{options.screenSize, options.headless, title, options.renderer};
    // No window is an error the backend has named: a game drawing off-screen in its place would run
    // unseen, so only --headless asks for that.
    std::unique_ptr<SdlBackend> backend = SdlBackend::create(backendOptions);
    if (!backend) {
        return false;
    }
    Director::getInstance().setBackend(std::move(backend));
    return true;
}

int runHostLoop(const HostOptions& options) {
    Director& director = Director::getInstance();
    if (!director.hasBackend()) {
        STAGE_LOG_ERROR("host", "no backend installed: call installSdlBackend first");
        return 1;
    }
    // Read once, so a later change of the interval does not alter the pacing below.
    const double interval = director.getAnimationInterval();
    if (options.headless) {
        // Off-screen frames advance by the same step however long they take to draw.
        director.setFixedTimeStep(static_cast<float>(interval));
    }
    const int limit = options.frameLimit();
    using Clock = std::chrono::steady_clock;
    for (int frame = 0; (limit == 0 || frame < limit) && !director.isQuitRequested(); ++frame) {
        // Taken before the frame's work so that the sleep covers just the remainder: with a 16 ms
        // interval and 10 ms of work it waits about 6 ms, and after an overrun not at all.
        Clock::time_point started = Clock::now();
        director.mainLoop();
        if (!options.headless) {
            // Vsync already paces most displays; this covers the ones without it.
            std::this_thread::sleep_until(started + std::chrono::duration<double>(interval));
        }
    }
    if (!options.screenshotPath.empty()) {
        if (!director.getBackend().saveScreenshot(options.screenshotPath)) {
            return 1; // the backend has said why
        }
        STAGE_LOG_INFO("host", "%s: screenshot written", options.screenshotPath.c_str());
    }
    return 0;
}

} // namespace stage

/*
 * Opens a WebGL context on the page's canvas, hooks the page's events and hands both to the
 * framework. create checks the size, and open then builds the context, the renderer and last the
 * callbacks. Each callback gets the backend as its data pointer, so the object has to stay at one
 * address and unhook them when it dies. Pointer, touch, key and visibility events flow into input_
 * as they arrive and leave through pollEvents. Presses of the browser's back button are counted on
 * the page and join them only at that poll.
 */
#include "stage/backend/web/WebBackend.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <cmath>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>

// The browser's back button: the page pushes one history entry of its own and puts it back every
// time back pops it, counting the presses for the next poll.
// clang-format off
EM_JS(void, quellmoorWatchBackButton, (), {
    history.pushState({quellmoor : true}, "");
    Module.quellmoorBackPresses = 0;
    window.addEventListener("popstate", () => {
        Module.quellmoorBackPresses++;
        history.pushState({quellmoor : true}, "");
    });
});

// Reads and clears the count in one call, so no popstate handler can run in between and no press
// is lost or taken twice. The fallback to 0 covers a count that was never set.
EM_JS(int, quellmoorTakeBackPresses, (), {
    const presses = Module.quellmoorBackPresses || 0;
    Module.quellmoorBackPresses = 0;
    return presses;
});

// HEAPF32 is indexed in floats while box is a byte address, hence the shift by 2: address 1024 is
// index 256. The four values are in the order canvasBox reads them, and box needs room for all
// four.
EM_JS(void, quellmoorCanvasBox, (float* box), {
    const rect = Module.canvas.getBoundingClientRect();
    HEAPF32[(box >> 2) + 0] = rect.left;
    HEAPF32[(box >> 2) + 1] = rect.top;
    HEAPF32[(box >> 2) + 2] = rect.width;
    HEAPF32[(box >> 2) + 3] = rect.height;
});
// The canvas keeps the frame's shape, as large as the window allows, centred; no browser gesture
// (scrolling, zooming) takes the player's touches.
EM_JS(void, quellmoorFitCanvas, (), {
    const canvas = Module.canvas;
    canvas.style.touchAction = "none";
    canvas.style.position = "absolute";
    const fit = () => {
        const scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
        const width = Math.floor(canvas.width * scale);
        const height = Math.floor(canvas.height * scale);
        canvas.style.width = width + "px";
        canvas.style.height = height + "px";
        canvas.style.left = Math.floor((window.innerWidth - width) / 2) + "px";
        canvas.style.top = Math.floor((window.innerHeight - height) / 2) + "px";
    };
    window.addEventListener("resize", fit);
    fit();
});
// clang-format on

namespace stage {

namespace {

// Must select the element that is also Module.canvas: the callbacks are hooked by this selector,
// but points are mapped with the box of Module.canvas.
constexpr const char* kCanvas = "#canvas";
constexpr float kLargestFrameSide = 8192.0f;

// Asked anew for each event rather than cached, because the canvas moves and changes size with the
// window.
CanvasBox canvasBox() {
    float box[4] = {};
    quellmoorCanvasBox(box);
    return {box[0], box[1], box[2], box[3]};
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& input = static_cast<WebBackend*>(data)->input();
    // Presses and releases of other buttons are left to the browser. Moves skip the test, since no
    // button changes in a move.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    const Vec2 at =
        input.toFrame(canvasBox(), static_cast<float>(event->clientX), static_cast<float>(event->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        input.mouseDown(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.mouseMove(at);
    } else {
        input.mouseUp(at);
    }
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& input = static_cast<WebBackend*>(data)->input();
    // One box serves all touches of the event, so they are mapped alike.
    const CanvasBox box = canvasBox();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are merely resting on the screen; passing those on
        // would, for example, begin a held finger again whenever a second one lands.
        if (!touch.isChanged) {
            continue;
        }
        const Vec2 at =
            input.toFrame(box, static_cast<float>(touch.clientX), static_cast<float>(touch.clientY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            input.touchBegan(touch.identifier, at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            input.touchMoved(touch.identifier, at);
        } else {
            input.touchEnded(touch.identifier, at, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
        }
    }
    return EM_TRUE; // no mouse events made up from the touches
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto& input = static_cast<WebBackend*>(data)->input();
    // A held key sends keydown over and over; only the first counts, so holding Escape is one back
    // press.
    if (event->repeat) {
        return EM_FALSE;
    }
    if (std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "GoBack") == 0) {
        input.key(InputEvent::Type::BackKey);
        return EM_TRUE;
    }
    // Answering true keeps the browser from its own action for the key, such as its help page on
    // F1.
    if (std::strcmp(event->key, "ContextMenu") == 0 || std::strcmp(event->key, "F1") == 0) {
        input.key(InputEvent::Type::MenuKey);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebBackend*>(data)->input().visibility(event->hidden != 0);
    return EM_FALSE;
}

// The browser took the WebGL context (a GPU reset, too many contexts): every picture in it is gone.
// Answering true asks the browser to give it back.
EM_BOOL onContextLost(int, const void*, void* data) {
    static_cast<WebBackend*>(data)->glRenderer().contextLost();
    STAGE_LOG_WARN("backend", "the page's WebGL context was lost; drawing again when it is back");
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* data) {
    if (static_cast<WebBackend*>(data)->glRenderer().contextRestored()) {
        STAGE_LOG_INFO("backend", "the page's WebGL context is back, with every picture");
    }
    return EM_TRUE;
}

} // namespace

std::unique_ptr<WebBackend> WebBackend::create(Size frameSize) {
    // Written as a negated "all in range" so that a NaN side, which fails every comparison, is
    // refused too. The test sees the size before rounding: 0.5 is refused here and never becomes a
    // side of 0.
    if (!(frameSize.width >= 1 && frameSize.height >= 1 && frameSize.width <= kLargestFrameSide &&
          frameSize.height <= kLargestFrameSide)) {
        STAGE_LOG_ERROR("backend", "a %gx%g screen cannot be emulated (1 to %g pixels a side)",
                        static_cast<double>(frameSize.width), static_cast<double>(frameSize.height),
                        static_cast<double>(kLargestFrameSide));
        return nullptr;
    }
    // When open fails, the half-opened backend is destroyed on return, so the destructor has to
    // cope with a missing context or renderer.
    std::unique_ptr<WebBackend> backend(new WebBackend(frameSize));
    if (!backend->open()) {
        return nullptr;
    }
    return backend;
}

// Sides are cut to whole pixels, 480.7 x 320.2 becoming 480 x 320. input_ is built from the cut
// size, which relies on frameSize_ being declared before it in the class.
WebBackend::WebBackend(Size frameSize)
    : frameSize_{std::floor(frameSize.width), std::floor(frameSize.height)}, input_(frameSize_) {}

WebBackend::~WebBackend() {
    // The callbacks hold this object's address, so they go first. The renderer goes next, while
    // the context it was made in still exists.
    emscripten_html5_remove_all_event_listeners();
    renderer_.reset();
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebBackend::open() {
    const auto width = static_cast<int>(frameSize_.width);
    const auto height = static_cast<int>(frameSize_.height);
    emscripten_set_canvas_element_size(kCanvas, width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // an opaque screen, as on a phone
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.majorVersion = 1;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    // A failed creation gives 0 or a negative error code, which is also why the destructor
    // destroys only a positive handle.
    if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        STAGE_LOG_ERROR("backend", "this browser gives no WebGL on %s (error %d)", kCanvas, context_);
        return false;
    }
    // Built only once the context is current, since GL calls go to the current context.
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->isUsable()) {
        return false;
    }
    // Hooked only after the renderer is known to work, because the context callbacks use it
    // without a check.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and releases anywhere on the page, so that a drag leaving the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    // The canvas is enough for touches: a touch keeps sending its events to the element it began
    // on, even after the finger slides off.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, onContextRestored);
    quellmoorWatchBackButton();
    // Needs the canvas size set above, which the fit divides by. A 480 x 320 canvas in a 1000 x
    // 600 window gets the scale min(2.08, 1.875) = 1.875, so it shows at 900 x 600 with 50 pixels
    // free on the left.
    quellmoorFitCanvas();
    return true;
}

std::unique_ptr<TextureHandle> WebBackend::createTexture(int width, int height, const std::uint8_t* rgba) {
    return renderer_->createTexture(width, height, rgba);
}

void WebBackend::pollEvents(std::vector<InputEvent>& out) {
    // Each press becomes its own key event, and feeding them in before the drain lets them leave
    // with this poll instead of the next.
    for (int presses = quellmoorTakeBackPresses(); presses > 0; --presses) {
        input_.key(InputEvent::Type::BackKey);
    }
    input_.drain(out);
}

bool WebBackend::saveScreenshot(const std::string& path) {
    // Nothing on the page asks for one, and a file in the page's memory reaches no one (the
    // browser's own capture takes the canvas): without the PNG writer the download is smaller.
    STAGE_LOG_WARN("backend", "%s: the page saves no screenshots", path.c_str());
    return false;
}

double WebBackend::now() const {
    return emscripten_get_now() / 1000.0;
}

} // namespace stage

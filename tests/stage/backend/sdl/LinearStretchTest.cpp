// A part of a stretch drawn from its picture must hold exactly the bytes SDL's software renderer
// gives the whole stretch there (the renderer's stretched copies are made by SDL_RenderCopy into a
// picture of the stretched size): up, down, unevenly, from a part of the picture, and at the edges
// where SDL takes the first or last source line whole.

#include "stage/backend/sdl/LinearStretch.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Case {
    int pictureWidth, pictureHeight; // the picture
    SDL_Rect source;                 // the part of it stretched
    int width, height;               // stretched to
};

// SDL's own stretch of the part, as the renderer makes a kept copy.
std::vector<std::uint8_t> sdlStretch(const std::vector<std::uint8_t>& picture, const Case& c) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(c.width * c.height * 4));
    if (renderer) {
        SDL_Texture* source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                c.pictureWidth, c.pictureHeight);
        SDL_Texture* target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, c.width, c.height);
        SDL_UpdateTexture(source, nullptr, picture.data(), c.pictureWidth * 4);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderCopy(renderer, source, &c.source, nullptr);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), c.width * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(target);
        SDL_DestroyTexture(source);
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(frame);
    return out;
}

class LinearStretchTest : public ::testing::TestWithParam<Case> {};

TEST_P(LinearStretchTest, EveryPartHoldsWhatSdlsWholeStretchHoldsThere) {
    const Case& c = GetParam();
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.pictureWidth * c.pictureHeight * 4));
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>((i * 193 + (i / 4) * 71 + 5) % 256); // uneven in every channel
    }
    const std::vector<std::uint8_t> whole = sdlStretch(picture, c);
    stage::LinearStretch stretch(c.source.w, c.source.h, c.width, c.height);
    const std::uint8_t* first = picture.data() + (c.source.y * c.pictureWidth + c.source.x) * 4;
    // The whole stretch, then parts at the corners and inside, each compared with SDL's pixels.
    const SDL_Rect parts[] = {{0, 0, c.width, c.height},
                              {0, 0, 1, 1},
                              {c.width - 2, c.height - 3, 2, 3},
                              {c.width / 3, c.height / 4, c.width / 2, c.height / 2 + 1}};
    for (const SDL_Rect& part : parts) {
        std::vector<std::uint8_t> drawn(static_cast<std::size_t>(part.w * part.h * 4));
        stretch.draw(first, c.pictureWidth * 4, part.x, part.y, part.w, part.h, drawn.data(), part.w * 4);
        long wrong = 0;
        for (int y = 0; y < part.h; ++y) {
            for (int x = 0; x < part.w * 4; ++x) {
                wrong += drawn[static_cast<std::size_t>(y * part.w * 4 + x)] !=
                         whole[static_cast<std::size_t>(((part.y + y) * c.width + part.x) * 4 + x)];
            }
        }
        EXPECT_EQ(wrong, 0) << "part at " << part.x << "," << part.y << " of " << part.w << "x" << part.h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LinearStretchTest,
    ::testing::Values(Case{9, 7, {0, 0, 9, 7}, 31, 17},         // up, unevenly
                      Case{72, 128, {0, 0, 72, 128}, 154, 205}, // the background's stretch, a tenth
                      Case{40, 30, {0, 0, 40, 30}, 13, 29},     // down across, slightly down
                      Case{2, 2, {0, 0, 2, 2}, 9, 5},           // the smallest blend
                      Case{1, 6, {0, 0, 1, 6}, 7, 12},          // one column: nothing to its side
                      Case{30, 20, {5, 3, 17, 11}, 40, 33}));   // a part of a picture (a frame of a sheet)

} // namespace

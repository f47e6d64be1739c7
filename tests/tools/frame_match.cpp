// frame_match A.png B.png: whether two screenshots show the same screen as support/FrameMatch.h
// measures it (at least 99 % of the pixels within 8 levels a channel, every 16x16 block's mean
// colour within 6 levels). Prints the figures; exits 0 when they match, 1 when they do not, 2 when a
// picture cannot be read or the sizes differ.

#include "support/FrameMatch.h"

#include <cstdio>
#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_match A.png B.png\n");
        return 2;
    }
    int size[2][2] = {};
    stbi_uc* pictures[2] = {};
    for (int i = 0; i < 2; ++i) {
        int channels = 0;
        pictures[i] = stbi_load(argv[1 + i], &size[i][0], &size[i][1], &channels, 4);
        if (!pictures[i]) {
            std::fprintf(stderr, "frame_match: %s: %s\n", argv[1 + i], stbi_failure_reason());
            return 2;
        }
    }
    if (size[0][0] != size[1][0] || size[0][1] != size[1][1]) {
        std::fprintf(stderr, "frame_match: %s is %dx%d, %s %dx%d\n", argv[1], size[0][0], size[0][1], argv[2],
                     size[1][0], size[1][1]);
        return 2;
    }
    const frame_match::Limits limits;
    const frame_match::Match match =
        frame_match::compare(pictures[0], pictures[1], size[0][0], size[0][1], limits.tolerance);
    stbi_image_free(pictures[0]);
    stbi_image_free(pictures[1]);
    const bool same = frame_match::passes(match, limits);
    std::printf("%s: %s\n", same ? "match" : "DIFFER", frame_match::describe(match).c_str());
    return same ? 0 : 1;
}

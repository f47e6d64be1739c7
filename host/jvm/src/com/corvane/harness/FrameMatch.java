package com.corvane.harness;

import java.awt.image.BufferedImage;

/**
 * Whether two frames show the same: at least 99 % of the pixels within 8 levels in every colour
 * channel, and the mean colour of every 16 x 16 block within 6 levels. Edges may differ pixel by
 * pixel between two renderers; a missing or misplaced picture moves whole blocks.
 */
final class FrameMatch {
    static final double PIXELS_NEEDED = 0.99;
    static final int PIXEL_LEVELS = 8;
    static final double BLOCK_LEVELS = 6.0;
    static final int BLOCK = 16;

    final boolean matches;
    final String report;

    private FrameMatch(boolean matches, String report) {
        this.matches = matches;
        this.report = report;
    }

    static FrameMatch of(BufferedImage a, BufferedImage b) {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
            return new FrameMatch(false, "sizes differ: " + a.getWidth() + "x" + a.getHeight() + " and "
                                             + b.getWidth() + "x" + b.getHeight());
        }
        int w = a.getWidth();
        int h = a.getHeight();
        long close = 0;
        double worstBlock = 0;
        int worstX = 0;
        int worstY = 0;
        for (int by = 0; by < h; by += BLOCK) {
            for (int bx = 0; bx < w; bx += BLOCK) {
                long[] sum = new long[3];
                int n = 0;
                for (int y = by; y < Math.min(h, by + BLOCK); ++y) {
                    for (int x = bx; x < Math.min(w, bx + BLOCK); ++x) {
                        int p = a.getRGB(x, y);
                        int q = b.getRGB(x, y);
                        int worst = 0;
                        for (int c = 0; c < 3; ++c) {
                            int d = ((p >> (8 * c)) & 0xff) - ((q >> (8 * c)) & 0xff);
                            sum[c] += d;
                            worst = Math.max(worst, Math.abs(d));
                        }
                        close += worst <= PIXEL_LEVELS ? 1 : 0;
                        ++n;
                    }
                }
                for (int c = 0; c < 3; ++c) {
                    double mean = Math.abs((double) sum[c] / n);
                    if (mean > worstBlock) {
                        worstBlock = mean;
                        worstX = bx;
                        worstY = by;
                    }
                }
            }
        }
        double share = (double) close / ((long) w * h);
        boolean ok = share >= PIXELS_NEEDED && worstBlock <= BLOCK_LEVELS;
        return new FrameMatch(ok, String.format("%.2f %% of the pixels within %d levels, the worst block's mean %.2f levels off at (%d, %d)",
                                                100 * share, PIXEL_LEVELS, worstBlock, worstX, worstY));
    }
}

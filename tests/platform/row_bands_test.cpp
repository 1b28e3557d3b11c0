// Bands of rows, the threads that paint them, and banded redraws against one-thread ones.
#include "platform/qt/qt_raster_surface.h"
#include "platform/qt/row_bands.h"

#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kestrel {
namespace {

struct BandCase {
    PixelBox clip;
    int bands;
};

class RowBandsCover : public testing::TestWithParam<BandCase> {};

// Every row of the clip in exactly one band, the bands in order from the top, none empty,
// their heights within one row of each other, and bandOf naming the band that holds a row.
TEST_P(RowBandsCover, EveryRowOnce) {
    const BandCase& c = GetParam();
    const RowBands bands(c.clip, c.bands);
    const int rows = c.clip.bottom - c.clip.top + 1;
    EXPECT_EQ(bands.count(), std::min(c.bands, rows));
    int next = c.clip.top, shortest = rows, tallest = 0;
    for (int b = 0; b < bands.count(); ++b) {
        const PixelBox band = bands.band(b);
        EXPECT_EQ(band.left, c.clip.left);
        EXPECT_EQ(band.right, c.clip.right);
        EXPECT_EQ(band.top, next) << "band " << b;
        ASSERT_LE(band.top, band.bottom) << "band " << b;
        for (int y = band.top; y <= band.bottom; ++y) EXPECT_EQ(bands.bandOf(y), b) << "row " << y;
        shortest = std::min(shortest, band.bottom - band.top + 1);
        tallest = std::max(tallest, band.bottom - band.top + 1);
        next = band.bottom + 1;
    }
    EXPECT_EQ(next, c.clip.bottom + 1);
    EXPECT_LE(tallest - shortest, 1);
}

INSTANTIATE_TEST_SUITE_P(Clips, RowBandsCover,
                         testing::Values(BandCase{{0, 0, 629, 447}, 8},
                                         BandCase{{0, 0, 629, 447}, 7},
                                         BandCase{{5, 17, 40, 17}, 8}, // one row
                                         BandCase{{0, 3, 9, 5}, 8},    // fewer rows than bands
                                         BandCase{{0, 0, 9, 7}, 8},    // a row per band
                                         BandCase{{0, 10, 9, 110}, 3}, // rows not a multiple
                                         BandCase{{0, -4, 9, 4}, 1})); // one band

// Each job runs once, whatever the count of jobs against the count of threads.
TEST(BandPool, RunsEveryJobOnce) {
    BandPool pool(3);
    for (const int jobs : {0, 1, 2, 4, 5, 64}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(jobs));
        pool.run(jobs, [&](int b) { runs[static_cast<std::size_t>(b)].fetch_add(1); });
        for (int b = 0; b < jobs; ++b)
            EXPECT_EQ(runs[static_cast<std::size_t>(b)].load(), 1) << jobs;
    }
}

// Two callers at once: the one that finds the pool busy does its jobs itself, and both finish
// with every job done once.
TEST(BandPool, TwoCallersAtOnce) {
    BandPool pool(2);
    std::vector<std::atomic<int>> a(200), b(200);
    std::thread other([&] {
        for (int round = 0; round < 20; ++round) pool.run(10, [&](int j) { a[10 * round + j]++; });
    });
    for (int round = 0; round < 20; ++round) pool.run(10, [&](int j) { b[10 * round + j]++; });
    other.join();
    for (std::size_t j = 0; j < a.size(); ++j) EXPECT_EQ(a[j].load() * 10 + b[j].load(), 11) << j;
}

// One drawing call, in device pixels.
struct Op {
    enum Kind { Line, Point, Dot, Text } kind;
    float x1, y1, x2 = 0, y2 = 0;
    int colour = 1, direction = 0, font = 12;
};

// A picture: its size, the viewport drawn into (all of it when empty), and the calls.
struct Picture {
    const char* name;
    int width, height;
    std::vector<Op> ops;
    PixelBox viewport = {0, 0, -1, -1};
};

void draw(QtRasterSurface& s, const Picture& p) {
    if (p.viewport.left <= p.viewport.right) {
        s.setViewport(p.viewport.left, p.viewport.top, p.viewport.right + 1, p.viewport.bottom + 1);
        s.setWindow(float(p.viewport.left), float(p.viewport.top), float(p.viewport.right + 1),
                    float(p.viewport.bottom + 1));
    } else {
        s.setWindow(0, 0, float(p.width), float(p.height));
    }
    s.clear();
    for (const Op& o : p.ops) {
        switch (o.kind) {
        case Op::Line:
            s.line(o.x1, o.y1, o.x2, o.y2, o.colour);
            break;
        case Op::Point:
            s.point(o.x1, o.y1, o.colour);
            break;
        case Op::Dot:
            s.dot(o.x1, o.y1, o.x2, o.colour);
            break;
        case Op::Text:
            s.setFontHeight(o.font);
            s.text("AB1", o.x1, o.y1, o.direction, o.colour);
            break;
        }
    }
}

// Lines and the rest about the band edges of `threads` threads on a picture of this size.
Picture aboutEdges(const char* name, int width, int height, int threads) {
    Picture p{name, width, height, {}};
    const RowBands bands({0, 0, width - 1, height - 1}, threads * 2);
    const float w = float(width - 1);
    for (int b = 1; b < bands.count(); ++b) {
        const float y = float(bands.band(b).top), above = y - 1;
        auto line = [&](float x1, float y1, float x2, float y2, int colour) {
            p.ops.push_back({Op::Line, x1, y1, x2, y2, colour});
        };
        line(0, y, w, y, 1);                  // along a band's first row
        line(w, above, 0, above, 2);          // along the last row of the band above
        line(3, y, 3, y + 5, 3);              // starting on an edge, downward
        line(5, y - 5, 5, above, 4);          // ending on an edge
        line(7, above, 7, y, 5);              // two pixels, one on each side
        line(0, y - 7, w, y + 6, 6);          // shallow, crossing
        line(9, y - 9, 14, y + 9, 7);         // steep, crossing
        line(w, y - 2.5f, 1.5f, y + 2.4f, 8); // ends off the pixel centres
        line(2, y - 3, w - 2, y + 3, 9);      // the same pixels again, another colour
        p.ops.push_back({Op::Point, 11, y, 0, 0, 10});
        p.ops.push_back({Op::Dot, 20, y, 3.5f, 0, 11}); // a dot on the edge, over the lines
        p.ops.push_back({Op::Text, 25, y - 6, 0, 0, 12, 0, 14});
        p.ops.push_back({Op::Text, 60, y + 6, 0, 0, 13, 1, 14}); // turned, across the edge
        line(24, y - 8, 50, y + 8, 14);                          // a line over the texts
    }
    // Long lines crossing every band.
    p.ops.push_back({Op::Line, 0, 0, w, float(height - 1), 3});
    p.ops.push_back({Op::Line, w / 2, float(height - 1), w / 2 + 1, 0, 4});
    return p;
}

// Many random pieces, dots and texts on a small picture, all colours overlapping.
Picture scattered(const char* name, int width, int height, unsigned seed, PixelBox viewport) {
    Picture p{name, width, height, {}, viewport};
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-20, float(width + 20)), y(-20, float(height + 20));
    for (int i = 0; i < 3000; ++i) {
        const int colour = 1 + int(random() % 15), kind = int(random() % 20);
        if (kind == 0)
            p.ops.push_back({Op::Dot, x(random), y(random), float(random() % 6), 0, colour});
        else if (kind == 1)
            p.ops.push_back({Op::Text, x(random), y(random), 0, 0, colour, int(random() % 4),
                             8 + int(random() % 12)});
        else if (kind == 2)
            p.ops.push_back({Op::Point, x(random), y(random), 0, 0, colour});
        else {
            const float ax = x(random), ay = y(random);
            const float reach = kind < 12 ? 6.0f : 400.0f; // line-type pieces and whole lines
            std::uniform_real_distribution<float> d(-reach, reach);
            p.ops.push_back({Op::Line, ax, ay, ax + d(random), ay + d(random), colour});
        }
    }
    return p;
}

struct BandedCase {
    Picture picture;
    int threads;
    bool banded = true; // false when a text only Qt can paint leaves it all to one thread
};

void PrintTo(const BandedCase& c, std::ostream* os) {
    *os << c.picture.name << " on " << c.threads << " threads";
}

class BandedRedraw : public testing::TestWithParam<BandedCase> {};

// The picture painted in bands is byte for byte the one painted by one thread, and not blank.
TEST_P(BandedRedraw, EqualsOneThread) {
    const BandedCase& c = GetParam();
    QtRasterSurface one(c.picture.width, c.picture.height),
        banded(c.picture.width, c.picture.height);
    one.setBandedPainting(1, 0);
    banded.setBandedPainting(c.threads, 0);
    draw(one, c.picture);
    draw(banded, c.picture);
    const QImage& want = one.image();
    const QImage& got = banded.image();
    EXPECT_EQ(one.framesBanded(), 0);
    EXPECT_EQ(banded.framesBanded(), c.banded ? 1 : 0);
    ASSERT_EQ(got.size(), want.size());
    int differing = 0, inked = 0;
    for (int yy = 0; yy < want.height(); ++yy)
        for (int xx = 0; xx < want.width(); ++xx) {
            differing += got.pixel(xx, yy) != want.pixel(xx, yy);
            inked += want.pixel(xx, yy) != want.pixel(0, 0) || (xx == 0 && yy == 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, c.picture.width * c.picture.height / 50);
}

std::vector<BandedCase> bandedCases() {
    std::vector<BandedCase> cases;
    for (const int threads : {2, 3, 4, 8}) {
        cases.push_back({aboutEdges("edges 630x448", 630, 448, threads), threads});
        cases.push_back({aboutEdges("edges 121x37", 121, 37, threads), threads});
        cases.push_back(
            {scattered("scattered 97x61", 97, 61, 7u + threads, {0, 0, -1, -1}), threads});
        cases.push_back(
            {scattered("scattered in a viewport", 97, 61, 11u + threads, {9, 13, 80, 50}),
             threads});
    }
    Picture row{"one row", 50, 1, {}};
    for (int i = 0; i < 40; ++i)
        row.ops.push_back({Op::Line, float(i), float(i % 3) - 1, float(i + 9), 0.2f, 1 + i % 15});
    Picture few = scattered("three rows", 40, 3, 5u, {0, 0, -1, -1});
    Picture large = aboutEdges("edges and a large text", 121, 37, 2);
    large.ops.insert(large.ops.begin() + 3, {Op::Text, 10, 10, 0, 0, 15, 0, 120});
    cases.push_back({large, 2, false});
    for (const int threads : {2, 4, 8}) {
        cases.push_back({row, threads});
        cases.push_back({few, threads});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BandedRedraw, testing::ValuesIn(bandedCases()));

} // namespace
} // namespace kestrel

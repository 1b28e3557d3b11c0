// Painting a picture in horizontal bands of rows on a few threads at once: each band's rows
// are written by one thread only, so the pixels come out as one thread would set them.
#pragma once

#include "platform/qt/pixel_lines.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrel {

// The rows of a clip cut into bands of nearly equal height, the first band at the top.
class RowBands {
  public:
    // At most `bands` bands, none empty: a picture of fewer rows has one band per row.
    RowBands(const PixelBox& clip, int bands);

    int count() const { return count_; }
    // The clip restricted to band b's rows.
    PixelBox band(int b) const;
    // The band that holds row y, which lies within the clip.
    int bandOf(int y) const { return bandOfRow_[y - top_]; }

  private:
    int top_, rows_, count_;
    PixelBox clip_;
    std::vector<int> bandOfRow_;
};

// A few threads kept for the whole run: starting threads for every redraw would cost more than
// a band takes to paint.
class BandPool {
  public:
    // The pool all surfaces share; null on a machine with one hardware thread.
    static BandPool* shared();

    explicit BandPool(int workers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // The threads that take part in a run, the caller's own included.
    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(b) once for every b in 0..jobs-1, on the workers and the caller, and returns
    // when all are done. A run already going on another thread makes this one the caller's.
    void run(int jobs, const std::function<void(int)>& job);

  private:
    void work();
    void take(); // jobs until none are left

    std::vector<std::thread> workers_;
    std::mutex running_; // one run at a time
    std::mutex m_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int jobs_ = 0, next_ = 0, busy_ = 0;
    unsigned long long round_ = 0;
    bool stopping_ = false;
};

} // namespace kestrel

// Bands of rows and the threads that paint them.
#include "platform/qt/row_bands.h"

#include <algorithm>

namespace kestrel {

namespace {

// More threads than this gain little on a picture of a few hundred rows, and take cores a
// busy machine needs elsewhere.
constexpr unsigned MaxThreads = 4;

} // namespace

RowBands::RowBands(const PixelBox& clip, int bands)
    : top_(clip.top), rows_(std::max(clip.bottom - clip.top + 1, 0)),
      count_(std::clamp(bands, 1, std::max(rows_, 1))), clip_(clip) {
    bandOfRow_.resize(static_cast<std::size_t>(rows_));
    // Row t from the top lies in the last band b whose first row, rows b / count, is at most t.
    for (int t = 0; t < rows_; ++t)
        bandOfRow_[static_cast<std::size_t>(t)] =
            static_cast<int>(((static_cast<long long>(t) + 1) * count_ - 1) / rows_);
}

PixelBox RowBands::band(int b) const {
    auto first = [&](int k) {
        return top_ + static_cast<int>(static_cast<long long>(rows_) * k / count_);
    };
    return {clip_.left, first(b), clip_.right, first(b + 1) - 1};
}

BandPool* BandPool::shared() {
    static BandPool* const pool = []() -> BandPool* {
        const unsigned threads = std::min(std::thread::hardware_concurrency(), MaxThreads);
        if (threads < 2) return nullptr;
        static BandPool kept(static_cast<int>(threads) - 1);
        return &kept;
    }();
    return pool;
}

BandPool::BandPool(int workers) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void BandPool::take() {
    std::unique_lock lock(m_);
    while (next_ < jobs_) {
        const int b = next_++;
        const std::function<void(int)>& job = *job_;
        lock.unlock();
        job(b);
        lock.lock();
    }
}

void BandPool::work() {
    unsigned long long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_);
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            ++busy_;
        }
        take();
        std::lock_guard lock(m_);
        if (--busy_ == 0) done_.notify_all();
    }
}

void BandPool::run(int jobs, const std::function<void(int)>& job) {
    std::unique_lock mine(running_, std::try_to_lock);
    if (!mine.owns_lock() || workers_.empty()) {
        for (int b = 0; b < jobs; ++b) job(b);
        return;
    }
    {
        std::lock_guard lock(m_);
        job_ = &job, jobs_ = jobs, next_ = 0;
        ++round_;
    }
    start_.notify_all();
    take();
    // A worker that woke late finds no job left; the run ends when none is still painting.
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return busy_ == 0 && next_ >= jobs_; });
    job_ = nullptr;
}

} // namespace kestrel

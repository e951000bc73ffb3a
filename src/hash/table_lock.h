// hash/table_lock.h — the lock of one bucket or cache line while several search
// threads share the tables. A thread holds it for a probe or a store, so that no
// record is ever read half written; a search of one thread takes no lock at all.
#pragma once
#include <atomic>
#include <cstdint>

namespace hash {

// True while helper threads search beside the main thread. Set and cleared only
// while no helper is searching.
extern bool TablesShared;

// Holds the lock word of a bucket or line (0 free, 1 held) for its lifetime, when
// the tables are shared.
template <typename Word>
class LineLock {
public:
    explicit LineLock(Word& word) : word_(TablesShared ? &word : nullptr) {
        if (!word_) return;
        std::atomic_ref<Word> lock(*word_);
        while (lock.exchange(1, std::memory_order_acquire) != 0) {
            while (lock.load(std::memory_order_relaxed) != 0) __builtin_ia32_pause();
        }
    }
    ~LineLock() {
        if (word_) std::atomic_ref<Word>(*word_).store(0, std::memory_order_release);
    }
    LineLock(const LineLock&) = delete;
    LineLock& operator=(const LineLock&) = delete;

private:
    Word* word_;
};

}  // namespace hash

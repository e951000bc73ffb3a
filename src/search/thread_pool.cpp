// The helper threads: started by the Threads option, each waiting for a search,
// searching the main thread's root until it stops them, and waiting again.
#include "search/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "eval/evaluate.h"
#include "hash/trans_table.h"
#include "search/margins.h"
#include "search/pv_search.h"
#include "search/scores.h"
#include "search/search_node.h"
#include "search/search_state.h"

namespace search {

namespace {

// What a helper copies when a search starts: the root position and the keys of the
// plies before it, for its repetition tests.
struct RootCopy {
    position::PositionRecords position;
    uint64_t keys[position::HelperKeyRows];
    uint64_t pawnKeys[position::HelperKeyRows];
    int32_t keyCount;
    bool inCheck;
};

// Each on a line of its own: a helper writes its counts at every poll.
struct alignas(64) Helper {
    std::thread thread;
    std::atomic<uint64_t> nodes{0};
    std::atomic<uint64_t> tableFills{0};
};

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;   // helpers wait here for a search or the end
    std::condition_variable idle;   // the main thread waits here for the helpers
    uint64_t generation = 0;        // counts the searches started
    int searching = 0;              // helpers of the current search
    int running = 0;                // helpers not yet back from it
    bool closing = false;
    RootCopy root;
    std::vector<std::unique_ptr<Helper>> helpers;
    alignas(64) std::atomic<uint64_t> mainNodes{0};
    // The deepest iteration a helper completed in this search, with its line.
    std::atomic<int> completedDepth{0};
    PvLine completedLine;
    int16_t completedScore = 0;
};

Pool PoolObject;
Pool& ThePool() { return PoolObject; }

// The rows of helper `index` (1 up): above the main thread's, HelperRows each.
int HelperBaseRow(int index) { return position::StackPlies + 2 + (index - 1) * position::HelperRows; }

thread_local Helper* OwnHelper = nullptr;

// Takes the root: the position, its keys below it in this thread's rows, and
// ordering tables cleared from the root up.
void TakeRoot(int index, const RootCopy& root) {
    using namespace position;
    const int base = HelperBaseRow(index);
    Current() = root.position;
    Current().row = base + HelperKeyRows - 1;
    // The repetition test looks back as far as the clock; the rows hold this many
    // plies, and a clock at least this high still reads as the fifty-move draw.
    constexpr int32_t ClockCap = HelperKeyRows - 3;
    if (Current().now.halfmoveClock > ClockCap) Current().now.halfmoveClock = ClockCap;
    for (int k = 0; k < root.keyCount; ++k) {
        KeyHistory[Current().row - k] = root.keys[k];
        PawnKeyHistory[Current().row - k] = root.pawnKeys[k];
    }
    InCheckAtPly[Current().row] = root.inCheck;
    const int end = base + HelperRows;
    for (int row = Current().row; row < end; ++row) {
        PlyMoveText[row][0] = '\0';
        KillerMoves[row][0].slot = NoMoveSlot;
        KillerMoves[row][1].slot = NoMoveSlot;
    }
    std::memset(HistoryTable[Current().row], 0, sizeof(HistoryTable[0]) * static_cast<size_t>(end - Current().row));
    Thread().nodes = 0;
    Thread().tableFills = 0;
    Thread().depthMark = Current().ply;
    Thread().lastNodeRow = end - 2;
    Thread().hashMove = hash::HashMoveBytes{hash::NoMoveByte, 0, 0};
    PrepareStackBound();
}

// An iteration completed with an exact score, for the main thread to answer from
// when no thread has gone deeper.
void OfferLine(int depth, int16_t score, const PvLine& line) {
    Pool& pool = ThePool();
    if (depth <= pool.completedDepth.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(pool.mutex);
    if (depth <= pool.completedDepth.load(std::memory_order_relaxed)) return;
    pool.completedLine = line;
    pool.completedScore = score;
    pool.completedDepth.store(depth, std::memory_order_relaxed);
}

// Iterative deepening as the main thread's, without reports or answer. Odd helpers
// start a ply deeper, so that the threads are not all at the same depth at once.
void HelperSearch(int index) {
    int16_t alpha = -ScoreLimit, beta = ScoreLimit;
    PvLine line;
    for (int iteration = 1 + (index & 1);; ++iteration) {
        Thread().iterationDepth = iteration;
        Thread().selDepth = 0;
        line.count = 0;
        const int16_t v = RootSearch(static_cast<int16_t>(iteration), alpha, beta, line,
                                     position::InCheckAtPly[position::PlyRow()]);
        if (Aborting()) break;
        if (v > alpha && v < beta && line.count > 0) OfferLine(iteration, v, line);
        NextIterationWindow(v, alpha, beta);
        if (AtIterationLimit()) break;
        if (iteration >= position::SearchMargin) break;
    }
}

// A helper's life once its records are in place. Kept out of line: where the
// records are reached through thread slots, no read of them may come before the
// slots are set (see SlotRecords), and a read is never moved from one function
// into another.
[[gnu::noinline]] void HelperLoop(int index, Helper* self) {
    Thread().isMain = false;
    auto tables = std::make_unique<ThreadTables>();
    Thread().tables = tables.get();
    OwnHelper = self;
    Pool& pool = ThePool();
    uint64_t seen = 0;
    for (;;) {
        RootCopy root;
        {
            std::unique_lock lock(pool.mutex);
            pool.wake.wait(lock, [&] { return pool.closing || (pool.generation != seen && index <= pool.searching); });
            if (pool.closing) return;
            seen = pool.generation;
            root = pool.root;
        }
        TakeRoot(index, root);
        HelperSearch(index);
        PublishNodes();
        std::lock_guard lock(pool.mutex);
        if (--pool.running == 0) pool.idle.notify_all();
    }
}

void HelperMain(int index, Helper* self) {
    // Where the system has no native thread storage the records live here.
    position::PositionRecords position;
    position::CurrentRecords::Use(position);
    ThreadState state;
    StateRecords::Use(state);
    int16_t margin;
    eval::MarginRecords::Use(margin);
    HelperLoop(index, self);
}

void EndHelpers(Pool& pool) {
    {
        std::lock_guard lock(pool.mutex);
        pool.closing = true;
    }
    pool.wake.notify_all();
    for (auto& helper : pool.helpers) helper->thread.join();
    pool.helpers.clear();
    pool.closing = false;
}

// Joins the helpers when the program ends.
struct PoolCloser {
    ~PoolCloser() { EndHelpers(ThePool()); }
} Closer;

}  // namespace

void SetSearchThreads(int threads) {
    Pool& pool = ThePool();
    threads = std::clamp(threads, 1, MaxThreads);
    if (static_cast<int>(pool.helpers.size()) == threads - 1) return;
    EndHelpers(pool);
    for (int index = 1; index < threads; ++index) {
        auto helper = std::make_unique<Helper>();
        helper->thread = std::thread(HelperMain, index, helper.get());
        pool.helpers.push_back(std::move(helper));
    }
}

int SearchThreads() { return static_cast<int>(ThePool().helpers.size()) + 1; }

int HelpersSearching() { return ThePool().searching; }

void StartHelpers(int helpers) {
    Pool& pool = ThePool();
    // A line of an earlier search must never answer this one.
    pool.completedDepth.store(0, std::memory_order_relaxed);
    helpers = std::min(helpers, static_cast<int>(pool.helpers.size()));
    if (helpers <= 0) return;
    using namespace position;
    {
        std::lock_guard lock(pool.mutex);
        RootCopy& root = pool.root;
        root.position = Current();
        root.keyCount = std::min(HelperKeyRows, Current().ply);
        for (int k = 0; k < root.keyCount; ++k) {
            root.keys[k] = KeyHistory[PlyRow() - k];
            root.pawnKeys[k] = PawnKeyHistory[PlyRow() - k];
        }
        root.inCheck = InCheckAtPly[PlyRow()] != 0;
        for (auto& helper : pool.helpers) helper->nodes.store(0, std::memory_order_relaxed);
        pool.mainNodes.store(0, std::memory_order_relaxed);
        pool.searching = helpers;
        pool.running = helpers;
        pool.completedDepth.store(0, std::memory_order_relaxed);
        // Before any helper can wake to search.
        hash::ShareTables(true);
        ++pool.generation;
    }
    pool.wake.notify_all();
}

void StopHelpers() {
    Pool& pool = ThePool();
    {
        std::unique_lock lock(pool.mutex);
        if (pool.searching == 0) return;
        const StopReason reason = Stopping.load();
        StopAtLimit();
        pool.idle.wait(lock, [&] { return pool.running == 0; });
        Stopping.store(reason);
        pool.searching = 0;
    }
    hash::ShareTables(false);
    hash::AddFilled(SharedTableFills());
    Thread().tableFills = 0;
    for (auto& helper : pool.helpers) helper->tableFills.store(0, std::memory_order_relaxed);
}

uint64_t HelperNodes() {
    Pool& pool = ThePool();
    uint64_t sum = 0;
    for (auto& helper : pool.helpers) sum += helper->nodes.load(std::memory_order_relaxed);
    return sum;
}

int HelperCompletedDepth() { return ThePool().completedDepth.load(std::memory_order_relaxed); }

bool DeeperHelperLine(int depth, PvLine& line, int16_t& score, int& lineDepth) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    lineDepth = pool.completedDepth.load(std::memory_order_relaxed);
    if (lineDepth <= depth) return false;
    line = pool.completedLine;
    score = pool.completedScore;
    return true;
}

void PublishNodes() {
    std::atomic<uint64_t>& count = OwnHelper ? OwnHelper->nodes : ThePool().mainNodes;
    count.store(Thread().nodes, std::memory_order_relaxed);
    if (OwnHelper) OwnHelper->tableFills.store(Thread().tableFills, std::memory_order_relaxed);
}

uint64_t SharedTableFills() {
    uint64_t sum = Thread().tableFills;
    for (auto& helper : ThePool().helpers) sum += helper->tableFills.load(std::memory_order_relaxed);
    return sum;
}

uint64_t PublishedNodes() { return ThePool().mainNodes.load(std::memory_order_relaxed) + HelperNodes(); }

}  // namespace search

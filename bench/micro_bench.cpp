// In-process timings of the move machinery and the transposition table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "hash/trans_table.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/move_count.h"
#include "position/movegen.h"
#include "position/slider_attacks.h"
#include "position/setup.h"
#include "position/state.h"
#include "position/tables.h"
#include "search/ordering.h"
#include "search/search_state.h"

namespace {

constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* RookEndgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White's king on g1 stands in check from the bishop on b6 along the open diagonal, so this case
// times positions where few moves are legal.
constexpr const char* Promotions = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";

// The engine's start-up, once, then the position; the flag the generators read.
bool SetUp(const char* fen) {
    static const bool ready = [] {
        hash::AllocateHashTables();
        position::InitBoardTables();
        return true;
    }();
    (void)ready;
    position::ResetPosition();
    if (!position::ParseFen(fen)) return false;
    position::InCheckAtPly[position::PlyRow()] = position::KingAttacked(position::SideToMove());
    return true;
}

void GenerateMoves(benchmark::State& state, const char* fen) {
    if (!SetUp(fen)) return state.SkipWithError("bad FEN");
    for (auto _ : state) {
        position::GenerateMoves();
        benchmark::DoNotOptimize(position::MoveLists[position::PlyRow()].count);
    }
    state.SetItemsProcessed(state.iterations() * position::MoveLists[position::PlyRow()].count);
}

void CountLegalMoves(benchmark::State& state, const char* fen) {
    if (!SetUp(fen)) return state.SkipWithError("bad FEN");
    // Declared outside the loop because the item count below needs its last value.
    int count = 0;
    for (auto _ : state) {
        count = position::CountLegalMoves();
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Perft of depth 2 from the masks, as perft counts its last two plies.
void CountMovesTwoPlies(benchmark::State& state, const char* fen) {
    if (!SetUp(fen)) return state.SkipWithError("bad FEN");
    uint64_t count = 0;
    for (auto _ : state) {
        // CurrentMasks is called inside the loop, so building the masks is part of the time.
        count = position::CountMovesTwoPlies(position::CurrentMasks());
        benchmark::DoNotOptimize(count);
    }
    // The items are leaf positions: from the start position 20 moves with 20 replies each make 400
    // per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// A bishop and a rook lookup on every square, over a ring of random occupancies.
void SliderLookups(benchmark::State& state) {
    if (!SetUp(position::StartFen)) return state.SkipWithError("bad FEN");
    // A fixed seed gives the same occupancies in every run, so that timings can be compared.
    std::mt19937_64 random(3);
    uint64_t occupancies[64];
    // The AND of two random words sets each bit with a chance of one in four, about 16 occupied
    // squares out of 64, nearer to a real board than the 32 of a single word.
    for (uint64_t& o : occupancies) o = random() & random();
    uint64_t sum = 0;
    for (auto _ : state) {
        // Squares are numbered from 1 to 64, hence the shift by one into the array. Summing the
        // results makes each lookup count towards a value that is used.
        for (int sq = 1; sq <= 64; ++sq)
            sum += position::BishopAttacks(sq, occupancies[sq - 1]) ^ position::RookAttacks(sq, occupancies[sq - 1]);
        benchmark::DoNotOptimize(sum);
    }
    // 64 squares with two lookups each.
    state.SetItemsProcessed(state.iterations() * 128);
}

// Scoring and sorting a whole list from its generated order, history in play.
void OrderMoves(benchmark::State& state, const char* fen) {
    if (!SetUp(fen)) return state.SkipWithError("bad FEN");
    position::MoveList& list = position::GenerateMoves();
    position::MoveList generated;
    std::memcpy(&generated, &list, sizeof list);
    std::mt19937 random(9);
    search::Thread().depthMark = 2;
    search::Thread().hashMove = {position::NoMoveSlot, 0, 0};
    for (int i = 1; i <= list.count; ++i)
        search::HistoryTable[position::PlyRow()][position::Current().pieceTable[list.moves[i].slot].kind][list.moves[i].to] =
            static_cast<int32_t>(random() % 200);
    for (auto _ : state) {
        std::memcpy(list.moves, generated.moves, sizeof(position::Move) * (list.count + 1));
        search::OrderMoves();
        benchmark::DoNotOptimize(list.moves[list.count]);
    }
    state.SetItemsProcessed(state.iterations() * list.count);
    search::Thread().depthMark = 0;
}

// Every legal move of the position made and taken back once per iteration.
void MakeUnmake(benchmark::State& state, const char* fen) {
    if (!SetUp(fen)) return state.SkipWithError("bad FEN");
    position::GenerateMoves();
    const position::MoveList list = position::MoveLists[position::PlyRow()];
    for (auto _ : state) {
        for (int i = 1; i <= list.count; ++i) {
            const position::Move& m = list.moves[i];
            position::MakeMove(position::Current().pieceTable[m.slot].square, m.to, m.promo);
            position::UnmakeMove();
        }
        benchmark::DoNotOptimize(position::Current().positionKey);
    }
    state.SetItemsProcessed(state.iterations() * list.count);
}

// Random keys over the whole default table: mostly cache and TLB misses, as in a search.
void StoreThenProbe(benchmark::State& state) {
    if (!SetUp(position::StartFen)) return state.SkipWithError("bad FEN");
    std::mt19937_64 keys(1);
    hash::SearchGeneration = 1;
    for (auto _ : state) {
        position::Current().positionKey = keys();
        hash::StoreHash(4, 10, hash::BoundExact, 3, 20, 255);
        benchmark::DoNotOptimize(hash::ProbeHash(4, -100, 100).score);
    }
    hash::ClearHashTables();
    position::ResetPosition();
}

}  // namespace

// The second argument becomes part of the benchmark's name and the third is passed on as the FEN.
// Each one runs for at least 0.1 seconds.
BENCHMARK_CAPTURE(GenerateMoves, start, position::StartFen)->MinTime(0.1);
BENCHMARK_CAPTURE(GenerateMoves, kiwipete, Kiwipete)->MinTime(0.1);
BENCHMARK_CAPTURE(GenerateMoves, rook_endgame, RookEndgame)->MinTime(0.1);
BENCHMARK_CAPTURE(GenerateMoves, promotions, Promotions)->MinTime(0.1);
BENCHMARK_CAPTURE(CountLegalMoves, start, position::StartFen)->MinTime(0.1);
BENCHMARK_CAPTURE(CountLegalMoves, kiwipete, Kiwipete)->MinTime(0.1);
BENCHMARK_CAPTURE(CountLegalMoves, promotions, Promotions)->MinTime(0.1);
BENCHMARK_CAPTURE(CountMovesTwoPlies, start, position::StartFen)->MinTime(0.1);
BENCHMARK_CAPTURE(CountMovesTwoPlies, kiwipete, Kiwipete)->MinTime(0.1);
BENCHMARK(SliderLookups)->MinTime(0.1);
BENCHMARK_CAPTURE(OrderMoves, kiwipete, Kiwipete)->MinTime(0.1);
BENCHMARK_CAPTURE(OrderMoves, rook_endgame, RookEndgame)->MinTime(0.1);
BENCHMARK_CAPTURE(MakeUnmake, start, position::StartFen)->MinTime(0.1);
BENCHMARK_CAPTURE(MakeUnmake, kiwipete, Kiwipete)->MinTime(0.1);
BENCHMARK_CAPTURE(MakeUnmake, promotions, Promotions)->MinTime(0.1);
BENCHMARK(StoreThenProbe)->MinTime(0.1);

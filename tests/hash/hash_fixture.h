// tests/hash/hash_fixture.h — empty default-sized tables and saved keys around each test.
#pragma once
#include <gtest/gtest.h>

#include "engine_setup.h"
#include "hash/caches.h"
#include "hash/trans_table.h"
#include "position/state.h"

class HashTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureEngineReady();
        hash::ResizeHashTables(128);
        hash::ClearHashTables();
        savedKey_ = position::PositionKey;
        savedPawnKey_ = position::PawnKey;
        savedGeneration_ = hash::SearchGeneration;
        hash::SearchGeneration = 10;
    }
    void TearDown() override {
        hash::ResizeHashTables(128);
        hash::ClearHashTables();
        position::PositionKey = savedKey_;
        position::PawnKey = savedPawnKey_;
        hash::SearchGeneration = savedGeneration_;
    }

    // The n-th key (n >= 1) that falls into `bucket`; never 0.
    static uint64_t KeyInBucket(int64_t bucket, int n) {
        return static_cast<uint64_t>(bucket) + static_cast<uint64_t>(n) * static_cast<uint64_t>(hash::HashBuckets);
    }

    // A record's fields as plain numbers, so that failures print them as such.
    struct Fields {
        uint64_t key;
        int depth, bound, score, moveSlot, moveTo, movePromo, age;
    };
    static Fields Read(int64_t bucket, int index) {
        const hash::Hash r = hash::ReadRecord(bucket, index);
        return {r.key, r.depth, r.bound, r.score, r.moveSlot, r.moveTo, r.movePromo, r.age};
    }

private:
    uint64_t savedKey_ = 0, savedPawnKey_ = 0;
    int32_t savedGeneration_ = 0;
};

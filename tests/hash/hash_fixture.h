// tests/hash/hash_fixture.h — empty default-sized tables and saved keys around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine_setup.h"
#include "hash/caches.h"
#include "hash/key_divider.h"
#include "hash/trans_table.h"
#include "position/state.h"

class HashTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureEngineReady();
        hash::ResizeHashTables(128);
        hash::ClearHashTables();
        savedKey_ = position::Current().positionKey;
        savedPawnKey_ = position::Current().pawnKey;
        savedGeneration_ = hash::SearchGeneration;
        hash::SearchGeneration = 10;
    }
    void TearDown() override {
        hash::ResizeHashTables(128);
        hash::ClearHashTables();
        position::Current().positionKey = savedKey_;
        position::Current().pawnKey = savedPawnKey_;
        hash::SearchGeneration = savedGeneration_;
    }

    // The n-th key (n >= 1) that falls into `bucket`; never 0.
    static uint64_t KeyInBucket(int64_t bucket, int n) {
        return static_cast<uint64_t>(bucket) + static_cast<uint64_t>(n) * static_cast<uint64_t>(hash::HashBuckets);
    }

    // One record as its fields read. A table that was never written, or was
    // emptied, reads as records of all zeros.
    struct Record {
        uint64_t key = 0;  // full Current().positionKey; 0 = never written
        int16_t depth = 0;
        uint8_t bound = 0;
        int16_t score = 0;
        uint8_t moveSlot = 0;  // NoMoveByte = no move (then the next two bytes are stale)
        uint8_t moveTo = 0;
        uint8_t movePromo = 0;
        uint8_t age = 0;
    };

    // A record of bucket 0 .. HashBuckets - 1 as it reads: its full key is told
    // back from the stored key and the bucket.
    static Record ReadRecord(int64_t bucketIndex, int record) {
        const hash::HashBucket& bucket = hash::TransTable[bucketIndex];
        Record fields;
        if (bucket.epoch != hash::TableEpoch) return fields;
        const int i = record - hash::FirstRecord;
        const uint64_t stored = bucket.keyLow[i] | static_cast<uint64_t>(bucket.keyHigh[i]) << 32;
        fields.key = stored == 0 ? 0
                                 : (stored - 1) * static_cast<uint64_t>(hash::HashBuckets) +
                                       static_cast<uint64_t>(bucketIndex);
        fields.depth = bucket.depth[i];
        fields.bound = bucket.bound[i];
        fields.score = bucket.score[i];
        fields.moveSlot = bucket.moveSlot[i];
        fields.moveTo = bucket.moveTo[i];
        fields.movePromo = bucket.movePromo[i];
        fields.age = bucket.age[i];
        return fields;
    }

    // A record written whole, as a store would leave it; its key must fall into the
    // bucket (or be 0). An emptied bucket is first renewed as zeros of this epoch.
    static void WriteRecord(int64_t bucketIndex, int record, const Record& fields) {
        ASSERT_TRUE(fields.key == 0 ||
                    fields.key % static_cast<uint64_t>(hash::HashBuckets) == static_cast<uint64_t>(bucketIndex));
        hash::HashBucket& bucket = hash::TransTable[bucketIndex];
        if (bucket.epoch != hash::TableEpoch) {
            bucket = hash::HashBucket{};
            bucket.epoch = hash::TableEpoch;
        }
        const int i = record - hash::FirstRecord;
        const uint64_t stored = hash::StoredKey(hash::SplitKey(hash::BucketDivider, fields.key), fields.key);
        bucket.keyLow[i] = static_cast<uint32_t>(stored);
        bucket.keyHigh[i] = static_cast<uint16_t>(stored >> 32);
        bucket.depth[i] = fields.depth;
        bucket.bound[i] = fields.bound;
        bucket.score[i] = fields.score;
        bucket.moveSlot[i] = fields.moveSlot;
        bucket.moveTo[i] = fields.moveTo;
        bucket.movePromo[i] = fields.movePromo;
        bucket.age[i] = fields.age;
    }

    // A record's fields as plain numbers, so that failures print them as such.
    struct Fields {
        uint64_t key;
        int depth, bound, score, moveSlot, moveTo, movePromo, age;
    };
    static Fields Read(int64_t bucket, int index) {
        const Record r = ReadRecord(bucket, index);
        return {r.key, r.depth, r.bound, r.score, r.moveSlot, r.moveTo, r.movePromo, r.age};
    }

private:
    uint64_t savedKey_ = 0, savedPawnKey_ = 0;
    int32_t savedGeneration_ = 0;
};

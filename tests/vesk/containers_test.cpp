// Reference counting, handles, arrays, lists and the hash map.
#include <Vesk/Array.h>
#include <Vesk/Exception.h>
#include <Vesk/HashMap.h>
#include <Vesk/List.h>
#include <Vesk/Managed.h>

#include "thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Vesk::String;

namespace
{

// Counts live instances, so that tests see when an object is really deleted.
struct Tracked : Vesk::Object
{
    // Rises in each constructor and falls in each destructor; tests check it returns to zero.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

// Fixes the expected source to "Vesk/HashMap".
template <class Action> void ExpectMapThrows(const char* message, int line, Action action)
{
    ExpectThrows(message, "Vesk/HashMap", line, action);
}

} // namespace

TEST(Managed, HandlesShareAndReleaseTheirObject)
{
    ASSERT_EQ(0, Tracked::alive);
    {
        Vesk::Managed<Tracked> first(new Tracked());
        // The Managed constructor adopts the reference that new gave, so the count is 1, not 2.
        EXPECT_EQ(1, first->refCount);
        {
            Vesk::Managed<Tracked> second = first;
            EXPECT_EQ(2, first->refCount);
            // Starts empty, then takes a reference by assignment.
            Vesk::Managed<Tracked> third;
            third = second;
            Vesk::Managed<Tracked>& same = third;
            third = same; // self-assignment keeps the reference
            EXPECT_EQ(3, first->refCount);
        }
        // Leaving the scope released the two inner handles.
        EXPECT_EQ(1, first->refCount);

        Tracked* raw = new Tracked();
        // Share adds a reference to the one the object was created with, giving 2.
        Vesk::Managed<Tracked> shared = Vesk::Managed<Tracked>::Share(raw);
        EXPECT_EQ(2, raw->refCount);
        // Gives up the creator's reference, so shared becomes the only owner.
        raw->Release();
        first = shared; // drops the first object
        // The first object was deleted when its last handle moved; only the second lives.
        EXPECT_EQ(1, Tracked::alive);
    }
    EXPECT_EQ(0, Tracked::alive);
}

TEST(Array, GrowsByDoublingAfterTheInlineElements)
{
    Vesk::Array<int> array;
    EXPECT_EQ(4, array.Capacity());
    const struct
    {
        int adds;
        int capacity;
        bool inlineStorage;
    } steps[] = {{4, 4, true}, {5, 8, false}, {8, 8, false}, {9, 16, false}, {17, 32, false}};
    for (const auto& step : steps)
    {
        while (array.Count() < step.adds)
            array.Add(array.Count() * 10);
        EXPECT_EQ(step.capacity, array.Capacity()) << step.adds << " adds";
        EXPECT_EQ(step.inlineStorage, array.UsesInlineStorage()) << step.adds << " adds";
    }
    // Each value i * 10 must have survived every move between blocks.
    for (int i = 0; i < array.Count(); ++i)
        EXPECT_EQ(i * 10, array[i]);
}

TEST(Array, ElementsSurviveGrowthAndCopies)
{
    Vesk::Array<String> names;
    for (int i = 0; i < 9; ++i)
        names.Add(String("a name longer than inline ") + String(i));
    names.Add(names[0]); // the source lives in the block that growth replaces
    Vesk::Array<String> copy = names;
    // Changing the original must not reach the copy.
    names[1] = "changed";
    ASSERT_EQ(10, copy.Count());
    EXPECT_STREQ("a name longer than inline 0", copy[9].CStr());
    EXPECT_STREQ("a name longer than inline 1", copy[1].CStr());
    // The copy is a separate object with its own single reference.
    EXPECT_EQ(1, copy.refCount);
}

TEST(Array, ClearingAndDestroyingReleasesHandles)
{
    {
        Vesk::Array<Vesk::Managed<Tracked>> bitmaps;
        for (int i = 0; i < 6; ++i)
            bitmaps.Add(Vesk::Managed<Tracked>(new Tracked()));
        EXPECT_EQ(6, Tracked::alive);
        // Clear releases each handle, deleting all six objects at once.
        bitmaps.Clear();
        EXPECT_EQ(0, Tracked::alive);
        // This element is released when the array itself is destroyed.
        bitmaps.Add(Vesk::Managed<Tracked>(new Tracked()));
    }
    EXPECT_EQ(0, Tracked::alive);
}

TEST(List, WithoutStorageHasNoElements)
{
    Vesk::List<int> list;
    EXPECT_EQ(0, list.Count());
    // Indexing a list without storage throws IndexOutOfBoundsException with this message.
    ExpectThrows("Index out of bounds", "Vesk/List", 114, [&] { list[0]; });
    EXPECT_THROW(list[0], Vesk::IndexOutOfBoundsException);
}

TEST(List, AddReturnsIndicesAndCopiesShareTheStore)
{
    Vesk::List<int> list;
    EXPECT_EQ(0, list.Add(7));
    EXPECT_EQ(1, list.Add(8));
    // The copy shares the store, so adding through it grows list too, to three elements.
    Vesk::List<int> shared = list;
    shared.Add(9);
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ(9, list[2]);
}

TEST(List, ResizeSetsTheCountOfAByteImage)
{
    Vesk::List<unsigned char> bytes;
    // Resize sets the count, here 64, without adding elements one by one.
    bytes.Resize(64);
    EXPECT_EQ(64, bytes.Count());
    bytes[63] = 0xAB;
    // Add appends after the resized count, at index 64, and keeps byte 63.
    bytes.Add(1);
    EXPECT_EQ(65, bytes.Count());
    EXPECT_EQ(0xAB, bytes[63]);
    // Resize also shrinks the count.
    bytes.Resize(2);
    EXPECT_EQ(2, bytes.Count());
}

TEST(HashMap, GrowsAtTheSecondAndSeventhKey)
{
    Vesk::HashMap<int, int> map;
    // No buckets exist until first used; even a lookup on the empty map creates 4.
    EXPECT_EQ(0, map.BucketCount());
    EXPECT_FALSE(map.ContainsKey(1));
    EXPECT_EQ(4, map.BucketCount());

    // Buckets after each add: 8 from the second key, 16 from the seventh, 32 from the twelfth.
    const int bucketsAfterAdd[] = {4, 8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 32};
    for (int i = 0; i < 12; ++i)
    {
        map.Add(i, i * 100);
        EXPECT_EQ(bucketsAfterAdd[i], map.BucketCount()) << "after key " << i + 1;
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i * 100, map[i]);
    EXPECT_EQ(12, map.Count());
}

TEST(HashMap, LookupsAndErrors)
{
    Vesk::HashMap<String, int> map;
    map.Add("Shaders/sky.fx", 1);
    map.Add("Data/foo.png", 2);
    int value = -1;
    // TryGetValue fills value only on a hit; the miss below leaves -1.
    EXPECT_TRUE(map.TryGetValue("Data/foo.png", value));
    EXPECT_EQ(2, value);
    value = -1;
    EXPECT_FALSE(map.TryGetValue("Data/bar.png", value));
    EXPECT_EQ(-1, value);
    // operator[] gives a writable reference for an existing key.
    map["Data/foo.png"] = 5;
    EXPECT_EQ(5, map["Data/foo.png"]);

    ExpectMapThrows("HashMap::Add(): Map already contains the given key", 250,
                    [&] { map.Add("Data/foo.png", 3); });
    // operator[] throws on a missing key instead of inserting it, so the count stays at 2.
    ExpectMapThrows("Map does not contain the given key", 371, [&] { map["missing"]; });
    ExpectMapThrows("HashMap::Remove(): Map does not contain the given key", 280,
                    [&] { map.Remove("missing"); });
    // GetValue and GetKey refuse indices outside the buckets, -1 and BucketCount() here.
    ExpectMapThrows("HashMap::GetValue(): invalid iterator", 166, [&] { map.GetValue(-1); });
    ExpectMapThrows("HashMap::GetKey(): invalid iterator", 178, [&] { map.GetKey(map.BucketCount()); });
    EXPECT_EQ(2, map.Count());
}

TEST(HashMap, TextPointersAreKeyedByAddress)
{
    static const char first[] = "Exit";
    static const char second[] = "Exit";
    Vesk::HashMap<const char*, int> map;
    map.Add(first, 1);
    // Equal text at two addresses makes two keys, since const char* keys go by pointer.
    map.Add(second, 2);
    EXPECT_EQ(1, map[first]);
    EXPECT_EQ(2, map[second]);
}

TEST(HashMap, RemovedBucketsArePassedOverAndNotReused)
{
    // Keys 1 and 9 share home bucket 1 in a table of 8.
    Vesk::HashMap<int, int> map;
    map.Add(1, 10);
    map.Add(9, 90);
    ASSERT_EQ(8, map.BucketCount());
    // Remove returns the value it removed.
    EXPECT_EQ(10, map.Remove(1));
    EXPECT_EQ(90, map[9]); // found past the removed bucket
    // Bucket 1 now holds a removed mark and bucket 2 holds key 9, so key 1 lands in bucket 3.
    map.Add(1, 11);
    // Begin returns the first used bucket's index, and iteration goes by bucket index.
    int it = map.Begin();
    EXPECT_EQ(2, it);
    EXPECT_EQ(9, map.GetKey(it));
    it = map.Next(it);
    EXPECT_EQ(3, it) << "the re-added key takes the next empty bucket";
    EXPECT_EQ(1, map.GetKey(it));
    EXPECT_EQ(11, map.GetValue(it));
    // Next returns -1 after the last used bucket.
    EXPECT_EQ(-1, map.Next(it));
    // The removed bucket is not a valid iterator.
    ExpectMapThrows("HashMap::GetKey(): invalid iterator", 178, [&] { map.GetKey(1); });
}

TEST(HashMap, ChurnThroughRemovedBucketsKeepsEveryKey)
{
    // Removing and adding keeps filling buckets with removed marks; walks that go round rebuild
    // the table instead of looping or losing entries.
    Vesk::HashMap<int, int> map;
    for (int round = 0; round < 200; ++round)
    {
        // Each round adds one key and, from round 3 on, removes the key three rounds older,
        // keeping at most three live.
        map.Add(round, round);
        if (round >= 3)
        {
            EXPECT_EQ(round - 3, map.Remove(round - 3));
        }
        for (int k = round >= 3 ? round - 2 : 0; k <= round; ++k)
        {
            ASSERT_TRUE(map.ContainsKey(k)) << "key " << k << " in round " << round;
        }
        // Searching for an absent key must end even when buckets are full of removed marks.
        EXPECT_FALSE(map.ContainsKey(round + 1000));
    }
    EXPECT_EQ(3, map.Count());
    // After 197 removals the table is still 8 buckets, so removed marks do not make it grow.
    EXPECT_EQ(8, map.BucketCount());
}

TEST(HashMap, IterationVisitsEachUsedBucketOnce)
{
    Vesk::HashMap<String, String> map;
    // An empty map has no first bucket.
    EXPECT_EQ(-1, map.Begin());
    for (int i = 0; i < 20; ++i)
        map.Add(String("key") + String(i), String(i));
    map.Remove("key7");
    int visited = 0;
    int last = -1;
    // Iteration must skip key7's removed bucket and visit indices in rising order.
    for (int it = map.Begin(); it != -1; it = map.Next(it))
    {
        EXPECT_GT(it, last);
        last = it;
        EXPECT_EQ(map.GetKey(it), String("key") + map.GetValue(it));
        ++visited;
    }
    EXPECT_EQ(19, visited);
}

TEST(HashMap, KeyTypesWithTheirOwnHash)
{
    struct Edge
    {
        int a = 0, b = 0;
        unsigned int Hash() const { return static_cast<unsigned int>(a + b); }
        bool operator==(const Edge& other) const
        {
            // Equality ignores order, and Hash is symmetric, so {3, 5} and {5, 3} agree on both.
            return (a == other.a && b == other.b) || (a == other.b && b == other.a);
        }
    };
    Vesk::HashMap<Edge, int> edges;
    edges.Add(Edge{3, 5}, 1);
    EXPECT_TRUE(edges.ContainsKey(Edge{5, 3}));
    // {4, 4} hashes to 8 like {3, 5} but is not equal, so the lookup must compare keys, not only
    // hashes.
    EXPECT_FALSE(edges.ContainsKey(Edge{4, 4}));
}

TEST(HashMap, DestroyingFreesKeysAndValuesButNotPointees)
{
    Tracked* texture = new Tracked();
    {
        auto* map = new Vesk::HashMap<String, Tracked*>();
        map->Add("a key longer than seven", texture);
        // Releasing the map's only reference destroys it with its String keys; the raw pointer
        // values are not released.
        map->Release();
    }
    EXPECT_EQ(1, Tracked::alive);
    // The test owns the texture's reference and ends its life here.
    texture->Release();
    EXPECT_EQ(0, Tracked::alive);
}

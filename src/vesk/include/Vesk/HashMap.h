// HashMap<K, V, Traits>: an open-addressing hash map with linear probing, as one block of buckets.
//
// Bucket counts are powers of two, so the home bucket is a mask of the hash. The table grows to
// twice its size when a new key arrives while more than five eighths of it is in use (the first
// second key already grows the 4 initial buckets to 8). Removed buckets are never reused for a new
// key; a walk that goes all the way round rebuilds the table at its size, which drops them.
// Keys and values live in the buckets by value; pointer values are not deleted by the map.
// Iteration is by bucket index, not insertion order.
#pragma once

#include <Vesk/Exception.h>
#include <Vesk/Object.h>
#include <Vesk/String.h>

#include <cstdint>
#include <utility>

namespace Vesk
{

// A key type without a specialisation brings its own: a `Hash()` member returning unsigned int,
// and `operator==`.
template <class K> struct HashMapDefaultTraits
{
    static unsigned int Hash(const K& key) { return key.Hash(); }
    static bool Equals(const K& a, const K& b) { return a == b; }
};

// Pointers hash to their own value and compare by address: two equal texts at different addresses
// are different `const char*` keys.
template <class T> struct HashMapDefaultTraits<T*>
{
    static unsigned int Hash(T* key)
    {
        return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(key));
    }
    static bool Equals(T* a, T* b) { return a == b; }
};

template <> struct HashMapDefaultTraits<int>
{
    static unsigned int Hash(int key) { return static_cast<unsigned int>(key); }
    static bool Equals(int a, int b) { return a == b; }
};

template <> struct HashMapDefaultTraits<String>
{
    static unsigned int Hash(const String& key)
    {
        unsigned int hash = 5381;
        const char* text = key.CStr();
        for (int i = 0; i < key.Length(); ++i)
            hash =
                (hash * 33) ^ static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(text[i])));
        return hash;
    }
    static bool Equals(const String& a, const String& b) { return a == b; }
};

template <class K, class V, class Traits = HashMapDefaultTraits<K>> class HashMap : public Object
{
public:
    enum BucketState
    {
        Empty = 0,
        Used = 1,
        Removed = 2
    };
    struct Bucket
    {
        K key{};
        V value{};
        int state = Empty;
    };

    HashMap() = default;
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;
    ~HashMap() override { delete[] buckets; }

    // Taken by value: the arguments may live in this map's buckets, which a rebuild frees.
    void Add(K key, V value)
    {
        EnsureBuckets();
        if (Find(key) >= 0)
            throw Exception("HashMap::Add(): Map already contains the given key", "Vesk/HashMap", 250);
        int index = Claim(key); // before indexing: the claim may move the buckets
        buckets[index].value = std::move(value);
    }

    bool ContainsKey(const K& key)
    {
        EnsureBuckets();
        return Find(key) >= 0;
    }

    bool TryGetValue(const K& key, V& value)
    {
        EnsureBuckets();
        int index = Find(key);
        if (index < 0)
            return false;
        value = buckets[index].value;
        return true;
    }

    V& operator[](const K& key)
    {
        EnsureBuckets();
        int index = Find(key);
        if (index < 0)
            throw Exception("Map does not contain the given key", "Vesk/HashMap", 371);
        return buckets[index].value;
    }

    V Remove(const K& key)
    {
        EnsureBuckets();
        for (;;)
        {
            int start = Home(key);
            int i = start;
            do
            {
                Bucket& bucket = buckets[i];
                if (bucket.state == Empty)
                    throw Exception("HashMap::Remove(): Map does not contain the given key", "Vesk/HashMap",
                                    280);
                if (bucket.state == Used && Traits::Equals(bucket.key, key))
                    return TakeOut(bucket);
                i = Step(i);
            } while (i != start);
            Rebuild(bucketCount);
        }
    }

    int Begin()
    {
        EnsureBuckets();
        return FirstUsedFrom(0);
    }
    int Next(int iterator) const { return FirstUsedFrom(iterator + 1); }

    const K& GetKey(int iterator) const
    {
        if (!IsUsed(iterator))
            throw Exception("HashMap::GetKey(): invalid iterator", "Vesk/HashMap", 178);
        return buckets[iterator].key;
    }
    V& GetValue(int iterator)
    {
        if (!IsUsed(iterator))
            throw Exception("HashMap::GetValue(): invalid iterator", "Vesk/HashMap", 166);
        return buckets[iterator].value;
    }

    int Count() const { return count; }
    int BucketCount() const { return bucketCount; }

private:
    void EnsureBuckets()
    {
        if (buckets)
            return;
        buckets = new Bucket[4];
        bucketCount = 4;
        count = 0;
    }

    int Home(const K& key) const
    {
        return static_cast<int>(Traits::Hash(key) & static_cast<unsigned int>(bucketCount - 1));
    }
    int Step(int index) const { return (index + 1) & (bucketCount - 1); }
    bool IsUsed(int index) const { return index >= 0 && index < bucketCount && buckets[index].state == Used; }

    int FirstUsedFrom(int index) const
    {
        for (; index < bucketCount; ++index)
        {
            if (buckets[index].state == Used)
                return index;
        }
        return -1;
    }

    // The bucket holding `key`, or -1. A walk all the way round tidies the table up.
    int Find(const K& key)
    {
        int start = Home(key);
        int i = start;
        do
        {
            const Bucket& bucket = buckets[i];
            if (bucket.state == Empty)
                return -1;
            if (bucket.state == Used && Traits::Equals(bucket.key, key))
                return i;
            i = Step(i);
        } while (i != start);
        Rebuild(bucketCount);
        return -1;
    }

    int Claim(const K& key)
    {
        if (count > bucketCount / 8 * 5)
            Rebuild(bucketCount * 2);
        for (;;)
        {
            int index = ClaimWithoutGrowing(key);
            if (index >= 0)
                return index;
            Rebuild(bucketCount);
        }
    }

    // The bucket of an equal key, or the first empty one (now used) on the walk; -1 when the walk
    // only met removed buckets and other keys.
    int ClaimWithoutGrowing(const K& key)
    {
        int start = Home(key);
        int i = start;
        do
        {
            Bucket& bucket = buckets[i];
            if (bucket.state == Used && Traits::Equals(bucket.key, key))
                return i;
            if (bucket.state == Empty)
            {
                bucket.key = key;
                bucket.state = Used;
                ++count;
                return i;
            }
            i = Step(i);
        } while (i != start);
        return -1;
    }

    // The old table holds at most five eighths plus one of n used buckets, so every key finds an
    // empty bucket in the new one without growing again.
    void Rebuild(int n)
    {
        Bucket* old = buckets;
        int oldCount = bucketCount;
        buckets = new Bucket[n];
        bucketCount = n;
        count = 0;
        for (int i = 0; i < oldCount; ++i)
        {
            if (old[i].state == Used)
                buckets[ClaimWithoutGrowing(old[i].key)].value = std::move(old[i].value);
        }
        delete[] old;
    }

    // Resets the bucket's key and value so that what they own is freed now, not at the next rebuild.
    V TakeOut(Bucket& bucket)
    {
        V value = std::move(bucket.value);
        bucket.value = V();
        bucket.key = K();
        bucket.state = Removed;
        --count;
        return value;
    }

    Bucket* buckets = nullptr;
    int bucketCount = 0;
    int count = 0;
};

} // namespace Vesk

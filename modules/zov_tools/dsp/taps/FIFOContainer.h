#pragma once

namespace zov
{
/** A single-producer, single-consumer ring of reusable items. Capacity N holds at
    most N - 1 items; a write into a full or blocked ring is dropped; the reader
    takes the oldest item, or the newest one and discards the older ones. */
template <typename T, bool unusedFlag = false>
class FIFOContainer
{
public:
    FIFOContainer() = default;
    explicit FIFOContainer (int capacity) { setCapacity (capacity); }

    ~FIFOContainer()
    {
        slotInitialiser = nullptr;
        emptyItem = nullptr;
        slots.clear();
    }

    /** Sizes the ring before use, on the owner's thread; slots are allocated here only. */
    void setCapacity (int newCapacity)
    {
        capacity = juce::jmax (0, newCapacity);
        slots.clear();
        slots.resize ((size_t) capacity);
        readPosition = 0;
        writePosition = 0;

        if (slotInitialiser != nullptr)
            for (auto& slot : slots)
                slotInitialiser (slot);
    }

    int getCapacity() const noexcept { return capacity; }

    /** A blocked ring counts no ready items and takes no new ones. */
    void setBlocked (bool shouldBeBlocked) noexcept { blocked.store (shouldBeBlocked); }
    bool isBlocked() const noexcept { return blocked.load(); }

    int getNumReady() const noexcept
    {
        if (capacity == 0 || blocked.load())
            return 0;

        return (writePosition.load (std::memory_order_acquire) - readPosition.load (std::memory_order_acquire) + capacity) % capacity;
    }

    int getFreeSpace() const noexcept { return juce::jmax (0, capacity - 1 - getNumReady()); }

    /** Producer: moves the item into the ring; returns false (the item is dropped)
        when the ring is full. */
    bool push (T&& item)
    {
        if (getFreeSpace() == 0 || blocked.load())
        {
            [[maybe_unused]] T dropped (std::move (item));
            return false;
        }

        const auto w = writePosition.load (std::memory_order_relaxed);
        slots[(size_t) w] = std::move (item);
        writePosition.exchange ((w + 1) % capacity, std::memory_order_acq_rel);
        return true;
    }

    /** Producer: copies the item into the ring; false when it is full or blocked. */
    bool push (const T& item)
    {
        T copy (item);
        return push (std::move (copy));
    }

    /** Consumer: swaps the newest ready item with result (result's old content stays
        in the slot for the producer to overwrite, so nothing is freed here) and
        discards the older ones. Returns whether an item was taken; an empty or
        blocked ring leaves result as it was. */
    bool takeLatest (T& result)
    {
        const auto w = writePosition.load (std::memory_order_acquire);
        const auto r = readPosition.load (std::memory_order_relaxed);

        if (capacity == 0 || w == r || blocked.load())
            return false;

        std::swap (result, slots[(size_t) ((w - 1 + capacity) % capacity)]);
        readPosition.exchange (w, std::memory_order_acq_rel);
        return true;
    }

    /** Consumer: moves the oldest ready item out. An empty or blocked ring hands out
        emptyItem() instead, or a default item when that is not set. */
    T takeOldest()
    {
        const auto w = writePosition.load (std::memory_order_acquire);
        const auto r = readPosition.load (std::memory_order_relaxed);

        if (capacity == 0 || w == r || blocked.load())
            return emptyItem != nullptr ? emptyItem() : T {};

        T item (std::move (slots[(size_t) r]));
        readPosition.exchange ((r + 1) % capacity, std::memory_order_acq_rel);
        return item;
    }

    /** Forgets every ready item. Owner's thread, while neither side runs. */
    void clear() noexcept
    {
        readPosition = 0;
        writePosition = 0;
    }

    std::function<void (T&)> slotInitialiser;
    std::function<T()> emptyItem;

private:
    int capacity = 0;
    std::atomic<int> readPosition { 0 }, writePosition { 0 };
    std::atomic<bool> blocked { false };
    std::vector<T> slots;

    JUCE_DECLARE_NON_COPYABLE (FIFOContainer)
};
} // namespace zov

#pragma once

namespace zov
{
/** A single-producer, single-consumer ring of reusable items. Capacity N holds at
    most N - 1 items; a write into a full ring is dropped; the reader takes the
    newest item and discards the older ones. */
template <typename T, bool unusedFlag = false>
class FIFOContainer
{
public:
    FIFOContainer() = default;
    explicit FIFOContainer (int capacity) { setCapacity (capacity); }

    ~FIFOContainer()
    {
        slotInitialiser = nullptr;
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

    int getNumReady() const noexcept
    {
        if (capacity == 0)
            return 0;

        return (writePosition.load (std::memory_order_acquire) - readPosition.load (std::memory_order_acquire) + capacity) % capacity;
    }

    int getFreeSpace() const noexcept { return juce::jmax (0, capacity - 1 - getNumReady()); }

    /** Producer: moves the item into the ring; returns false (the item is dropped)
        when the ring is full. */
    bool push (T&& item)
    {
        if (getFreeSpace() == 0)
        {
            [[maybe_unused]] T dropped (std::move (item));
            return false;
        }

        const auto w = writePosition.load (std::memory_order_relaxed);
        slots[(size_t) w] = std::move (item);
        writePosition.exchange ((w + 1) % capacity, std::memory_order_acq_rel);
        return true;
    }

    /** Consumer: moves the newest ready item into result and discards the older ones.
        Returns whether an item was taken. */
    bool takeLatest (T& result)
    {
        const auto w = writePosition.load (std::memory_order_acquire);
        const auto r = readPosition.load (std::memory_order_relaxed);

        if (capacity == 0 || w == r)
            return false;

        auto& newest = slots[(size_t) ((w - 1 + capacity) % capacity)];
        result = std::move (newest);
        newest = T {};
        readPosition.exchange (w, std::memory_order_acq_rel);
        return true;
    }

    std::function<void (T&)> slotInitialiser;

private:
    int capacity = 0;
    std::atomic<int> readPosition { 0 }, writePosition { 0 };
    std::vector<T> slots;

    JUCE_DECLARE_NON_COPYABLE (FIFOContainer)
};
} // namespace zov

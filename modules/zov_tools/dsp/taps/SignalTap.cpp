/*
 * Hands the last published value to the readers on a timer that starts with the tap.
 */
namespace zov
{
template <typename FloatType>
SignalTap<FloatType>::SignalTap()
{
    timer = std::make_unique<TimerAction> ([this] { tick(); }, int (1000 / rate));
    timer->start();
}

template <typename FloatType>
SignalTap<FloatType>::~SignalTap()
{
    // The timer goes first so that no tick meets half-cleared readers; clearing masterReference
    // then makes each reader's weak reference null.
    timer.reset();
    readers.clear();
    masterReference.clear();
}

template <typename FloatType>
void SignalTap<FloatType>::tick()
{
    const auto current = value.load (std::memory_order_acquire);
    callListenersInOrder (readers, [current] (Reader& reader) { reader.receive (current); });
}

template class SignalTap<float>;
} // namespace zov
